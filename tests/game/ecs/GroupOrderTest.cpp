/*
 * Checks which systems the system groups hold, the order in which those are created and the order
 * in which they update. Two tables state what is expected: groupTables gives the exact creation
 * order, while groupMarks gives only the constraints on the update order. The fixture fills a
 * world with modes and groups, the helpers read the system names back from it, and FirstDifference
 * and MarkFaults turn a mismatch into readable text. Tests that need no world check MarkFaults
 * itself, the naming of classes, and how registered runs of members are laid out in a group.
 */
#include "engine/ecs/SystemGroup.h"
#include "engine/ecs/World.h"
#include "game/draw/systems/LayerAutoYZSystem.h"
#include "game/ground/GameGroups.h"
#include "kernel/world/ecs/GroupRuns.h"
#include "kernel/world/ecs/OtherSystemGroup.h"
#include "tests/game/ecs/GameWorldTest.h"
#include "tests/support/ConsoleCapture.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using Names = std::vector<std::string>;

/// The members of a group in the order of their creation, and in the order of their updates.
struct Order
{
    // Follows the world's own list of systems, narrowed to one group.
    Names created;
    // Follows the member list of the group, which is the order that the marks are held against.
    Names updated;
};

// Reads both orders of a group known by its type. The group must exist in the world, because
// FindSystem gives null for a system that was not made and the member loop dereferences the
// result. Names must begin with "Orvane.", whose seven characters are cut off without a look:
// Orvane.HitSystem becomes HitSystem, and an engine system keeps the rest, as in
// Engine.TransformSystemGroup.
template <class Group>
Order OrderOf(const World& world)
{
    const SystemGroup* const group = world.FindSystem<Group>();
    Order order;
    // The list covers the systems of the whole world, so the members are picked out by the group
    // they belong to, and the order among them is kept.
    for (const System* system : world.Systems())
    {
        if (system->Group() == group)
            order.created.push_back(system->Name().substr(std::string("Orvane.").size()));
    }
    for (const System* system : group->Members())
        order.updated.push_back(system->Name().substr(std::string("Orvane.").size()));
    return order;
}

/// Empty when the lists are equal, else where they first differ.
std::string FirstDifference(const Names& expected, const Names& found)
{
    // Goes on to the end of the longer list, so that a missing tail and a surplus one both show.
    // With A and B expected and only A found, the second round compares B with "nothing" and
    // returns "at 2 B is expected, but nothing stands there"; positions are counted from 1.
    for (std::size_t at = 0; at < std::max(expected.size(), found.size()); ++at)
    {
        const std::string want = at < expected.size() ? expected[at] : "nothing";
        const std::string have = at < found.size() ? found[at] : "nothing";
        if (want != have)
            return fmt::format("at {} {} is expected, but {} stands there", at + 1, want, have);
    }
    return {};
}

// The values index the array of root groups in the first test, so both must keep the same order:
// Simulation is 0 and Presentation is 1.
enum Root
{
    Simulation,
    Presentation,
};

// What the full world must show for one group. The creation order has to match exactly, so a
// system that joins a group must be entered here at its own place. An empty list demands a group
// without members.
struct GroupTable
{
    std::string group;
    Root root;
    // Serves twice: as it stands for the creation order, and sorted for the set of members that
    // update.
    Names created;
};

