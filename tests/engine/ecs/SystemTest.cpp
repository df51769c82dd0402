/*
 * Checks when systems run, in what order and around which command playbacks, by having each probe
 * append a letter or word to one shared string. Step runs a frame, then hands over that string and
 * empties it, so hooks that ran since the last Step show up in the next result. Probes with
 * different letters are different types, which lets the tests name them in ordering rules. Errors
 * that the world reports are read from the console capture.
 */
#include "engine/ecs/SystemGroup.h"
#include "engine/ecs/World.h"
#include "tests/engine/ecs/TestComponents.h"
#include "tests/support/ConsoleCapture.h"

#include <gmock/gmock.h>

namespace Orvane::Engine
{
namespace
{

std::string trace;

/// Writes its letter into the trace when it updates, and then does what the test has given it to do.
template <char Letter>
struct Probe final : System
{
    // Runs after the letter is written, so the letter stands in the trace even if the action
    // throws.
    std::function<void()> action = [] {};

    void OnUpdate() override
    {
        trace += Letter;
        action();
    }
};

struct HookProbe final : System
{
    void OnCreate() override { trace += "create "; }
    void OnStartRunning() override { trace += "start "; }
    void OnUpdate() override { trace += "update "; }
    void OnStopRunning() override { trace += "stop "; }
    void OnDestroy() override { trace += "destroy "; }

    // Lets the system update only while some entity has DeadTag switched on.
    Query<DeadTag> m_Dead{*this, Required};
};

/// Names its group, and sees in its create hook whether it is there already.
struct Homed final : System
{
    using UpdateInGroup = FixedStepSystemGroup;

    void OnCreate() override { groupAtCreate = Group(); }
    void OnUpdate() override { trace += 'h'; }

    SystemGroup* groupAtCreate = nullptr;
};

class SystemTest : public testing::Test
{
protected:
    template <char Letter, class Group = SimulationSystemGroup>
    Probe<Letter>& Add()
    {
        // Adding a type that the world already has returns the existing system, so tests call Add
        // again to reach a probe and set further rules on it.
        return world->AddSystem<Probe<Letter>, Group>();
    }

    std::string Step(float deltaTime = 1.0f / 60.0f)
    {
        world->Step(deltaTime);
        return std::exchange(trace, {});
    }

