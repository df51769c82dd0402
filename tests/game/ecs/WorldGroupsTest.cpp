/*
 * Takes the game world through its life, from first access over adding and removing modes to its
 * exit, and checks which systems exist and in which order the groups run. Tracer systems write the
 * names of their groups into one shared list, so after a frame that list is the group order. Mover
 * and Reader sit on either side of the transform group to show that a position written early
 * reaches the world matrix in the same frame. The identity counters show whether their system is
 * present, as they give 0 without it.
 */
#include "engine/ecs/SystemGroup.h"
#include "engine/ecs/Transforms.h"
#include "engine/ecs/World.h"
#include "game/core/identity/IdentifyManager.h"
#include "game/core/identity/IdentifySystem.h"
#include "game/core/lifecycle/StaticManageSystem.h"
#include "game/ground/GameGroups.h"
#include "game/ground/input/InputComponents.h"
#include "game/influence/InfluenceUtils.h"
#include "kernel/world/ecs/OtherSystemGroup.h"
#include "tests/game/ecs/GameWorldTest.h"

#include <limits>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;

// Shared by all Tracer types and not tied to a world, so it is cleared before the frame that is
// measured.
std::vector<std::string> trace;

// Owner only makes each instance a system type of its own, so that one can be added to every
// group. The name that is traced comes from the group the system really sits in.
template <class Owner>
struct Tracer final : System
{
    void OnUpdate() override { trace.push_back(Group()->Name()); }
};

/// Writes a position before the world matrices are computed.
struct Mover final : System
{
    void OnUpdate() override
    {
        m_Query.ForEach([](LocalTransform& transform) { transform.position = {3.0f, 4.0f, 5.0f}; });
    }

    Query<LocalTransform> m_Query{*this};
};

/// Reads the world matrices after they were computed.
struct Reader final : System
{
    void OnUpdate() override
    {
        // With several matching entities, the position of the last one visited is kept.
        m_Query.ForEach([this](const LocalToWorld& world) { seen = world.Position(); });
    }

    Vector3 seen{0.0f};
    Query<LocalToWorld> m_Query{*this};
};

using GameGroups = std::tuple<FirstSystemGroup*, LobbySystemGroup*, CommonLogicGroup*, BoidSystemGroup*,
                              DebugLogicGroup*, SyncShaderGroup*, PreTransformGroup*, AISystemGroup*,
                              PostTransformGroup*, OtherSystemGroup*, ToolGroup*, StatsSystemGroup*,
                              LastSystemGroup*, LateSystemGroup*, CleanupSystemGroup*, DrawRenderGroup*>;

// GameGroups lists pointers so that a value of it can be made from null pointers without
// constructing a group. Only the types are used, and this strips the pointer from them.
template <class Pointer>
using Pointee = std::remove_pointer_t<Pointer>;

class WorldGroupsTest : public GameWorldTest
{
};

TEST_F(WorldGroupsTest, FirstAccessMakesTheGameGroupsButCountersWaitForTheCoreSystems)
{
    const World& world = EntityWorldManager::GetWorld();
    EXPECT_EQ(world.Name(), "OrvaneWorld");
    // The fold adds 1 for each listed group that the world holds, so 16 means that none is absent.
    const int found = std::apply(
        [&](auto... group) { return (0 + ... + (world.FindSystem<Pointee<decltype(group)>>() ? 1 : 0)); },
        GameGroups());
    EXPECT_EQ(found, 16);
    EXPECT_FALSE(EntityWorldManager::Initialized());
    // A call without the counter system gives 0 and uses up no id: the first id after CoreWorld()
    // is still 1.
    EXPECT_EQ(IdentifyManager::GenerateIntID(), 0);
    EXPECT_EQ(world.FindSystem<IdentifySystem>(), nullptr);

    CoreWorld();
    EXPECT_EQ(IdentifyManager::GenerateIntID(), 1);
    EXPECT_EQ(IdentifyManager::GenerateIntID(), 2);
    // Despite its name, GetIntNext gives the id handed out last, 2, and not the one to come.
    EXPECT_EQ(IdentifyManager::GetIntNext(), 2);
    EXPECT_EQ(Entities().CountWith(ComponentType::Of<MouseStateComponent>()), 1);
}

