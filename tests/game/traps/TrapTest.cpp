/*
 * Checks which targets a trap admits with a plain table, then drives whole traps through a stepped
 * world. Server messages go in through TrapManager, EntityNoDrawCreator turns them into entities,
 * and stepping frames yields behaviour calls, a bus event and queued state reports. The fixture
 * gathers the calls and the event in one log, so that their order can be compared, and the reports
 * are read from the wire or straight from their singleton buffer. The managers are static, so each
 * test sets them up and shuts them down again.
 */
#include "engine/base/Action.h"
#include "engine/ecs/Query.h"
#include "engine/ecs/Transforms.h"
#include "game/core/lifecycle/BaseManager.h"
#include "game/data/BuildingSOConfig.h"
#include "game/grid/GridManager.h"
#include "game/ground/GameGroups.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/InfluenceComponents.h"
#include "game/ground/StaticComponents.h"
#include "game/root/creators/EntityNoDrawCreator.h"
#include "game/root/summon/SummonManager.h"
#include "game/traps/TrapBehaviors.h"
#include "game/traps/TrapManager.h"
#include "game/traps/TrapSystems.h"
#include "game/traps/TrapUtils.h"
#include "kernel/core/runtime/PauseState.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/GridSOConfig.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"
#include "tests/game/sync/SyncWorldTest.h"
#include "tests/support/ConsoleCapture.h"

#include <gmock/gmock.h>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

// Each row is judged by both functions with the same mode number, cast once to a trigger mode and
// once to a solve mode. In these rows the two answers differ just for mode 8, which triggers on
// its own side but does not solve.
TEST(TrapRules, AdmitBySideAndHiddenSpiesOnly)
{
    using S = TrapTargetStatus;
    struct Case
    {
        int mode;
        S status;
        std::uint8_t self;
        std::uint8_t target;
        bool trigger;
        bool solve;
    };
    // Columns are mode, target status, trap team, target team, trigger and solve. {1, General, 1,
    // 1} passes and {1, General, 1, 2} fails, while mode 2 passes the second pair. The last four
    // rows are refusals: a team of 0 on either end, and the modes 0 and 9.
    const Case cases[] = {
        {1, S::General, 1, 1, true, true},   {1, S::SpyShow, 1, 1, true, true},
        {1, S::SpyHide, 1, 1, false, false}, {1, S::General, 1, 2, false, false},
        {2, S::General, 1, 2, true, true},   {2, S::SpyHide, 1, 2, false, false},
        {3, S::SpyHide, 1, 1, true, true},   {3, S::SpyShow, 1, 1, false, false},
        {4, S::SpyHide, 1, 2, true, true},   {4, S::SpyHide, 1, 1, false, false},
        {5, S::SpyHide, 2, 2, true, true},   {6, S::SpyHide, 2, 3, true, true},
        {7, S::SpyHide, 1, 1, true, true},   {7, S::SpyHide, 1, 2, true, true},
        {7, S::General, 1, 2, false, false}, {8, S::General, 1, 1, true, false},
        {8, S::General, 0, 1, false, false}, {2, S::General, 1, 0, false, false},
        {0, S::General, 1, 2, false, false}, {9, S::General, 1, 2, false, false},
    };
    for (const Case& c : cases)
    {
        // The teams are widened to int for the message, because a std::uint8_t streams as a
        // character.
        EXPECT_EQ(TrapUtils::CanTrigger(static_cast<TrapTriggerMode>(c.mode), c.status, c.self, c.target),
                  c.trigger)
            << c.mode << " " << static_cast<int>(c.status) << " " << int(c.self) << " " << int(c.target);
        EXPECT_EQ(TrapUtils::CanSolve(static_cast<TrapSolveMode>(c.mode), c.status, c.self, c.target),
                  c.solve)
            << c.mode << " " << static_cast<int>(c.status) << " " << int(c.self) << " " << int(c.target);
    }
}