// The member lists of the groups and the root groups that hold them: Core, Battle, the automatic and the
// manual groups.
const GroupTable groupTables[] = {
    {"FirstSystemGroup",
     Simulation,
     {"StaticManageSystem",       "StaticParamSystem",       "IdentifySystem",
      "EntityCommonSystem",       "EntityAddCleanupSystem",  "AudioSystem",
      "TargetManageSystem",       "TargetVerifySystem",      "MinimapAddSystem",
      "GridInitializeSystem",     "GridResetSystem",         "GridSystem",
      "GridAddCleanupSystem",     "AttributeSystem",         "EffectPoolSystem",
      "EffectSimpleBorrowSystem", "EffectSkillBorrowSystem", "BulletBorrowSystem",
      "HitEffectSystem",          "SyncObjAddCleanupSystem", "SceneBlockAddCleanupSystem",
      "InputManageSystem",        "InputCollectSystem",      "MouseClickSystem",
      "MousePickSystem",          "HealthManageSystem",      "InfluenceManageSystem",
      "BuildingManageSystem",     "ItemManageSystem"}},
    {"CommonLogicGroup",
     Simulation,
     {"PlayerSystem",
      "EntityLiveSystem",
      "EffectDistanceSystem",
      "MinimapSystem",
      "HealthServerSystem",
      "HealthDeclineSystem",
      "RandomDestinationSystem",
      "TargetRangeFindSystem",
      "TargetFindSystem",
      "GridFindSystem",
      "GridObstacleSystem",
      "GridOccupationSystem",
      "GridUnoccupationSystem",
      "PathSystem",
      "PathFindSystem",
      "PathRandomSystem",
      "HitSystem",
      "HittedSystem",
      "HitTimeSystem",
      "HitSendSystem",
      "SpeedRangeSystem",
      "SpeedAdjustSystem",
      "SpeedBufferSystem",
      "SpeedSystem",
      "SustainedSystem",
      "DamageBufferSystem",
      "DamageCalculateSystem",
      "DamageSystem",
      "BulletUnitResetSystem",
      "BulletUnitAdjustSystem",
      "BulletUnitDispatchSystem",
      "BulletUnitSyncSystem",
      "BulletAutoUnitSystem",
      "BulletAutoUnitSyncSystem",
      "InfluenceSystem",
      "UIEntitySystem",
      "UIRemoveSystem",
      "UIUpdateSystem",
      "BuildingSystem",
      "BuildingOwnerSystem",
      "BuildingEventSystem",
      "BuildingTargetSystem",
      "TrapSystem",
      "TrapEventSystem",
      "TrapTargetStatusSystem",
      "FlagSystem",
      "FlagEventSystem",
      "FlagStateSystem",
      "FlickerHitSystem",
      "ItemFlickerSystem",
      "MineFindSystem",
      "MineAdjustSystem",
      "MinecartAdjustSystem",
      "ProduceBehaviorSystem"}},
    {"SyncShaderGroup", Simulation, {"AnimStateAutoSwitchSystem", "AnimBufferSystem", "DrawColorSystem"}},
    {"PreTransformGroup",
     Simulation,
     {"TransformResetSystem",   "TransformAgentSystem",     "TransformSyncSystem",   "SyncEntitySystem",
      "HealthSystem",           "HealthBarSystem",          "HealthZeroSystem",      "HealthShiftSystem",
      "BulletUnitSystem",       "PathMoveSystem",           "MoveForwardSystem",     "MoveDirectionSystem",
      "Move2DDirectionSystem",  "Move2DTurnSystem",         "MoveTurnSystem",        "MoveSwingSystem",
      "MoveArcSystem",          "MovePathSystem",           "MoveTargetSystem",      "KnockbackSystem",
      "DirectionalSteerSystem", "DirectionForceFlipSystem", "DirectionOriginSystem", "FlickerSystem",
      "OscillationSystem",      "OscillationResetSystem",   "BuildingDragSystem"}},
    {"AISystemGroup", Simulation, {"StateCommandSystem", "GadaboutStateSystem", "MinecartSystem"}},
    {"PostTransformGroup",
     Simulation,
     {"TransformCheckSystem", "SyncObjectSystem", "TargetToDirectionSystem", "Die2DSystem", "DieEffectSystem",
      "DeadInformSystem", "CameraFollowSystem"}},
    {"LastSystemGroup",
     Simulation,
     {"CollisionCommonSystem",
      "EntitySendSystem",
      "TransformSendSystem",
      "HealthSendSystem",
      "BulletBounceCollisionSystem",
      "BulletUnitSendSystem",
      "SpeedBufferClearSystem",
      "CollisionBufferClearSystem",
      "DamageBufferClearSystem",
      "ItemRemoveSystem",
      "BuildingRemoveSystem",
      "BuildingSendSystem",
      "TrapRemoveSystem",
      "TrapSendSystem",
      "FlagRemoveSystem",
      "MineRemoveSystem",
      "MinecartRemoveSystem",
      "GadaboutRemoveSystem",
      "StateControlSystem",
      "EffectCollisionSystem",
      "EntityRemoveSystem"}},
    {"LateSystemGroup", Presentation, {"SceneClearAllSystem", "SceneRefreshSystem", "EntityReleaseSystem"}},
    {"CleanupSystemGroup",
     Presentation,
     {"EntityDataCleanupSystem", "SyncObjCleanupSystem", "SceneBlockCleanupSystem",
      "GridOccupationCleanupSystem", "AttributeCleanupSystem", "UIEntityCleanupSystem",
      "MinimapRemoveSystem"}},
    {"DrawRenderGroup",
     Presentation,
     {"CameraMainSystem", "DrawCheckSystem", "DrawAnimSystem", "DrawHealthBarSystem", "DrawShadowSystem",
      "DrawInfluenceSystem", "DrawMeshSystem", "GridDrawSystem", "GridDrawOutlineSystem", "DrawItemSystem"}},
    {"DebugLogicGroup",
     Simulation,
     {"StatefulDebugSystem", "GridDebugSystem", "BuildingDebugSystem", "TrapDebugSystem", "FlagDebugSystem"}},
    {"ToolGroup", Simulation, {"ToolSystem", "ToolDragSystem", "ToolUISystem"}},
    {"LobbySystemGroup", Simulation, {}},
    {"BoidSystemGroup", Simulation, {}},
    {"StatsSystemGroup", Simulation, {}},
    {"OtherSystemGroup", Simulation, {}},
};

