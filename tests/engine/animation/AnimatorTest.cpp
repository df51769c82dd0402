/*
 * Steps an Animator through whole frames and checks the state, position, icon alpha and event
 * count that result. The fixture reads a controller with the states Idle, Walk and Flash from JSON
 * and gives it to the animator on m_Hero, whose Footsteps component counts the events. Each test
 * sets parameters or triggers first, then steps, then reads the outcome.
 */
#include "engine/animation/Animator.h"
#include "engine/base/Json.h"
#include "engine/ui/Image.h"
#include "tests/support/SceneTest.h"

namespace Orvane::Engine
{
namespace
{

class Footsteps final : public Component
{
public:
    void Step() { ++count; }

    int count = 0;

    ORVANE_TYPE(Footsteps, Component)
    ORVANE_METHODS(Step)
};

class AnimatorTest : public Tests::SceneTest
{
protected:
    AnimatorTest()
    {
        const Ref<AnimatorController> controller = Asset::Create<AnimatorController>();
        ReadJsonText(R"({"triggers": ["Hit"], "parameters": {"Speed": 0.25},
            "states": [
                {"name": "Idle"},
                {"name": "Walk", "loop": true, "events": [{"time": 0.5, "method": "Step"}], "tracks": [
                    {"field": "position.x", "curve": {"keys": [[0, 0, 4, 4], [1, 4, 4, 4]]}}]},
                {"name": "Flash", "length": 0.5, "events": [{"method": "Step"}], "tracks": [
                    {"path": "Icon", "component": "Image", "field": "color.a", "curve": {"keys": [[0, 0.5, 0, 0]]}}]}],
            "transitions": [
                {"to": "Flash", "conditions": [{"parameter": "Hit"}]},
                {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Speed", "test": "Greater", "value": 0.5}]},
                {"from": "Flash", "to": "Idle"}]})",
                     "Hero.asset", TypedPointer::To(*controller), {});
        m_Animator->SetController(controller);
    }

    Ref<SceneObject> m_Hero = SceneObject::Create("Hero");
    Ref<Image> m_Icon = SceneObject::Create("Icon", m_Hero->GetTransform())->AddComponent<Image>();
    Ref<Footsteps> m_Footsteps = m_Hero->AddComponent<Footsteps>();
    Ref<Animator> m_Animator = m_Hero->AddComponent<Animator>();
};

TEST_F(AnimatorTest, AParameterStartsALoopThatRunsAtTheAnimatorsSpeed)
{
    StepFrames(2, 0.125);
    EXPECT_EQ(m_Animator->StateName(), "Idle");
    EXPECT_EQ(m_Animator->GetFloat("Speed"), 0.25f);

    m_Animator->SetFloat(Animator::Hash("Speed"), 1.0f);
    m_Animator->SetSpeed(2.0f);
    // Each frame moves Walk on by 0.125 * 2 = 0.25, the frame that leaves Idle included, so seven
    // frames make 1.75. The loop wraps this to 0.75, where x is 4 * 0.75 = 3, and the event at 0.5
    // was passed at 0.5 and again at 1.5.
    StepFrames(7, 0.125);
    EXPECT_NEAR(m_Hero->GetTransform().Position().x, 3.0f, 1e-4f);
    EXPECT_EQ(m_Footsteps->count, 2);

    // Speed was last set to 1, which would lead on to Walk, so finding Idle means the default of
    // 0.25 is back too.
    m_Hero->SetActive(false);
    m_Hero->SetActive(true);
    StepFrames();
    EXPECT_EQ(m_Animator->StateName(), "Idle");
}

TEST_F(AnimatorTest, ATriggerIsUsedUpAndItsStateEndsByItself)
{
    m_Animator->SetTrigger("Hit");
    m_Animator->ResetTrigger("Hit");
    StepFrames(1, 0.25);
    EXPECT_EQ(m_Animator->StateName(), "Idle");

    m_Animator->SetTrigger("Hit");
    // Two frames bring Flash exactly to its length of 0.5, where it is still current. The next one
    // takes the transition without conditions to Idle, and a trigger still set would start Flash
    // again.
    StepFrames(2, 0.25);
    EXPECT_EQ(m_Animator->StateName(), "Flash");
    EXPECT_EQ(m_Icon->GetColor().a, 0.5f);
    StepFrames(1, 0.25);
    EXPECT_EQ(m_Animator->StateName(), "Idle");
    EXPECT_EQ(m_Footsteps->count, 1);
}

} // namespace
} // namespace Orvane::Engine