/// Records what the trap kind `Animation` is asked to do, and the order of it against the bus event.
class RecordingBehavior final : public TrapBehaviorBase
{
public:
    explicit RecordingBehavior(std::vector<std::string>& log)
        : TrapBehaviorBase(TrapBehavior::Animation), m_Log(log)
    {
    }

    void Trigger(const TrapSOData& data, std::uint32_t trap, std::uint32_t target) override
    {
        m_Log.push_back(fmt::format("Trigger {} {} {}", data.id, trap, target));
    }

    void Behavior(const TrapSOData& data, std::uint32_t trap, std::uint32_t target) override
    {
        m_Log.push_back(fmt::format("Behavior {} {} {}", data.id, trap, target));
    }

private:
    std::vector<std::string>& m_Log;
};

// Throws from Behavior and leaves Trigger as the base class has it. It registers under another
// kind than RecordingBehavior, so both can be registered at once.
class ThrowingBehavior final : public TrapBehaviorBase
{
public:
    ThrowingBehavior() : TrapBehaviorBase(TrapBehavior::SpeedChange) {}

    void Behavior(const TrapSOData&, std::uint32_t, std::uint32_t) override
    {
        throw std::runtime_error("the trap broke");
    }
};

/// A 20 × 20 grid of unit cells, trap kinds 1 (restart 2.5) and 2 (no restart, solve radius 3).
class TrapTest : public SyncWorldTest
{
protected:
    TrapTest()
    {
        // Kinds 1 and 2 name no behavior and reach the Animation recorder; kind 3 names one and is
        // used with ThrowingBehavior. Kind 1 triggers on visible targets of another team (mode 2),
        // kind 2 solves for its own team (mode 5).
        TestTables()
            .Table<AttributeSOConfig>("[]")
            .Table<GridSOConfig>(R"([{"id": 1, "width": 20, "height": 20, "cellSize": 1}])")
            .Table<TrapSOConfig>(R"([{"id": 1, "triggerMode": 2, "triggerRadius": 1, "solveRadius": 0,
                                       "restartInterval": 2.5, "positionY": 0},
                                      {"id": 2, "triggerMode": 8, "solveMode": 5, "triggerRadius": 1,
                                       "solveRadius": 3, "triggerDuration": 2, "positionY": 0},
                                      {"id": 3, "behavior": 2}])")
            .Install(m_Content.Path());
        DataSOManager::Get<GridSOConfig>();
        DataSOManager::Get<TrapSOConfig>();
        GridManager::InitGrid(1);
        StepFrames(2, 0.1);
        SummonManager::Initialize();
        EventDispatcher::Initialize();
        // The listener captures the fixture, so it must not be called once the fixture is gone;
        // the destructor exits the dispatcher for that.
        EventDispatcher::AddEventListener(Events::TrapEvent::SolveExit,
                                          Action<>([this] { m_Log.emplace_back("SolveExit"); }));
        m_Behavior = std::make_shared<RecordingBehavior>(m_Log);
        TrapBehaviorFactory::Instance().RegisterBehavior(m_Behavior);
    }

    ~TrapTest() override
    {
        // Tests pause the application, and the pause is static state that would otherwise carry
        // over into the next test if one left early.
        PauseState::SetApplicationPause(false);
        TrapBehaviorFactory::Instance().UnregisterBehavior(m_Behavior);
        EventDispatcher::Exit();
        EntityNoDrawCreator::Exit();
        TrapManager::Clear();
    }

    /// Traps of the server's message, made by the creator's next tick.
    static void AddTraps(std::initializer_list<std::array<int, 5>> traps)
    {
        msg::CreateTraps_S2C message;
        // A row is {unique id, trap kind, team, status, grid column}. A status of 1 marks a spy's
        // trap, and every trap stands in grid row 0.
        for (const auto& [uniqueID, trapID, team, status, x] : traps)
        {
            msg::NetMsgTrap* const trap = message.add_traps();
            trap->set_userid(5);
            trap->set_uniqueid(static_cast<std::uint32_t>(uniqueID));
            trap->set_trapid(trapID);
            trap->set_influence(team);
            trap->set_status(status);
            trap->mutable_gridpos()->set_x(x);
            trap->mutable_gridpos()->set_y(0);
        }
        TrapManager::AddTraps(&message);
        // Ticked by hand so that the entities exist on return and ByUniqueID finds them without a
        // frame being stepped.
        EntityNoDrawCreator::Tick();
    }

    static Entity Target(std::uint32_t uniqueID, std::uint8_t team, TrapTargetStatus status,
                         const Vector3& at)
    {
        const Entity entity =
            Entities().Create(InfluenceTag{team}, UniqueIDComponent{uniqueID}, TrapTargetComponent{status});
        BaseManager::Born(Entities(), entity);
        Move(entity, at);
        return entity;
    }

    static void Move(Entity entity, const Vector3& at)
    {
        BaseManager::BornTransform(Entities(), entity, at, Quaternion(1, 0, 0, 0), 1.0f);
    }

    // The height is multiplied away, so the result lies at y = 0, where the trap kinds with a
    // positionY of 0 stand.
    static Vector3 CellCenter(int x) { return GridManager::GridToWorldCenter({x, 0}) * Vector3(1, 0, 1); }

    // Gives a default Entity, which tests as false, when no entity carries the id. Targets carry a
    // UniqueIDComponent too, so a test must not give a target the id of a trap: the last match
    // visited would win.
    static Entity ByUniqueID(std::uint32_t uniqueID)
    {
        Entity found;
        Query<const UniqueIDComponent>(Entities()).ForEach([&](Entity entity, const UniqueIDComponent& id) {
            if (id.identify == uniqueID)
                found = entity;
        });
        return found;
    }

    std::vector<msg::SyncTrapState_C2S> Reports()
    {
        std::vector<msg::SyncTrapState_C2S> reports;
        for (const Frame& frame : ReceivedUpToMarker())
        {
            EXPECT_EQ(frame.id, 11793);
            msg::SyncTrapState_C2S& report = reports.emplace_back();
            EXPECT_TRUE(report.ParseFromArray(frame.body.data(), static_cast<int>(frame.body.size())));
        }
        return reports;
    }

    // Declared before m_Behavior, which holds a reference to it, so that it is built first and
    // destroyed last.
    std::vector<std::string> m_Log;
    std::shared_ptr<RecordingBehavior> m_Behavior;
};

