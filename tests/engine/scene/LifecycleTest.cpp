/*
 * Checks when components get their hooks and what survives when hooks destroy, disable or throw.
 * Probe passes the name of each hook to one static callback, which the fixture points at a list
 * and several tests replace with their own. A test builds objects, steps frames and compares the
 * recorded names with the expected order. Because the callback is shared and may capture locals,
 * it has to be replaced, or the probes shut down, before those locals go away.
 */
#include "engine/base/SlabHeap.h"
#include "engine/scene/FrameTime.h"
#include "tests/support/SceneTest.h"

namespace Orvane::Engine
{
namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

/// Tells `onHook` of every hook that it gets.
class Probe final : public Component
{
public:
    // Reached by name through SendMessage and BroadcastMessage, and directly through an Action.
    void Ping(int amount) { pings += amount; }

    // Must be set before the first Probe is created, since Tell calls it unchecked and an empty
    // std::function throws.
    inline static std::function<void(Probe&, const std::string&)> ms_OnHook;
    int pings = 0;

private:
    // The write after the callback is deliberate work on a component that the callback may just
    // have destroyed: its memory has to stay usable until the hook returns.
    void Tell(const std::string& hook)
    {
        ms_OnHook(*this, hook);
        m_LastHook = hook;
    }

    // Started in OnStart, so "routine" is told one frame after "start". The second wait makes the
    // routine suspend once more after a hook that may have destroyed its component.
    Routine Work()
    {
        co_await NextFrame();
        Tell("routine");
        co_await NextFrame();
    }

    void OnCreate() override { Tell("create"); }
    void OnEnable() override { Tell("enable"); }
    void OnFixedUpdate() override { Tell("fixed"); }
    void OnUpdate() override { Tell("update"); }
    void OnLateUpdate() override { Tell("late"); }
    void OnDisable() override { Tell("disable"); }
    void OnDestroy() override { Tell("destroy"); }
    void OnPause(bool) override { Tell("pause"); }
    void OnFocus(bool) override { Tell("focus"); }
    void OnQuit() override { Tell("quit"); }

    void OnStart() override
    {
        StartRoutine(Work());
        // Even with a delay of 0 the call does not run inside CallAfter; it comes after "update"
        // in the same frame.
        CallAfter(0, {this, [this] { Tell("call"); }});
        Tell("start");
    }

    std::string m_LastHook;

    ORVANE_TYPE(Probe, Component)
    ORVANE_METHODS(Ping)
};

class LifecycleTest : public Tests::SceneTest
{
protected:
    LifecycleTest()
    {
        Probe::ms_OnHook = [this](Probe&, const std::string& hook) { m_Hooks.push_back(hook); };
    }

    // The main loop's phases outlive the fixture, and the listeners capture it, so they have to be
    // taken out here.
    ~LifecycleTest() override
    {
        for (const auto& [phase, listener] : m_PhaseListeners)
            MainLoop::On(phase).Remove(listener);
    }

    /// Records the phase under `name` until the test ends.
    void ListenTo(Phase phase, const char* name)
    {
        // The same Action is kept in m_PhaseListeners, because Remove finds a listener by
        // comparing it.
        const Action<> listener([this, name] { m_Hooks.push_back(name); });
        MainLoop::On(phase).Add(listener);
        m_PhaseListeners.emplace_back(phase, listener);
    }

    // Empties the list, so each check sees only the hooks since the last one.
    std::vector<std::string> TakeHooks() { return std::exchange(m_Hooks, {}); }

