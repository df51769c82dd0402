#include "engine/ecs/SystemGroup.h"
#include "engine/ecs/World.h"
#include "game/draw/systems/LayerAutoYZSystem.h"
#include "game/ground/GameGroups.h"
#include "kernel/world/ecs/GroupRuns.h"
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
    Names created;
    Names updated;
};

template <class Group>
Order OrderOf(const World& world)
{
    const SystemGroup* const group = world.FindSystem<Group>();
    Order order;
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
    for (std::size_t at = 0; at < std::max(expected.size(), found.size()); ++at)
    {
        const std::string want = at < expected.size() ? expected[at] : "nothing";
        const std::string have = at < found.size() ? found[at] : "nothing";
        if (want != have)
            return fmt::format("at {} {} is expected, but {} stands there", at + 1, want, have);
    }
    return {};
}

struct GroupTable
{
    std::string group;
    Names created;
    /// Where the marks move members away from their order of creation; else the same.
    Names updated;
};

// The member lists of the groups, with their marks: Core, Battle, the automatic and the manual groups.
const GroupTable groupTables[] = {
    {"FirstSystemGroup",
     {"StaticManageSystem",       "StaticParamSystem",       "IdentifySystem",
      "EntityCommonSystem",       "EntityAddCleanupSystem",  "AudioSystem",
      "TargetManageSystem",       "TargetVerifySystem",      "MinimapAddSystem",
      "GridInitializeSystem",     "GridResetSystem",         "GridSystem",
      "GridAddCleanupSystem",     "AttributeSystem",         "EffectPoolSystem",
      "EffectSimpleBorrowSystem", "EffectSkillBorrowSystem", "BulletBorrowSystem",
      "HitEffectSystem",          "SyncObjAddCleanupSystem", "SceneBlockAddCleanupSystem",
      "InputManageSystem",        "InputCollectSystem",      "MouseClickSystem",
      "MousePickSystem",          "HealthManageSystem",      "InfluenceManageSystem",
      "BuildingManageSystem",     "ItemManageSystem"},
     {}},
    {"CommonLogicGroup",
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
      "ProduceBehaviorSystem"},
     {}},
    {"SyncShaderGroup", {"AnimStateAutoSwitchSystem", "AnimBufferSystem", "DrawColorSystem"}, {}},
    {"PreTransformGroup",
     {"TransformResetSystem",   "TransformAgentSystem",     "TransformSyncSystem",   "SyncEntitySystem",
      "HealthSystem",           "HealthBarSystem",          "HealthZeroSystem",      "HealthShiftSystem",
      "BulletUnitSystem",       "PathMoveSystem",           "MoveForwardSystem",     "MoveDirectionSystem",
      "Move2DDirectionSystem",  "Move2DTurnSystem",         "MoveTurnSystem",        "MoveSwingSystem",
      "MoveArcSystem",          "MovePathSystem",           "MoveTargetSystem",      "KnockbackSystem",
      "DirectionalSteerSystem", "DirectionForceFlipSystem", "DirectionOriginSystem", "FlickerSystem",
      "OscillationSystem",      "OscillationResetSystem",   "BuildingDragSystem"},
     // TransformResetSystem and DirectionOriginSystem are marked last.
     {"TransformAgentSystem",     "TransformSyncSystem",  "SyncEntitySystem",     "HealthSystem",
      "HealthBarSystem",          "HealthZeroSystem",     "HealthShiftSystem",    "BulletUnitSystem",
      "PathMoveSystem",           "MoveForwardSystem",    "MoveDirectionSystem",  "Move2DDirectionSystem",
      "Move2DTurnSystem",         "MoveTurnSystem",       "MoveSwingSystem",      "MoveArcSystem",
      "MovePathSystem",           "MoveTargetSystem",     "KnockbackSystem",      "DirectionalSteerSystem",
      "DirectionForceFlipSystem", "FlickerSystem",        "OscillationSystem",    "OscillationResetSystem",
      "BuildingDragSystem",       "TransformResetSystem", "DirectionOriginSystem"}},
    {"AISystemGroup", {"StateCommandSystem", "GadaboutStateSystem", "MinecartSystem"}, {}},
    {"PostTransformGroup",
     {"TransformCheckSystem", "SyncObjectSystem", "TargetToDirectionSystem", "Die2DSystem", "DieEffectSystem",
      "DeadInformSystem", "CameraFollowSystem"},
     {}},
    {"LastSystemGroup",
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
      "EntityRemoveSystem"},
     {}},
    {"LateSystemGroup", {"SceneClearAllSystem", "SceneRefreshSystem", "EntityReleaseSystem"}, {}},
    {"CleanupSystemGroup",
     {"EntityDataCleanupSystem", "SyncObjCleanupSystem", "SceneBlockCleanupSystem",
      "GridOccupationCleanupSystem", "AttributeCleanupSystem", "UIEntityCleanupSystem",
      "MinimapRemoveSystem"},
     {}},
    {"DrawRenderGroup",
     {"CameraMainSystem", "DrawCheckSystem", "DrawAnimSystem", "DrawHealthBarSystem", "DrawShadowSystem",
      "DrawInfluenceSystem", "DrawMeshSystem", "GridDrawSystem", "GridDrawOutlineSystem", "DrawItemSystem"},
     {}},
    {"DebugLogicGroup",
     {"StatefulDebugSystem", "GridDebugSystem", "BuildingDebugSystem", "TrapDebugSystem", "FlagDebugSystem"},
     {}},
    {"ToolGroup", {"ToolSystem", "ToolDragSystem", "ToolUISystem"}, {}},
    {"LobbySystemGroup", {}, {}},
    {"BoidSystemGroup", {}, {}},
    {"StatsSystemGroup", {}, {}},
};

