/*
 * Checks when LocalAlwaysShowUI switches its target object on or off. In local mode the target
 * appears after a delay run by TimerManager; otherwise a system parameter chosen by systemKey
 * decides at the start. The fixture ticks the timers in the simulation phase, so stepped frames
 * move the delay on.
 */
#include "kernel/ui/LocalAlwaysShowUI.h"

#include "engine/scene/MainLoop.h"
#include "kernel/core/config/SystemParameter.h"
#include "kernel/core/config/SystemSwitch.h"
#include "kernel/core/time/TimerManager.h"
#include "tests/support/KernelTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

class LocalSwitchTest : public KernelTest
{
protected:
    LocalSwitchTest() { MainLoop::On(Phase::Simulation).Add(&TimerManager::Tick); }
    // The main loop outlives the fixture, so the tick is taken off again.
    ~LocalSwitchTest() override { MainLoop::On(Phase::Simulation).Remove(&TimerManager::Tick); }

    /// The target of a switch with that key, which starts active or not.
    static Ref<SceneObject> Target(int key, bool active)
    {
        const Ref<SceneObject> node = Instantiate(Template(fmt::format(
            R"({{"name": "Node", "components": [{{"$type": "LocalAlwaysShowUI", "systemKey": {0}, "uINode": "#target"}}],
                "children": [{{"name": "Target", "id": "target", "active": {1}}}]}})",
            key, active)));
        StepFrames();
        return &node->GetTransform().Find("Target")->Owner();
    }
};

TEST_F(LocalSwitchTest, LocalBuildShowsTheNodeFiveSecondsLater)
{
    SystemSwitch::FillSwitch("LocalMode:true");
    const Ref<SceneObject> shown = Target(4, false);
    const Ref<SceneObject> cancelled = Target(4, false);
    // Only the component is destroyed; its target stays and can still be examined.
    DestroyNow(cancelled->GetTransform().Parent()->Owner().GetComponent<LocalAlwaysShowUI>());
    // Four seconds stay below the delay of five, and two more pass it.
    StepFrames(4, 1.0);
    EXPECT_FALSE(shown->IsActiveSelf());
    StepFrames(2, 1.0);
    EXPECT_TRUE(shown->IsActiveSelf());
    EXPECT_FALSE(cancelled->IsActiveSelf()) << "its timer went with it";
}

TEST_F(LocalSwitchTest, OtherwiseASystemParameterDecides)
{
    SystemSwitch::FillSwitch("LocalMode:false");
    SystemParameter::SetParameter(4, true);
    // Only parameter 4 is set. Key 2 stays off, key 3 is switched off although it starts active,
    // key 4 is switched on, and key -1 leaves its target active.
    const struct
    {
        int key;
        bool active, expected;
    } cases[] = {{2, false, false}, {-1, true, true}, {3, true, false}, {4, false, true}};
    for (const auto& [key, active, expected] : cases)
        EXPECT_EQ(Target(key, active)->IsActiveSelf(), expected) << key;
}

} // namespace
} // namespace Orvane::Tests