// Asks only that one system updates somewhere ahead of the other; other members may stand between
// them.
struct Pair
{
    std::string before;
    std::string after;
};

/// What the frame fixes about the order in which one group updates its members: those marked first update
/// before every unmarked member, those marked last after every one, and each pair in its order. Members
/// beside the bands (the engine's own in the root groups) are held to nothing. Where no mark and no pair
/// orders two members, either order is right.
struct GroupMarks
{
    // Resolved by GroupNamed, which puts the prefix back, so it is written without "Orvane." or
    // "Orvane.Engine.".
    std::string group;
    // Several members may be marked first. The mark sets none of them ahead of another; that takes
    // a pair, as for CameraMainSystem and DrawCheckSystem.
    Names first;
    Names last;
    std::vector<Pair> pairs;
    // Engine names keep their "Engine." part here, since only "Orvane." is cut from the names they
    // are compared with.
    Names beside;
};

// The marks of the members and of the systems that the game-logic module makes, and of the game's groups in
// the root groups.
const GroupMarks groupMarks[] = {
    {"FirstSystemGroup", {}, {}, {{"GridInitializeSystem", "GridResetSystem"}}, {}},
    {"CommonLogicGroup",
     {},
     {},
     {{"HitSystem", "DamageSystem"},
      {"SpeedAdjustSystem", "SpeedBufferSystem"},
      {"SpeedBufferSystem", "SpeedSystem"},
      {"DamageBufferSystem", "DamageCalculateSystem"},
      {"DamageCalculateSystem", "DamageSystem"},
      {"BulletUnitDispatchSystem", "BulletUnitSyncSystem"},
      {"BulletUnitDispatchSystem", "BulletAutoUnitSyncSystem"},
      {"UIEntitySystem", "UIUpdateSystem"},
      {"BuildingOwnerSystem", "BuildingEventSystem"},
      {"BuildingSystem", "BuildingEventSystem"},
      {"TrapSystem", "TrapEventSystem"},
      {"FlagSystem", "FlagEventSystem"},
      {"InspectionSystem", "QuadrantInspectionSystem"},
      {"InspectionSystem", "QuadrantMatchingSystem"},
      {"InspectionSystem", "TargetUniqueMatchingSystem"}},
     {}},
    {"SyncShaderGroup", {}, {}, {{"AnimStateAutoSwitchSystem", "AnimBufferSystem"}}, {}},
    {"PreTransformGroup",
     {},
     {"TransformResetSystem", "DirectionOriginSystem"},
     {{"TransformAgentSystem", "TransformSyncSystem"},
      {"HealthSystem", "HealthBarSystem"},
      {"HealthSystem", "HealthZeroSystem"}},
     {}},
    {"AISystemGroup", {"StateCommandSystem"}, {}, {}, {}},
    {"LastSystemGroup",
     {"TransformManageSystem"},
     {"EntityRemoveSystem"},
     {{"ItemRemoveSystem", "EntityRemoveSystem"},
      {"BuildingRemoveSystem", "EntityRemoveSystem"},
      {"TrapRemoveSystem", "EntityRemoveSystem"},
      {"FlagRemoveSystem", "EntityRemoveSystem"},
      {"MineRemoveSystem", "EntityRemoveSystem"},
      {"MinecartRemoveSystem", "EntityRemoveSystem"},
      {"GadaboutRemoveSystem", "EntityRemoveSystem"},
      {"EntityUniqueIDRemoveSystem", "EntityRemoveSystem"}},
     {}},
    {"LateSystemGroup", {"SceneClearAllSystem"}, {"EntityReleaseSystem"}, {}, {}},
    {"DrawRenderGroup",
     {"CameraMainSystem", "DrawCheckSystem", "DrawCheckCameraSystem"},
     {},
     {{"CameraMainSystem", "DrawCheckSystem"}, {"CameraMainSystem", "DrawCheckCameraSystem"}},
     {}},
    {"BoidSystemGroup", {}, {}, {{"BoidGroupSystem", "BoidAssistSystem"}}, {}},
    {"ToolGroup", {}, {}, {{"ToolSystem", "ToolUISystem"}}, {}},
    {"SimulationSystemGroup",
     {"FirstSystemGroup"},
     {"LastSystemGroup"},
     {{"LobbySystemGroup", "CommonLogicGroup"},
      {"CommonLogicGroup", "SyncShaderGroup"},
      {"BoidSystemGroup", "SyncShaderGroup"},
      {"DebugLogicGroup", "SyncShaderGroup"},
      {"SyncShaderGroup", "PreTransformGroup"},
      {"PreTransformGroup", "Engine.TransformSystemGroup"},
      {"PreTransformGroup", "AISystemGroup"},
      {"Engine.TransformSystemGroup", "PostTransformGroup"}},
     {"Engine.FixedStepSystemGroup", "Engine.World.PlaybackSystem<(Orvane.Engine.PlaybackPoint)0>",
      "Engine.World.PlaybackSystem<(Orvane.Engine.PlaybackPoint)1>"}},
    {"PresentationSystemGroup",
     {"LateSystemGroup"},
     {"DrawRenderGroup"},
     {{"LateSystemGroup", "CleanupSystemGroup"}},
     {"Engine.World.PlaybackSystem<(Orvane.Engine.PlaybackPoint)2>"}},
};