TEST_F(TrapTest, AHiddenSpyIsIgnoredUntilItsStatusChangesAndThenTriggersOnce)
{
    Connect();
    AddTraps({{31, 1, 1, 0, 4}, {32, 1, 1, 1, 6}});
    const Entity trap = ByUniqueID(31);
    const Entity spyTrap = ByUniqueID(32);
    ASSERT_TRUE(trap && spyTrap);
    EXPECT_TRUE(Entities().Has<TrapComponent>(trap));
    EXPECT_FALSE(Entities().Has<TrapComponent>(spyTrap)) << "a spy's trap only stands here";
    EXPECT_TRUE(Entities().Has<TrapTag>(spyTrap));
    EXPECT_EQ(TrapManager::TrapCount(), 2);

    // Target 77 stands in the cell of trap 31 and is on the opposing team, so its hidden status
    // alone keeps the trap from firing.
    Target(77, 2, TrapTargetStatus::SpyHide, CellCenter(4));
    StepFrames(3, 0.1);
    EXPECT_THAT(m_Log, IsEmpty());

    TrapManager::ChangeTargetStatus(77, 2, TrapTargetStatus::SpyShow);
    StepFrames(3, 0.1);
    // Kind 1 has no solve mode and a solve radius of 0, so no Behavior entry follows. The three
    // frames cover 0.3 s, well within the restart interval of 2.5 s.
    EXPECT_THAT(m_Log, ElementsAre("SolveExit", "Trigger 1 31 77"))
        << "one trigger, without the target moving";
    const std::vector<msg::SyncTrapState_C2S> reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].trapstep(), 2) << "a trap that restarts hides";
    EXPECT_EQ(reports[0].trapconfigid(), 1);
    EXPECT_EQ(reports[0].trapuniqueid(), 31u);
    EXPECT_EQ(reports[0].targetuserid(), 77) << "the target's unique id";

    msg::DestroyTraps_S2C destroy;
    destroy.add_traps(31);
    destroy.add_traps(0);
    destroy.add_traps(32);
    // Three entries are taken from a count of 2, id 0 included, and the count stops at 0 instead
    // of going negative.
    TrapManager::RemoveTraps(&destroy);
    EXPECT_EQ(TrapManager::TrapCount(), 0) << "lowered by every entry";
    std::vector<Entity> named;
    // The requests are read before the next frame is stepped, while they are still queued.
    for (const TrapRemoveBufElement& request : *Entities().Singleton<TrapRemoveBufElement>())
        named.push_back(request.entity);
    EXPECT_THAT(named, testing::UnorderedElementsAre(trap, spyTrap))
        << "the traps that stand go by their entities, not by ids that a trap made again may carry; id 0 is "
           "not queued";
    StepFrames(1, 0.1);
    StepFrames(2, 0.1);
    EXPECT_FALSE(Entities().Exists(trap));
    EXPECT_FALSE(Entities().Exists(spyTrap)) << "the mark finds the trap without its component";
}