class GroupOrderTest : public GameWorldTest
{
protected:
    ConsoleCapture m_Console;
};

TEST_F(GroupOrderTest, EveryGroupCreatesAndUpdatesItsMembersInTheOrderOfItsMemberList)
{
    World& world = CoreWorld();
    SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    world.GetOrCreateSystem<DebugLogicGroup>().AddSystem();
    world.GetOrCreateSystem<ToolGroup>().AddSystem();

    const std::map<std::string, Order> found = {
        {"FirstSystemGroup", OrderOf<FirstSystemGroup>(world)},
        {"CommonLogicGroup", OrderOf<CommonLogicGroup>(world)},
        {"SyncShaderGroup", OrderOf<SyncShaderGroup>(world)},
        {"PreTransformGroup", OrderOf<PreTransformGroup>(world)},
        {"AISystemGroup", OrderOf<AISystemGroup>(world)},
        {"PostTransformGroup", OrderOf<PostTransformGroup>(world)},
        {"LastSystemGroup", OrderOf<LastSystemGroup>(world)},
        {"LateSystemGroup", OrderOf<LateSystemGroup>(world)},
        {"CleanupSystemGroup", OrderOf<CleanupSystemGroup>(world)},
        {"DrawRenderGroup", OrderOf<DrawRenderGroup>(world)},
        {"DebugLogicGroup", OrderOf<DebugLogicGroup>(world)},
        {"ToolGroup", OrderOf<ToolGroup>(world)},
        {"LobbySystemGroup", OrderOf<LobbySystemGroup>(world)},
        {"BoidSystemGroup", OrderOf<BoidSystemGroup>(world)},
        {"StatsSystemGroup", OrderOf<StatsSystemGroup>(world)},
    };
    ASSERT_EQ(found.size(), std::size(groupTables));
    for (const GroupTable& table : groupTables)
    {
        const Order& order = found.at(table.group);
        EXPECT_EQ(FirstDifference(table.created, order.created), "") << table.group << " creates its members";
        EXPECT_EQ(FirstDifference(table.updated.empty() ? table.created : table.updated, order.updated), "")
            << table.group << " updates its members";
    }
    EXPECT_THAT(m_Console.Errors(), testing::IsEmpty());
}

TEST_F(GroupOrderTest, RemovingAModeTakesItsMembersAwayInTheirOrderAndAddingBringsTheSameOrderBack)
{
    World& world = CoreWorld();
    SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    const Order before = OrderOf<CommonLogicGroup>(world);
    SystemGroupManager::RemoveSystem(SystemGroupManager::Classify::Battle);
    EXPECT_THAT(OrderOf<CommonLogicGroup>(world).created, testing::IsEmpty());
    SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    EXPECT_EQ(FirstDifference(before.created, OrderOf<CommonLogicGroup>(world).created), "");
    EXPECT_EQ(FirstDifference(before.updated, OrderOf<CommonLogicGroup>(world).updated), "");
}

TEST_F(GroupOrderTest, ARemoveOnlyMemberIsTakenAwayWithItsModeButNeverMade)
{
    World& world = CoreWorld();
    SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    EXPECT_EQ(world.FindSystem<LayerAutoYZSystem>(), nullptr);
    world.GetOrCreateSystem<LayerAutoYZSystem>();
    SystemGroupManager::RemoveSystem(SystemGroupManager::Classify::Battle);
    EXPECT_EQ(world.FindSystem<LayerAutoYZSystem>(), nullptr);
    SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    EXPECT_EQ(world.FindSystem<LayerAutoYZSystem>(), nullptr);
}

class DeclaredOnlySystem;

template <class T>
class Wrapped;

TEST(GroupRunsTest, NamesAClassAsTheEngineDoesAlsoWhileItIsOnlyDeclared)
{
    EXPECT_EQ(ClassName<DeclaredOnlySystem>(), "Orvane.Tests.(anonymous namespace).DeclaredOnlySystem");
    EXPECT_EQ(ClassName<CommonLogicGroup>(), "Orvane.CommonLogicGroup");
    EXPECT_EQ(ClassName<Wrapped<int>>(), "Orvane.Tests.(anonymous namespace).Wrapped<int>");
}

/// The names of the members that the runs registered for `group` lay out.
Names LaidOut(std::string_view group)
{
    Names names;
    for (const GroupMember& member : GroupRuns::Members(group))
        names.push_back(member.name);
    return names;
}

void RegisterRun(std::string group, std::string anchor, const Names& members)
{
    GroupRunEntry run{std::move(group), std::move(anchor), {}};
    for (const std::string& name : members)
        run.members.push_back({name});
    GroupRuns::Register(std::move(run));
}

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
    ConsoleCapture console;
    RegisterRun("Faults", "", {"A"});
    RegisterRun("Faults", "Missing", {"M"});
    RegisterRun("Faults", "Y", {"X"});
    RegisterRun("Faults", "X", {"Y"});
    RegisterRun("Faults", "A", {"A", "B"});
    EXPECT_THAT(LaidOut("Faults"), testing::ElementsAre("A", "B", "M", "X", "Y"));
    EXPECT_THAT(console.Errors(), testing::UnorderedElementsAre(
                                      testing::HasSubstr("M in Faults stands after Missing, which is not"),
                                      testing::HasSubstr("X in Faults stands after Y, whose own run"),
                                      testing::HasSubstr("A is registered twice for Faults")));
    // The layout is found once for each set of runs, so its faults are logged once.
    LaidOut("Faults");
    EXPECT_EQ(console.Errors().size(), 3u);
}

} // namespace
} // namespace Orvane::Tests