    Tests::ConsoleCapture console;
    std::shared_ptr<World> world = std::make_shared<World>("Test");
    // Must be declared after `world`, since members are initialised in order of declaration.
    EntityManager& entities = world->Entities();
};

TEST_F(SystemTest, RequiredQueryHonoursSwitchesAndRequiredTypeDoesNot)
{
    System& system = world->AddSystem<HookProbe, SimulationSystemGroup>();
    // Requiring a type asks only that some entity has the component, so T keeps running while the
    // tag is switched off and HookProbe stops.
    Add<'T'>().Require<DeadTag>();
    EXPECT_EQ(Step(), "create ");

    const Entity entity = entities.Create(DeadTag{});
    EXPECT_EQ(Step(), "start update T");
    EXPECT_EQ(Step(), "update T");

    entities.SetEnabled<DeadTag>(entity, false);
    EXPECT_EQ(Step(), "stop T");

    entities.SetEnabled<DeadTag>(entity, true);
    EXPECT_EQ(Step(), "start update T");
    // Destroying a running system calls its stop hook and then its destroy hook at once, so both
    // words precede the T of the next frame.
    world->DestroySystem(system);
    EXPECT_EQ(Step(), "stop destroy T");
    EXPECT_EQ(world->FindSystem<HookProbe>(), nullptr);
}

TEST_F(SystemTest, RequiredQueriesFollowRowsAndSwitchesFromFrameToFrame)
{
    const auto require = [&](System& system, const QueryDescription& description) {
        system.Require(EntityQuery(entities, description));
    };
    const ComponentType health = ComponentType::Of<Health>();
    require(Add<'H'>(), {.all = {health}});
    // `none` is met again once Stunned is switched off, whereas `absent` below is met only while
    // the entity doesn't have Label at all.
    require(Add<'S'>(), {.all = {health}, .none = {ComponentType::Of<Stunned>()}});
    require(Add<'E'>(), {.all = {ComponentType::Of<EnemyTag>()}, .absent = {ComponentType::Of<Label>()}});
    const auto other = std::make_shared<World>("Other");
    // This requirement watches the other world, so entities in the tested world don't wake O, and
    // vice versa.
    Add<'O'>().Require(EntityQuery(other->Entities(), {.all = {health}}));

    Entity wounded;
    Entity enemy;
    Entity stranger;
    // Each row makes its change and then expects these letters from one frame. The rows build on
    // each other, so their order matters.
    const struct
    {
        std::function<void()> change;
        const char* runs;
    } frames[] = {
        {[] {}, ""},
        {[&] { wounded = entities.Create(Health{1}); }, "HS"},
        {[] {}, "HS"},
        {[&] { entities.Add(wounded, Stunned{}); }, "H"},
        {[&] { entities.SetEnabled<Stunned>(wounded, false); }, "HS"},
        {[&] { entities.SetEnabled<Stunned>(wounded, true); }, "H"},
        {[&] { enemy = entities.Create(EnemyTag{}); }, "HE"},
        {[&] { entities.Add(enemy, Label{"named"}); }, "H"},
        {[&] { entities.Remove<Label>(enemy); }, "HE"},
        {[&] { entities.Destroy(wounded); }, "E"},
        {[&] { entities.Destroy(enemy); }, ""},
        {[&] { stranger = other->Entities().Create(Health{2}); }, "O"},
        {[&] { other->Entities().Destroy(stranger); }, ""},
    };
    for (std::size_t frame = 0; frame < std::size(frames); ++frame)
    {
        frames[frame].change();
        EXPECT_EQ(Step(), frames[frame].runs) << "frame " << frame;
    }
}

TEST_F(SystemTest, BandsThenPairsThenTheOrderOfAddingDecide)
{
    Add<'p', PresentationSystemGroup>();
    // The bands win over this pair: z is last and a is first, so the rule can't hold and is
    // reported, then ignored.
    Add<'z'>().UpdateLast().UpdateBefore<Probe<'a'>>();
    Add<'c'>().UpdateAfter<Probe<'b'>>();
    // No HookProbe is in this world, so the rule has no effect and brings no error.
    Add<'b'>().UpdateAfter<HookProbe>();
    Add<'e'>();
    Add<'d'>().UpdateBefore<Probe<'e'>>();
    Add<'a'>().UpdateFirst();
    Add<'F', FixedStepSystemGroup>();
    Add<'i', InitializationSystemGroup>();
    Add<'b'>();
    EXPECT_EQ(Step(), "iFabcdezp");
    // The type names give the letters as character codes: 122 is z and 97 is a.
    EXPECT_THAT(console.Errors(),
                testing::ElementsAre(testing::HasSubstr("Probe<(char)122> updates before "
                                                        "Orvane.Engine.(anonymous namespace)."
                                                        "Probe<(char)97>, which is in a band")));
    EXPECT_EQ(Step(), "iFabcdezp");
    EXPECT_THAT(console.Errors(), testing::SizeIs(1)) << "a stray pair is reported once";
}

TEST_F(SystemTest, PairWithASystemOfAnotherGroupIsReportedAndPairsThatAgreeWithTheBandsAreNot)
{
    Add<'a'>().UpdateFirst();
    // The bands already put a before z, so this pair brings no error; the one below spans two
    // groups and does.
    Add<'z'>().UpdateLast().UpdateAfter<Probe<'a'>>();
    Add<'m'>().UpdateBefore<Probe<'p'>>();
    Add<'p', PresentationSystemGroup>();
    EXPECT_EQ(Step(), "amzp");
    EXPECT_THAT(console.Errors(),
                testing::ElementsAre(testing::HasSubstr(
                    "Probe<(char)109> updates before Orvane.Engine.(anonymous namespace)."
                    "Probe<(char)112>, which is in Orvane.Engine.PresentationSystemGroup")));
}

TEST_F(SystemTest, SystemThatNamesItsGroupIsThereBeforeItsCreateHookAndOneThatNamesNoneIsReported)
{
    const Homed& homed = world->GetOrCreateSystem<Homed>();
    EXPECT_EQ(homed.groupAtCreate, world->FindSystem<FixedStepSystemGroup>());
    EXPECT_EQ(Step(), "h");
    EXPECT_THAT(console.Errors(), testing::IsEmpty());

    // A system without a group is created and can be found, but it doesn't update, so the trace
    // below stays "h".
    const Probe<'x'>& loose = world->GetOrCreateSystem<Probe<'x'>>();
    EXPECT_EQ(loose.Group(), nullptr);
    EXPECT_EQ(Step(), "h");
    EXPECT_THAT(console.Errors(),
                testing::ElementsAre(testing::HasSubstr("Probe<(char)120> was created in no group")));
}

TEST_F(SystemTest, CycleIsNamedOnceAndItsMembersStillRun)
{
    Add<'x'>().UpdateAfter<Probe<'a'>>();
    Add<'a'>().UpdateBefore<Probe<'b'>>();
    // a and b now each have to run before the other. Both still run once per frame, and x still
    // follows a although it was added first.
    Add<'b'>().UpdateBefore<Probe<'a'>>();
    EXPECT_EQ(Step() + Step(), "axbaxb");

    const std::string a = Add<'a'>().Name();
    EXPECT_EQ(console.Count("has a cycle: " + a + " after " + Add<'b'>().Name() + " after " + a), 1);
}

TEST_F(SystemTest, CommandsPlayAtTheirPointsAroundEveryOtherMember)
{
    const auto count = [&] { trace += std::to_string(entities.Count()); };
    Add<'F', FixedStepSystemGroup>().action = count;
    Add<'L'>().action = count;
    // L runs last in its group and P first in its own, so each stands right next to a playback
    // point.
    Add<'L'>().UpdateLast();
    Add<'P', PresentationSystemGroup>().action = count;
    Add<'P', PresentationSystemGroup>().UpdateFirst();

    world->Commands(PlaybackPoint::BeginOfPresentation).Create();
    world->Commands(PlaybackPoint::EndOfSimulation).Create();
    world->Commands(PlaybackPoint::BeginOfSimulation).Create();
    // F and L see only the entity made at the begin of simulation. P sees 3, since the end of
    // simulation and the begin of presentation have both played by then.
    EXPECT_EQ(Step(), "F1L1P3");
}

TEST_F(SystemTest, FixedStepsCarryTheRemainderAndHaveTheirOwnTime)
{
    world->FindSystem<FixedStepSystemGroup>()->SetTimeStep(0.1f);
    Add<'F', FixedStepSystemGroup>().action = [&] { EXPECT_EQ(world->Time().deltaTime, 0.1f); };

    // With a step of 0.1, 0.0625 is too short, but the next 0.0375 completes one step. 0.25 gives
    // two steps and leaves a remainder, and the 64 seconds give no more than three steps.
    const std::pair<float, std::string> frames[] = {{0.0625f, ""}, {0.0375f, "F"}, {0.3f, "FFF"},
                                                    {0.0f, ""},    {0.25f, "FF"},  {64.0f, "FFF"}};
    double elapsed = 0.0;
    for (const auto& [deltaTime, steps] : frames)
    {
        EXPECT_EQ(Step(deltaTime), steps) << deltaTime;
        // The fixed step's own time must be gone again once the frame ends.
        EXPECT_EQ(world->Time().deltaTime, deltaTime);
        // EXPECT_EQ evaluates its arguments once, so the sum grows by one frame per row.
        EXPECT_EQ(world->Time().elapsedTime, elapsed += deltaTime);
    }
}

TEST_F(SystemTest, FrameGoesOnWhenSystemsThrowComeAndGo)
{
    Add<'a'>().action = [] { throw std::runtime_error("broken"); };
    // b removes itself and c in the middle of the frame and adds e. c is skipped at once, and e
    // first runs in the next frame.
    Add<'b'>().action = [&] {
        world->DestroySystem(*world->FindSystem<Probe<'b'>>());
        world->DestroySystem(*world->FindSystem<Probe<'c'>>());
        Add<'e'>();
    };
    Add<'c'>();
    Add<'d'>();
    EXPECT_EQ(Step(), "abd");
    EXPECT_EQ(Step(), "ade");
    EXPECT_EQ(console.Count("broken"), 2);
}

TEST_F(SystemTest, SystemsAskedForInTurnAreFoundAfterOthersComeAndGo)
{
    Probe<'a'>& a = Add<'a'>();
    // A pointer, because it's set to a new system after this one is destroyed; a and c stay in
    // place throughout.
    Probe<'b'>* b = &Add<'b'>();
    Probe<'c'>& c = Add<'c'>();
    for (int round = 0; round < 3; ++round)
    {
        EXPECT_EQ(world->FindSystem<Probe<'a'>>(), &a);
        EXPECT_EQ(world->FindSystem<Probe<'b'>>(), b);
        EXPECT_EQ(world->FindSystem<Probe<'c'>>(), &c);
    }
    // Those made after a system that goes move up in the world's list.
    world->DestroySystem(*b);
    EXPECT_EQ(world->FindSystem<Probe<'b'>>(), nullptr);
    EXPECT_EQ(world->FindSystem<Probe<'c'>>(), &c);
    EXPECT_EQ(world->FindSystem<Probe<'a'>>(), &a);
    b = &Add<'b'>();
    EXPECT_EQ(world->FindSystem<Probe<'b'>>(), b);
    EXPECT_EQ(world->FindSystem<Probe<'c'>>(), &c);
    EXPECT_EQ(world->FindSystem<Probe<'d'>>(), nullptr);
}

TEST_F(SystemTest, SystemMayDisposeAndDropItsOwnWorld)
{
    const Blob<int> blob = MakeBlob(1);
    entities.Create(Resource{blob});
    // The exchange empties the fixture's pointer first, and the temporary drops that reference
    // when the statement ends, while Step is still running. The world has to last until Step
    // returns, b must not run, and `entities` can't be used afterwards.
    Add<'a'>().action = [&] { std::exchange(world, nullptr)->Dispose(); };
    Add<'b'>();
    EXPECT_EQ(Step(), "a");
    // Only the test's own handle is left, so disposing released the one in the cleanup component
    // too.
    EXPECT_EQ(blob.use_count(), 1);
}

} // namespace
} // namespace Orvane::Engine