TEST_F(TrapTest, TriggerThenSolveEnterInOrderAndSolveExitOnLeaving)
{
    AddTraps({{41, 2, 1, 0, 5}});
    // Trap 41 has a trigger radius of 1 and a solve radius of 3. Target 90 is exactly 1 away and
    // on the trap's team; target 91 is 2.5 away, inside the solve radius alone, and on team 2.
    const Entity near = Target(90, 1, TrapTargetStatus::General, CellCenter(5) + Vector3(1, 0, 0));
    const Entity far = Target(91, 2, TrapTargetStatus::General, CellCenter(5) + Vector3(0, 0, 2.5f));
    StepFrames(2, 0.1);
    // SolveExit heads the log even here, where no target has left yet.
    EXPECT_THAT(m_Log, ElementsAre("SolveExit", "Trigger 2 41 90", "Behavior 2 41 90"))
        << "on the trigger radius counts as inside; the other is on no side that may solve";
    m_Log.clear();
    StepFrames(3, 0.1);
    EXPECT_THAT(m_Log, IsEmpty()) << "staying makes nothing";

    // Target 91 does not move. Its change of team alone lets it in, since solve mode 5 admits the
    // trap's own side.
    Entities().Get<InfluenceTag>(far).team = 1;
    Move(near, CellCenter(5) + Vector3(10, 0, 0));
    StepFrames(2, 0.1);
    EXPECT_THAT(m_Log, ElementsAre("SolveExit", "Behavior 2 41 91")) << "in ascending target id";
    m_Log.clear();

    // Config id 0 is dropped, so just the second call is logged. Target 90 is 10 units away by
    // now: a direct trigger does not check the radius.
    TrapManager::TriggerTrap(0, 41, 90);
    TrapManager::TriggerTrap(2, 41, 90);
    StepFrames(1, 0.1);
    EXPECT_THAT(m_Log, ElementsAre("SolveExit", "Trigger 2 41 90"));

    // A kind whose behaviour throws is logged, and the next events still reach theirs.
    const ConsoleCapture console;
    const auto thrower = std::make_shared<ThrowingBehavior>();
    TrapBehaviorFactory::Instance().RegisterBehavior(thrower);
    // No trap 43 exists and the entity is empty; config 3 is enough to choose the behaviour. If
    // the exception got out of this call, the thrower would stay registered.
    TrapBehaviorManager::Behavior(TrapEventType::SolveEnter, 3, 43, 90, Entity{});
    TrapBehaviorFactory::Instance().UnregisterBehavior(thrower);
    EXPECT_EQ(console.Count("the trap broke"), 1);
}