/// Where the update order breaks the marks, each fault a sentence.
Names MarkFaults(const GroupMarks& marks, const Names& updated)
{
    // Gives the size of the list for a name that is not in it, which compares as later than every
    // member. The comparisons below therefore ask has first.
    const auto at = [&](const std::string& name) {
        return std::ranges::find(updated, name) - updated.begin();
    };
    const auto has = [&](const Names& names, const std::string& name) {
        return std::ranges::find(names, name) != names.end();
    };
    Names faults;
    // Collects the names that the marks mention, to demand that each one updates. A name is
    // entered once for each mention, so a missing one is reported as often: EntityRemoveSystem
    // stands in the last mark and in eight pairs of LastSystemGroup and would give nine faults.
    Names named = marks.first;
    named.insert(named.end(), marks.last.begin(), marks.last.end());
    for (const Pair& pair : marks.pairs)
        named.insert(named.end(), {pair.before, pair.after});
    for (const std::string& name : named)
    {
        if (!has(updated, name))
            faults.push_back(fmt::format("{} does not update {}", marks.group, name));
    }
    for (const std::string& member : updated)
    {
        // Only unmarked members are measured against the two bands. Marked ones are left to the
        // pairs, and those beside the bands may stand anywhere, even before a member marked first.
        if (has(marks.first, member) || has(marks.last, member) || has(marks.beside, member))
            continue;
        for (const std::string& first : marks.first)
        {
            // Without the presence check an absent name would count as standing at the end, and
            // each unmarked member would add a fault to the one already reported for the missing
            // system. For a present one, each unmarked member ahead of it is a fault of its own.
            if (has(updated, first) && at(first) > at(member))
                faults.push_back(
                    fmt::format("{} updates {}, marked first, after {}", marks.group, first, member));
        }
        for (const std::string& last : marks.last)
        {
            // The mirror of the check above: each unmarked member that updates after one marked
            // last is a fault.
            if (has(updated, last) && at(last) < at(member))
                faults.push_back(
                    fmt::format("{} updates {}, marked last, before {}", marks.group, last, member));
        }
    }
    // Pairs also hold between two marked members, which the loop above passes over.
    for (const Pair& pair : marks.pairs)
    {
        // Both sides must be present, so that a missing system is reported as missing and not also
        // as out of order.
        if (has(updated, pair.before) && has(updated, pair.after) && at(pair.before) > at(pair.after))
            faults.push_back(
                fmt::format("{} updates {} after {}, not before", marks.group, pair.before, pair.after));
    }
    return faults;
}