    std::vector<std::string> m_Hooks;
    std::vector<std::pair<Phase, Action<>>> m_PhaseListeners;
};

TEST_F(LifecycleTest, FrameRunsHooksAndPhasesInOrder)
{
    const std::pair<Phase, const char*> phases[] = {{Phase::Initialization, "INIT"},
                                                    {Phase::Input, "INPUT"},
                                                    {Phase::Simulation, "SIM"},
                                                    {Phase::Presentation, "SHOW"},
                                                    {Phase::Draw, "DRAW"}};
    for (const auto& [phase, name] : phases)
        ListenTo(phase, name);

    const Ref<Probe> probe = SceneObject::Create("A")->AddComponent<Probe>();
    EXPECT_THAT(TakeHooks(), ElementsAre("create", "enable"));
    // A frame of 0.04 seconds runs two fixed updates, both after "start" and before "update".
    StepFrames(1, 0.04);
    EXPECT_THAT(TakeHooks(), ElementsAre("INIT", "INPUT", "start", "fixed", "fixed", "update", "call", "SIM",
                                         "late", "SHOW", "DRAW"));

    // Destroy only marks the component: it still gets this whole frame, and "disable" and
    // "destroy" follow after drawing. With the time scale at 0 there is no fixed update, but
    // "update" and the routine still run.
    Destroy(probe);
    FrameTime::SetScale(0);
    StepFrames();
    EXPECT_THAT(TakeHooks(), ElementsAre("INIT", "INPUT", "update", "routine", "SIM", "late", "SHOW", "DRAW",
                                         "disable", "destroy"));
}

TEST_F(LifecycleTest, HooksFollowInheritedActivity)
{
    const Ref<SceneObject> parent = SceneObject::Create("Parent");
    const Ref<SceneObject> child = SceneObject::Create("Child", parent->GetTransform());
    // Under an inactive parent even "create" is held back, and the searches pass the object over.
    parent->SetActive(false);
    child->AddComponent<Probe>();
    StepFrames();
    EXPECT_THAT(TakeHooks(), IsEmpty());
    EXPECT_FALSE(SceneObject::Find("Parent/Child"));
    EXPECT_FALSE(SceneObject::FindComponent<Probe>());

    // As a root the child becomes active for the first time. Later changes of activity bring only
    // "disable" and "enable", never a second "create".
    child->GetTransform().SetParent(nullptr);
    EXPECT_THAT(TakeHooks(), ElementsAre("create", "enable"));
    child->GetTransform().SetParent(parent->GetTransform());
    parent->SetActive(true);
    EXPECT_THAT(TakeHooks(), ElementsAre("disable", "enable"));
    EXPECT_EQ(SceneObject::Find("/Parent/Child"), child);
    // A leading slash starts the path at the roots, and Child is no longer one.
    EXPECT_FALSE(SceneObject::Find("/Child"));
}

TEST_F(LifecycleTest, SearchFindsAComponentDuringItsCreationHook)
{
    Ref<Probe> found;
    Probe::ms_OnHook = [&](Probe&, const std::string& hook) {
        if (hook == "create")
            found = SceneObject::FindComponent<Probe>();
    };
    const Ref<Probe> added = SceneObject::Create("A")->AddComponent<Probe>();
    EXPECT_EQ(found, added);
    // The probe outlives this function and will tell more hooks, so the callback that captures
    // `found` must go first.
    Probe::ms_OnHook = [](Probe&, const std::string&) {};
}

TEST_F(LifecycleTest, AnyHookMayDestroyItsComponentItsObjectOrItsParent)
{

    for (const char* fatalHook : {"create", "enable", "start", "fixed", "update", "call", "routine", "late",
                                  "pause", "focus", "disable", "destroy", "quit"})
    {
        // The victim is the component itself, its object or the object's parent, as indexes into
        // `victims` below.
        for (const std::size_t victim : {0u, 1u, 2u})
        {
            SCOPED_TRACE(fmt::format("{} {}", fatalHook, victim));
            const Ref<SceneObject> parent = SceneObject::Create("Parent");
            const Ref<SceneObject> object = SceneObject::Create("Child", parent->GetTransform());
            int strikes = 0;
            Probe::ms_OnHook = [&](Probe& probe, const std::string& hook) {
                if (hook != fatalHook)
                    return;
                const Ref<Probe> self = probe;
                // Bound to the probe before it dies, so that the call after DestroyNow shows that
                // an Action with a dead target does nothing.
                const Action ping(&probe, &Probe::Ping);
                const std::array<Ref<Object>, 3> victims{self, object, parent};
                DestroyNow(victims[victim]);
                ping(1);
                EXPECT_FALSE(self || victims[victim] || probe.pings > 0);
                // Exactly one strike is expected, so destroying inside "disable" or "destroy" must
                // not run that hook again.
                ++strikes;
            };

            object->AddComponent<Probe>();
            // Two frames are needed because "routine" comes in the second one.
            StepFrames(2, 0.02);
            // Each state is set and then reversed; a probe destroyed by the first "pause" or
            // "focus" must not hear of the second.
            for (const bool state : {true, false})
            {
                MainLoop::SetPaused(state);
                MainLoop::SetFocused(!state);
            }
            MainLoop::Shutdown();
            EXPECT_EQ(strikes, 1);
            EXPECT_EQ(Objects::LiveCount(), 0u);
        }
    }
    EXPECT_THAT(m_Console.Errors(), IsEmpty());
}

TEST_F(LifecycleTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn)
{
    SceneObject::Create("A")->AddComponent<Probe>();
    SceneObject::Create("B")->AddComponent<Probe>();
    // A throws first, yet B must still get its update in the same frame.
    Probe::ms_OnHook = [](Probe& probe, const std::string& hook) {
        if (hook == "update")
            throw std::runtime_error(probe.Name());
    };
    StepFrames();
    EXPECT_THAT(m_Console.Errors(), ElementsAre("std::runtime_error: A", "std::runtime_error: B"));
}

TEST_F(LifecycleTest, DelayedDestructionWaitsForGameTime)
{
    const Ref<SceneObject> object = SceneObject::Create("A");
    Destroy(object, 1.0f);
    // Nine steps reach 0.9 seconds and the tenth reaches the delay of 1. After that, using the Ref
    // throws.
    StepFrames(9, 0.1);
    EXPECT_TRUE(object);
    StepFrames(1, 0.1);
    EXPECT_THROW(object->Name(), DeadReferenceError);
}

TEST_F(LifecycleTest, MessagesReachActiveObjectsByMethodName)
{
    const Ref<SceneObject> root = Instantiate(Template(R"({"components": [{"$type": "Probe"}], "children": [
        {"components": [{"$type": "Probe", "enabled": false}]},
        {"active": false, "components": [{"$type": "Probe"}]}]})"));