TEST_F(TrapTest, ADecliningTrapHidesOrIsRemovedAndReportsEachStep)
{
    EntityWorldManager::GetWorld().GetOrCreateSystem<TrapDeclineSystem>();
    AddTraps({{51, 2, 1, 0, 2}, {52, 1, 1, 0, 8}});
    Buffer<TrapSendBufElement>& sends = *Entities().Singleton<TrapSendBufElement>();
    for (const Entity trap : {ByUniqueID(51), ByUniqueID(52)})
    {
        // The state and the tag are put on by hand, so no target takes part and each report
        // carries a target id of 0.
        Entities().Add(trap, TrapStateComponent{});
        Entities().Add<TrapDeclineTag>(trap);
    }
    // Paused, the sender keeps each frame's reports for the test to take.
    PauseState::SetApplicationPause(true);
    std::vector<std::string> steps;
    for (int frame = 1; frame <= 7; ++frame)
    {
        StepFrames(1, 0.5);
        for (const TrapSendBufElement& send : sends)
            steps.push_back(fmt::format("{}: {} {} {}", frame, send.trapUniqueID,
                                        static_cast<int>(send.trapStep), send.targetUserID));
        // Without this, the entry of frame 2 would be listed again in each later frame, because
        // the paused sender does not empty the buffer.
        sends.clear();
    }
    PauseState::SetApplicationPause(false);
    // Trap 51 declines 2 s; trap 52 has no duration and hides on its second frame.
    EXPECT_THAT(steps, ElementsAre("2: 52 2 0", "5: 51 3 0", "6: 51 3 0"));
    // Kind 2 has no restart interval and ends with step 3, reported in two frames. Its 2 s are
    // four frames of 0.5 s counted after the first, which gives frame 5. Kind 1 restarts, so it
    // ends in Hide.
    EXPECT_FALSE(Entities().IsEnabled<TrapDeclineTag>(ByUniqueID(51)));
    EXPECT_TRUE(Entities().IsEnabled<TrapDeclineTag>(ByUniqueID(52)));
    EXPECT_EQ(Entities().Get<TrapStateComponent>(ByUniqueID(52)).step, TrapStateStep::Hide);
}

TEST_F(TrapTest, ReportsWaitOutAPauseAndStatusChangesKeepTheFirst)
{
    Connect();
    Buffer<TrapSendBufElement>& sends = *Entities().Singleton<TrapSendBufElement>();
    PauseState::SetApplicationPause(true);
    for (std::uint32_t id = 1; id <= 3; ++id)
        sends.push_back(
            TrapSendBufElement{.trapStep = TrapStateStep::Remove, .trapConfigID = 2, .trapUniqueID = id});
    StepFrames(2, 0.1);
    EXPECT_THAT(Reports(), IsEmpty());
    PauseState::SetApplicationPause(false);
    StepFrames(1, 0.1);
    const std::vector<msg::SyncTrapState_C2S> reports = Reports();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].trapuniqueid(), 1u);
    EXPECT_EQ(reports[2].trapuniqueid(), 3u);

    const Entity target = Target(60, 1, TrapTargetStatus::General, Vector3(0.0f));
    // Both changes for target 60 are queued before a frame runs, and the first wins: team 2 and
    // SpyHide. No target 61 exists, and its entry is dropped rather than kept for later.
    TrapManager::ChangeTargetStatus(60, 2, TrapTargetStatus::SpyHide);
    TrapManager::ChangeTargetStatus(60, 3, TrapTargetStatus::SpyShow);
    TrapManager::ChangeTargetStatus(61, 4, TrapTargetStatus::SpyShow);
    StepFrames(1, 0.1);
    EXPECT_EQ(Entities().Get<InfluenceTag>(target).team, 2);
    EXPECT_EQ(Entities().Get<TrapTargetComponent>(target).status, TrapTargetStatus::SpyHide);
    EXPECT_TRUE(Entities().Singleton<TrapTargetStatusBufElement>()->empty());
}