/// The marks that concern only the systems that exist.
GroupMarks Among(GroupMarks marks, const Names& members)
{
    // Works on the copy that the caller passed in, so the shared table keeps all its marks.
    const auto absent = [&](const std::string& name) {
        return std::ranges::find(members, name) == members.end();
    };
    std::erase_if(marks.first, absent);
    std::erase_if(marks.last, absent);
    // A pair says nothing once either side is gone, so it is dropped whole. The names beside the
    // bands need no such step, because they are never demanded.
    std::erase_if(marks.pairs, [&](const Pair& pair) { return absent(pair.before) || absent(pair.after); });
    return marks;
}

/// The names of the members of a group in the order of their updates.
Names UpdatesOf(const SystemGroup& group)
{
    // The counterpart of OrderOf for a group that is found by name at run time, for which only the
    // update order is wanted.
    Names names;
    for (const System* system : group.Members())
        names.push_back(system->Name().substr(std::string("Orvane.").size()));
    return names;
}

// Takes a copy, so the list of the caller keeps its order. Two sorted lists are equal when they
// hold the same names equally often, which is the right test where the update order is partly
// free.
Names Sorted(Names names)
{
    std::ranges::sort(names);
    return names;
}

// Supplies the filled world and the lookup by name. The worlds are made in the test bodies and not
// on setup, as some tests need the manual groups and others only the two modes.
class GroupOrderTest : public GameWorldTest
{
protected:
    /// Every group with its members: the core and battle modes, and the manual groups filled.
    static World& FullWorld()
    {
        // Comes first, since it initialises the world that the other steps add to.
        World& world = CoreWorld();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
        // The modes leave these three groups to their own AddSystem, so they are filled one by
        // one. OtherSystemGroup has no members even then, as its empty list in groupTables
        // demands.
        world.GetOrCreateSystem<DebugLogicGroup>().AddSystem();
        world.GetOrCreateSystem<ToolGroup>().AddSystem();
        world.GetOrCreateSystem<OtherSystemGroup>().AddSystem();
        return world;
    }

    /// The group of that name: one of the game's, or a root group.
    static const SystemGroup* GroupNamed(const World& world, const std::string& name)
    {
        // Tries both prefixes, so that CommonLogicGroup and SimulationSystemGroup are found with
        // the same call. The result is null when no system has the name and also when the one that
        // has it is not a group; callers assert on it before they use it.
        for (const System* system : world.Systems())
        {
            if (system->Name() == "Orvane." + name || system->Name() == "Orvane.Engine." + name)
                return dynamic_cast<const SystemGroup*>(system);
        }
        return nullptr;
    }

    // Built before the test body runs, so it is in place when the world is made there. As a member
    // of the derived class it is destroyed before the base destructor exits the world.
    ConsoleCapture m_Console;
};

// Compares creation strictly and updating only as a set, because the update order is free wherever
// no mark fixes it; the next test checks the marks.
TEST_F(GroupOrderTest, EveryGroupCreatesItsMembersInTheOrderOfItsMemberListAndUpdatesThemAll)
{
    World& world = FullWorld();
    // Must be raised together with the table, so that a row cannot be dropped unnoticed.
    ASSERT_EQ(std::size(groupTables), 16u);
    // In the order of the Root values, which index it.
    const SystemGroup* const roots[] = {world.FindSystem<SimulationSystemGroup>(),
                                        world.FindSystem<PresentationSystemGroup>()};
    for (const GroupTable& table : groupTables)
    {
        const SystemGroup* const group = GroupNamed(world, table.group);
        ASSERT_NE(group, nullptr) << table.group;
        EXPECT_EQ(group->Group(), roots[table.root]) << table.group << " runs in another root group";
        // Gathered by hand because the group is known by its name here, while OrderOf needs its
        // type.
        Names created;
        for (const System* system : world.Systems())
        {
            if (system->Group() == group)
                created.push_back(system->Name().substr(std::string("Orvane.").size()));
        }
        EXPECT_EQ(FirstDifference(table.created, created), "") << table.group << " creates its members";
        EXPECT_EQ(Sorted(UpdatesOf(*group)), Sorted(table.created)) << table.group << " updates its members";
    }
    EXPECT_THAT(m_Console.Errors(), testing::IsEmpty());
}

