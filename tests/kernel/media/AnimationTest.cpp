#include "kernel/media/draw/AnimDataStorer.h"
#include "tests/kernel/media/MediaTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

class Heard final : public Component, public IAnimEvent
{
public:
    void EventFunction() override { ++count; }
    int count = 0;
};

class AnimationTest : public MediaTest
{
protected:
    void SetUp() override { Install(TestContent()); }

    Ref<AnimDataStorer> Storer(std::vector<AnimDataStorer::AnimData> table, std::string reset = "Reset")
    {
        const Ref<SceneObject> object = SceneObject::Create("Hero");
        object->SetActive(false);
        m_Animator = SceneObject::Create("Body", &object->GetTransform())->AddComponent<Animator>();
        m_Animator->SetSpeed(1.5f);
        const Ref<AnimDataStorer> storer = object->AddComponent<AnimDataStorer>();
        storer->m_AnimDatas = std::move(table);
        storer->m_Reset = std::move(reset);
        object->SetActive(true);
        return storer;
    }

    Ref<Animator> m_Animator;
};

using Mode = AnimDataStorer::ParameterMode;

TEST_F(AnimationTest, RecordedEntriesPlayOnceUntilTheCurrentIdIsReset)
{
    const Ref<AnimDataStorer> storer = Storer({
        {.record = true, .mode = Mode::Trigger, .animID = 3, .name = "Attack"},
        {.record = true, .mode = Mode::Trigger, .animID = 3, .name = "Other"},
        {.mode = Mode::Trigger, .animID = 0, .name = "Never"},
        {.record = true, .mode = Mode::Bool, .animID = 5, .name = "Guard"},
        {.mode = Mode::Integer, .animID = 6, .paramInt = 4, .name = "Stance"},
    });
    EXPECT_EQ(storer->Count(), 3u);
    EXPECT_EQ(m_Console.Count("Obj Hero duplicate anim id: 3"), 1);
    EXPECT_EQ(m_Console.Count("Hero fill anims data complete: count=3 expect=5"), 1);
    EXPECT_EQ(m_Console.Count("Animator original speed: 1.5"), 1);

    storer->AnimTrigger(3);
    EXPECT_TRUE(m_Animator->GetBool("Attack"));
    EXPECT_EQ(storer->CurrentID(), 3);
    m_Animator->ResetTrigger("Attack");
    storer->AnimTrigger(3);
    EXPECT_FALSE(m_Animator->GetBool("Attack")) << "the current id does not play again";
    storer->ResetTrigger();
    EXPECT_EQ(storer->CurrentID(), -1);
    storer->AnimTrigger(3);
    EXPECT_TRUE(m_Animator->GetBool("Attack"));

    storer->AnimTrigger(5);
    EXPECT_FALSE(m_Animator->GetBool("Guard")) << "a bool entry is not a trigger";
    EXPECT_EQ(storer->CurrentID(), 5) << "but it is recorded";
    storer->AutoTrigger(6);
    EXPECT_EQ(m_Animator->GetInteger("Stance"), 4);
    storer->AnimTrigger(0);
    EXPECT_FALSE(m_Animator->GetBool("Never"));

    storer->AnimSpeedZoom(2);
    storer->AnimSpeedZoom(2);
    EXPECT_EQ(m_Animator->Speed(), 6.0f);
    storer->ResetSpeed();
    EXPECT_EQ(m_Animator->Speed(), 1.5f);
}

TEST_F(AnimationTest, AnEmptyResetNameKeepsTheCurrentId)
{
    const Ref<AnimDataStorer> storer = Storer({{.record = true, .animID = 2, .name = "Wave"}}, "");
    storer->AnimTrigger(2);
    storer->ResetTrigger();
    EXPECT_EQ(storer->CurrentID(), 2);
    storer->ResetID();
    EXPECT_EQ(storer->CurrentID(), -1);
}

TEST_F(AnimationTest, TriggerAssistorResetsThePreviousTriggerOnly)
{
    const Ref<SceneObject> object = SceneObject::Create("Dog");
    const Ref<Animator> animator = object->AddComponent<Animator>();
    const Ref<AnimTriggerAssistor> assistor = object->AddComponent<AnimTriggerAssistor>();
    assistor->AnimTrigger(AnimParameters::Walk);
    assistor->AnimTrigger(AnimParameters::Walk);
    EXPECT_TRUE(animator->GetBool(AnimParameters::Walk));
    assistor->AnimTrigger(AnimParameters::Run);
    EXPECT_FALSE(animator->GetBool(AnimParameters::Walk));
    EXPECT_TRUE(animator->GetBool(AnimParameters::Run));
    assistor->ResetLastTrigger();
    EXPECT_FALSE(animator->GetBool(AnimParameters::Run));
    EXPECT_EQ(assistor->LastID(), -1);

    const Ref<AnimTriggerAssistor> lonely = SceneObject::Create("Stone")->AddComponent<AnimTriggerAssistor>();
    lonely->AnimTrigger(AnimParameters::Run);
    EXPECT_EQ(m_Console.Count("animator original speed"), 1) << "nothing is logged without an animator";
}

TEST_F(AnimationTest, EventsReachTheHandlerOfTheNamedObject)
{
    const Ref<SceneObject> handler = SceneObject::Create("Handler");
    const Ref<Heard> heard = handler->AddComponent<Heard>();
    const Ref<SceneObject> animated = SceneObject::Create("Animated");
    animated->SetActive(false);
    animated->AddComponent<AnimEventAdapter>()->m_Go = handler;
    animated->SetActive(true);
    animated->SendMessage("EventFunction");
    EXPECT_EQ(heard->count, 1);
    DestroyNow(handler);
    animated->SendMessage("EventFunction");
}

} // namespace
} // namespace Orvane::Tests