TEST_F(TrapTest, TheManagerCountsEntriesAndRefusesEmptyMessages)
{
    const ConsoleCapture console;
    TrapManager::AddTraps(nullptr);
    TrapManager::RemoveTraps(nullptr);
    EXPECT_EQ(console.Count("Add traps parameter is invalid!"), 1);
    EXPECT_EQ(console.Count("Remove traps parameter is invalid!"), 1);

    msg::CreateTraps_S2C message;
    // The unique ids become 101, 109 and 102. Kind 9 has no row, so 109 is counted but not made.
    for (const int trapID : {1, 9, 2})
    {
        msg::NetMsgTrap* const trap = message.add_traps();
        trap->set_uniqueid(static_cast<std::uint32_t>(100 + trapID));
        trap->set_trapid(trapID);
        trap->set_influence(1);
        trap->mutable_gridpos()->set_x(trapID);
    }
    message.mutable_traps(2)->set_status(1);
    msg::NetMsgTrap* const unplaced = message.add_traps();
    unplaced->set_uniqueid(120);
    unplaced->set_trapid(1);
    msg::NetMsgTrap* const stranger = message.add_traps();
    stranger->set_uniqueid(121);
    stranger->set_trapid(1);
    // 4294967301 is 2^32 + 5 and leaves 5 in the low 32 bits; 258 is 256 + 2 and leaves 2 in the
    // low byte.
    stranger->set_userid(4294967301);
    stranger->set_influence(258);
    // Touching the submessage makes it present with x and y of 0, which is a valid position,
    // unlike the absent one of trap 120.
    stranger->mutable_gridpos();
    TrapManager::AddTraps(&message);
    EntityNoDrawCreator::Tick();
    EXPECT_EQ(TrapManager::TrapCount(), 5) << "every entry counts, made or not";
    EXPECT_EQ(console.Count("The config cannot be found in the trapSO: 9"), 1);
    EXPECT_EQ(console.Count("The trap grid position is missing: 120"), 1);
    EXPECT_TRUE(ByUniqueID(101) && ByUniqueID(102));
    EXPECT_FALSE(ByUniqueID(109) || ByUniqueID(120));
    // A user id is taken by its low 32 bits and a team by its low byte.
    const Entity made = ByUniqueID(121);
    ASSERT_TRUE(made);
    EXPECT_EQ(Entities().Get<TrapComponent>(made).ownerID, 5u);
    EXPECT_EQ(Entities().Get<InfluenceTag>(made).team, 2);
    EXPECT_EQ(Entities().Get<LocalToWorld>(ByUniqueID(102)).Position(), CellCenter(2));

    TrapManager::RemoveTrap(0);
    EXPECT_EQ(TrapManager::TrapCount(), 5);
    // Taking 9 from 5 stops at 0.
    TrapManager::Decrease(9);
    EXPECT_EQ(TrapManager::TrapCount(), 0);

    const Entity bare = Entities().Create();
    // The radius comes from the parameters, as row 3 sets none, and a starting state of Hide adds
    // no state component.
    TrapManager::Born(Entities(), bare,
                      {.uniqueID = 5, .configID = 3, .state = TrapStateStep::Hide, .solveRadius = 4});
    EXPECT_EQ(Entities().Get<TrapComponent>(bare).solveRadius, 4.0f);
    EXPECT_FALSE(Entities().Has<TrapStateComponent>(bare));

    // The count is already 0 while the entities still stand, so Clear cannot go by the count.
    TrapManager::Clear();
    StepFrames(1, 0.1);
    EXPECT_FALSE(ByUniqueID(101) || ByUniqueID(102)) << "clearing destroys every trap at once";
}

} // namespace

} // namespace Orvane::Tests