// Holds the full marks against the world, with no filtering by Among, so that a system which the
// marks name but nobody made is a fault too.
TEST_F(GroupOrderTest, MembersTheModulesSystemsAndTheGroupsUpdateAsTheirMarksAndPairsAsk)
{
    World& world = FullWorld();
    // Marks also name systems that groupTables does not list, such as InspectionSystem,
    // TransformManageSystem and BoidGroupSystem. They must be made before the orders are read, or
    // MarkFaults would report them as missing.
    for (const ModuleSystem& system : GroupRuns::ModuleMade())
        system.create(world);
    for (const GroupMarks& marks : groupMarks)
    {
        const SystemGroup* const group = GroupNamed(world, marks.group);
        ASSERT_NE(group, nullptr) << marks.group;
        const Names updated = UpdatesOf(*group);
        EXPECT_THAT(MarkFaults(marks, updated), testing::IsEmpty()) << testing::PrintToString(updated);
    }
    EXPECT_THAT(m_Console.Errors(), testing::IsEmpty());
}

// The check itself, on orders that the marks allow and on orders that they do not.
TEST(GroupMarksTest, AnOrderIsRightWhereverTheMarksLeaveItOpenAndWrongWhereTheyDoNot)
{
    // F is marked first, L last, A must precede B, E is beside the bands, and C in the cases below
    // is unmarked. Each faulty order breaks exactly one rule: in F, A, L, B only B stands after L,
    // while the pair still holds.
    const GroupMarks marks{"G", {"F"}, {"L"}, {{"A", "B"}}, {"E"}};
    const struct
    {
        Names updated;
        std::size_t faults;
    } cases[] = {
        {{"F", "A", "C", "B", "L"}, 0},
        {{"F", "C", "A", "B", "L"}, 0},
        {{"E", "F", "A", "B", "C", "L", "E"}, 0}, // the engine's beside the bands, anywhere
        {{"A", "F", "B", "L"}, 1},                // first after an unmarked member
        {{"F", "A", "L", "B"}, 1},                // last before one
        {{"F", "B", "A", "L"}, 1},                // a pair the other way round
        {{"F", "A", "L"}, 1},                     // a member that the marks name is missing
    };
    // Only the number of faults is compared. The last case gives one and not two because the pair
    // check skips the absent B.
    for (const auto& [updated, faults] : cases)
        EXPECT_EQ(MarkFaults(marks, updated).size(), faults) << testing::PrintToString(updated);
}

// Guards the way back into a mode: members made a second time must line up as they did at first.
TEST_F(GroupOrderTest, RemovingAModeTakesItsMembersAwayInTheirOrderAndAddingBringsTheSameOrderBack)
{
    World& world = CoreWorld();
    SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    // A copy of the names, which stays valid when the systems behind it are removed.
    const Order before = OrderOf<CommonLogicGroup>(world);
    SystemGroupManager::RemoveSystem(SystemGroupManager::Classify::Battle);
    // The group itself outlives its members, which OrderOf relies on. The empty list also shows
    // that all members it had came from the battle mode.
    EXPECT_THAT(OrderOf<CommonLogicGroup>(world).created, testing::IsEmpty());
    SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    EXPECT_EQ(FirstDifference(before.created, OrderOf<CommonLogicGroup>(world).created), "");
    const Order after = OrderOf<CommonLogicGroup>(world);
    EXPECT_EQ(Sorted(after.updated), Sorted(before.updated));
    // Index 1 is the row of CommonLogicGroup, so that row must keep its place. The systems of the
    // module are not made here, and Among drops their pairs, such as the one of InspectionSystem
    // and QuadrantInspectionSystem, which would otherwise count as missing.
    EXPECT_THAT(MarkFaults(Among(groupMarks[1], after.updated), after.updated), testing::IsEmpty());
}

// Removal covers a system that adding the mode does not make, so one that came from elsewhere does
// not outlast the mode.
TEST_F(GroupOrderTest, ARemoveOnlyMemberIsTakenAwayWithItsModeButNeverMade)
{
    World& world = CoreWorld();
    SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    EXPECT_EQ(world.FindSystem<LayerAutoYZSystem>(), nullptr);
    // Made by hand, so that the removal has something to take away.
    world.GetOrCreateSystem<LayerAutoYZSystem>();
    SystemGroupManager::RemoveSystem(SystemGroupManager::Classify::Battle);
    EXPECT_EQ(world.FindSystem<LayerAutoYZSystem>(), nullptr);
    SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    EXPECT_EQ(world.FindSystem<LayerAutoYZSystem>(), nullptr);
}