    EXPECT_TRUE(root->SendMessage("Ping", 1));
    // The text "10" is converted to the int parameter. The root ends at 1 + 10 = 11, the disabled
    // component on an active child still gets 10, and the inactive child gets nothing.
    EXPECT_TRUE(root->BroadcastMessage("Ping", "10"));
    EXPECT_FALSE(root->BroadcastMessage("Pong"));

    const auto probes = root->GetComponentsInChildren<Probe>(Inactive::Include);
    EXPECT_THAT((std::array{probes[0]->pings, probes[1]->pings, probes[2]->pings}), ElementsAre(11, 10, 0));
}

TEST_F(LifecycleTest, ComponentsThatLeaveOrJoinDuringAPassTakeTheirTurnsFromTheNextFrame)
{
    using Probes = std::array<Ref<Probe>, 3>;
    // The strings name the probes in the order of their updates. Leaving takes effect at once for
    // a probe whose turn is still to come; coming back puts it at the end of the order from the
    // next frame. So if A makes C and B leave and return in that order, this frame gives "A" and
    // the next "ACB".
    const struct
    {
        const char* what;
        std::size_t actor;
        std::function<void(const Probes&)> act;
        std::string thisFrame;
        std::string nextFrame;
    } cases[] = {
        {"a later one leaves", 0, [](const Probes& probes) { probes[1]->SetEnabled(false); }, "AC", "AC"},
        {"an earlier one leaves", 2, [](const Probes& probes) { probes[0]->SetEnabled(false); }, "ABC", "BC"},
        {"a later one is destroyed", 0, [](const Probes& probes) { DestroyNow(probes[2]); }, "AB", "AB"},
        {"a later one leaves and comes back", 0,
         [](const Probes& probes) {
             probes[1]->SetEnabled(false);
             probes[1]->SetEnabled(true);
         },
         "AC", "ACB"},
        {"the running one leaves and comes back", 0,
         [](const Probes& probes) {
             probes[0]->SetEnabled(false);
             probes[0]->SetEnabled(true);
         },
         "ABC", "BCA"},
        {"two come back in the order of their coming", 0,
         [](const Probes& probes) {
             probes[2]->SetEnabled(false);
             probes[1]->SetEnabled(false);
             probes[2]->SetEnabled(true);
             probes[1]->SetEnabled(true);
         },
         "A", "ACB"},
        {"one comes back and leaves again", 1,
         [](const Probes& probes) {
             probes[0]->SetEnabled(false);
             probes[0]->SetEnabled(true);
             probes[0]->SetEnabled(false);
         },
         "ABC", "BC"},
    };
    for (const auto& [what, actor, act, thisFrame, nextFrame] : cases)
    {
        SCOPED_TRACE(what);
        const Probes probes{SceneObject::Create("A")->AddComponent<Probe>(),
                            SceneObject::Create("B")->AddComponent<Probe>(),
                            SceneObject::Create("C")->AddComponent<Probe>()};
        // Gets "start" and the first update over, so that the recorded frames hold a settled
        // order.
        StepFrames();

        std::string updates;
        bool armed = true;
        Probe::ms_OnHook = [&](Probe& probe, const std::string& hook) {
            if (hook != "update")
                return;
            updates += probe.Name();
            // The swap of `armed` happens only for the actor, so the action runs once and the
            // second frame shows its lasting effect.
            if (&probe == probes[actor].Get() && std::exchange(armed, false))
                act(probes);
        };
        StepFrames();
        EXPECT_EQ(std::exchange(updates, {}), thisFrame);
        StepFrames();
        EXPECT_EQ(updates, nextFrame);

        // The next round steps a frame before it sets its own callback, and this one refers to
        // locals that will be gone.
        Probe::ms_OnHook = [](Probe&, const std::string&) {};
        MainLoop::Shutdown();
    }
}

TEST_F(LifecycleTest, ComponentsMadeOneAfterTheOtherLieOneAfterTheOther)
{
    // What the frame's walk over the hooks relies on to read memory in order. A run of blocks may cross into
    // a new slab once.
    constexpr int count = 16;
    constexpr std::size_t granule = SlabHeap::mc_Granule;
    // Rounds the size up to whole granules: 100 bytes with a granule of 16 would take 112.
    constexpr std::size_t stride = (sizeof(Probe) + granule - 1) / granule * granule;
    std::vector<std::uintptr_t> addresses;
    addresses.reserve(count);
    for (int i = 0; i < count; ++i)
        addresses.push_back(
            reinterpret_cast<std::uintptr_t>(SceneObject::Create("A")->AddComponent<Probe>().Get()));

    int adjacent = 0;
    for (std::size_t i = 1; i < addresses.size(); ++i)
        adjacent += addresses[i] - addresses[i - 1] == stride;
    // Sixteen addresses have 15 gaps, and one may be the jump to a new slab, so at least 14 must
    // match.
    EXPECT_GE(adjacent, count - 2);
}

} // namespace
} // namespace Orvane::Engine