TEST_F(WorldGroupsTest, CountersMoveOnSeparatelyAndWrapAtTheirEnds)
{
    CoreWorld();
    // The value that is set counts as already used, so the next id is 101. The signed counter
    // stays at 0.
    IdentifyManager::SetUIntNext(100);
    EXPECT_EQ(IdentifyManager::GenerateUIntID(), 101u);
    EXPECT_EQ(IdentifyManager::GetIntNext(), 0);

    // One step past the largest value wraps: the signed counter goes to its minimum and the
    // unsigned one to 0.
    IdentifyManager::SetIntNext(std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(IdentifyManager::GenerateIntID(), std::numeric_limits<std::int32_t>::min());
    IdentifyManager::SetUIntNext(std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(IdentifyManager::GenerateUIntID(), 0u);

    IdentifyManager::Reset();
    EXPECT_EQ(IdentifyManager::GenerateIntID(), 1);
    EXPECT_EQ(IdentifyManager::GenerateUIntID(), 1u);

    EntityWorldManager::Exit();
    // Once the world is gone, setting a counter has no effect to rely on, and generating gives 0
    // again.
    IdentifyManager::SetIntNext(7);
    EXPECT_EQ(IdentifyManager::GenerateUIntID(), 0u);
}

TEST_F(WorldGroupsTest, CreatingTheStaticEntityAgainMakesNoSecond)
{
    World& world = CoreWorld();
    SystemGroupManager::AddSystem(SystemGroupManager::Classify::Core);
    world.DestroySystem(*world.FindSystem<StaticManageSystem>());
    world.GetOrCreateSystem<StaticManageSystem>();
    // An exact count catches a duplicate made by the second creation as well as a lost entity.
    EXPECT_EQ(Entities().CountWith(ComponentType::Of<StaticParamComponent>()), 1);
}

TEST_F(WorldGroupsTest, GroupsRunInTheirFrameOrderAroundTheTransforms)
{
    World& world = CoreWorld();
    SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    // Adds one tracer to each of the 16 groups; the transform group, which is not in the list,
    // gets its own below.
    std::apply(
        [&](auto... group) {
            (world.AddSystem<Tracer<Pointee<decltype(group)>>, Pointee<decltype(group)>>(), ...);
        },
        GameGroups());
    world.AddSystem<Tracer<TransformSystemGroup>, TransformSystemGroup>();
    world.AddSystem<Mover, PreTransformGroup>();
    const Reader& reader = world.AddSystem<Reader, PostTransformGroup>();
    Entities().Create(LocalTransform{}, LocalToWorld{});
    world.GetOrCreateSystem<ToolGroup>().AddSystem();
    trace.clear();

    Frame();
    // These six groups are left out of the comparison, so their place in the frame is not checked
    // here. Of the 17 traced groups, 11 remain.
    std::erase_if(trace, [](const std::string& name) {
        return name == "Orvane.BoidSystemGroup" || name == "Orvane.DebugLogicGroup" ||
               name == "Orvane.AISystemGroup" || name == "Orvane.OtherSystemGroup" ||
               name == "Orvane.ToolGroup" || name == "Orvane.StatsSystemGroup";
    });
    EXPECT_THAT(trace,
                ElementsAre("Orvane.FirstSystemGroup", "Orvane.LobbySystemGroup", "Orvane.CommonLogicGroup",
                            "Orvane.SyncShaderGroup", "Orvane.PreTransformGroup",
                            "Orvane.Engine.TransformSystemGroup", "Orvane.PostTransformGroup",
                            "Orvane.LastSystemGroup", "Orvane.LateSystemGroup", "Orvane.CleanupSystemGroup",
                            "Orvane.DrawRenderGroup"));
    // Holds only if the matrices are computed after Mover and before Reader within the one frame.
    EXPECT_EQ(reader.seen, Vector3(3.0f, 4.0f, 5.0f));
}

TEST_F(WorldGroupsTest, RemovingAModeDestroysItsMembersAndAddingMakesThemAfresh)
{
    World& world = CoreWorld();
    // Uses up id 1, so that the 2 expected at the end proves that the count outlives the destroyed
    // system. The call made while the system is absent gives 0 and does not advance it.
    IdentifyManager::GenerateIntID();
    SystemGroupManager::RemoveSystem(SystemGroupManager::Classify::Core);
    EXPECT_EQ(world.FindSystem<IdentifySystem>(), nullptr);
    EXPECT_EQ(IdentifyManager::GenerateIntID(), 0);

    SystemGroupManager::AddSystem(SystemGroupManager::Classify::Core);
    EXPECT_EQ(world.FindSystem<IdentifySystem>()->Group(), world.FindSystem<FirstSystemGroup>());
    EXPECT_EQ(IdentifyManager::GenerateIntID(), 2);
}

TEST_F(WorldGroupsTest, WorldsAreMadeAndClearedAgainAndAgain)
{
    // Repeats the whole cycle, so that anything one round leaves behind shows in a later one, in
    // the counter or as a console error.
    for (int round = 0; round < 100; ++round)
    {
        CoreWorld();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
        Entities().Create(LocalTransform{}, LocalToWorld{}, InfluenceTag{1}, UniqueIDComponent{5});
        InfluenceUtils::ChangeInfluence(5, 2);
        Frame();
        EntityWorldManager::Exit();
        SystemGroupManager::Exit();
        EXPECT_EQ(IdentifyManager::GenerateIntID(), 0);
    }
    EXPECT_THAT(m_Console.Errors(), testing::IsEmpty());
}

} // namespace
} // namespace Orvane::Tests