// Must stay without a definition. The language does not allow typeid on an incomplete class, so a
// ClassName that came to rely on it would no longer compile here.
class DeclaredOnlySystem;

// The same for a template: without a definition, Wrapped<int> can be named but not instantiated.
template <class T>
class Wrapped;

// Fixes the format: dots between the namespaces, the unnamed one in parentheses, and template
// arguments in angle brackets. The other tests depend on the leading "Orvane.", which they cut off
// or put in front.
TEST(GroupRunsTest, NamesAClassAsTheEngineDoesAlsoWhileItIsOnlyDeclared)
{
    EXPECT_EQ(ClassName<DeclaredOnlySystem>(), "Orvane.Tests.(anonymous namespace).DeclaredOnlySystem");
    EXPECT_EQ(ClassName<CommonLogicGroup>(), "Orvane.CommonLogicGroup");
    EXPECT_EQ(ClassName<Wrapped<int>>(), "Orvane.Tests.(anonymous namespace).Wrapped<int>");
}

/// The names of the members that the runs registered for `group` lay out.
Names LaidOut(std::string_view group)
{
    // Asks for the layout afresh on each call, which the last test uses to see whether the faults
    // are logged again.
    Names names;
    for (const GroupMember& member : GroupRuns::Members(group))
        names.push_back(member.name);
    return names;
}

// Registers one run, with only the names of its members filled in. An empty anchor puts the run at
// the start of the group, and any other is the member it follows. Nothing here takes a run away
// again, so each test uses a group name of its own.
void RegisterRun(std::string group, std::string anchor, const Names& members)
{
    GroupRunEntry run{std::move(group), std::move(anchor), {}};
    for (const std::string& name : members)
        run.members.push_back({name});
    GroupRuns::Register(std::move(run));
}

// Runs without an anchor are sorted by their first members, so A, B comes before F. D and E both
// follow A, are sorted the same way and go in directly behind it, which splits the run A, B. C
// follows B, and the result is A, D, E, B, C, F.
TEST(GroupRunsTest, RunsFollowTheirAnchorsAndRunsAtOnePlaceTheNamesOfTheirFirstMembers)
{
    ConsoleCapture console;
    // Registered in an order that is not the result.
    RegisterRun("Layout", "B", {"C"});
    RegisterRun("Layout", "", {"F"});
    RegisterRun("Layout", "A", {"E"});
    RegisterRun("Layout", "", {"A", "B"});
    RegisterRun("Layout", "A", {"D"});
    EXPECT_THAT(LaidOut("Layout"), testing::ElementsAre("A", "D", "E", "B", "C", "F"));
    EXPECT_THAT(console.Errors(), testing::IsEmpty());
}

// A circle is broken at the run whose first member's name comes first; the other then follows it.
TEST(GroupRunsTest, AMissingAnchorACircleAndATwiceRegisteredSystemAreLoggedAndKeepEveryMemberOnce)
{
    // Started before the runs are registered, so that it would catch an error logged at either
    // stage.
    ConsoleCapture console;
    RegisterRun("Faults", "", {"A"});
    RegisterRun("Faults", "Missing", {"M"});
    RegisterRun("Faults", "Y", {"X"});
    RegisterRun("Faults", "X", {"Y"});
    // Repeats A, which stands already. Only the repeat is dropped, and B keeps its place behind A.
    RegisterRun("Faults", "A", {"A", "B"});
    // M loses its anchor but is still laid out, behind A and B. X and Y anchor on each other, so
    // the circle is cut at X and Y follows it.
    EXPECT_THAT(LaidOut("Faults"), testing::ElementsAre("A", "B", "M", "X", "Y"));
    EXPECT_THAT(console.Errors(), testing::UnorderedElementsAre(
                                      testing::HasSubstr("M in Faults stands after Missing, which is not"),
                                      testing::HasSubstr("X in Faults stands after Y, whose own run"),
                                      testing::HasSubstr("A is registered twice for Faults")));
    // The layout is found once for each set of runs, so its faults are logged once.
    LaidOut("Faults");
    // Still three after the second call; a layout worked out anew would have logged its faults
    // again and made six.
    EXPECT_EQ(console.Errors().size(), 3u);
}

} // namespace
} // namespace Orvane::Tests
