/*
 * Creates the play field's world on demand and tears it down in a fixed order. The world pointer
 * and the initialized flag are separate states: `GetWorld` makes a world whatever the flag says,
 * while `InitializedWorld` needs both and creates nothing. After `Exit` both are unset, and the
 * next `GetWorld` starts afresh.
 */
#include "kernel/world/ecs/EntityWorldManager.h"

#include "engine/base/Immortal.h"
#include "engine/ecs/DefaultWorld.h"
#include "engine/ecs/SystemGroup.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/render/DrawUtils.h"

namespace Orvane
{

using namespace Engine;

namespace
{

struct WorldState
{
    std::shared_ptr<World> world;
};

void InitWorld(WorldState& state)
{
    // Stored first, because systems ask for the world while they are being created.
    state.world = std::make_shared<World>(std::string(EntityWorldManager::mc_Name));
    DefaultWorld::CreateDeclaredSystems(*state.world);
    // Becomes the default world only when its declared systems have been created.
    DefaultWorld::Set(state.world);
}

void DestroySystemsOldestFirst(World& world)
{
    try
    {
        // The list is fetched again in each round, since destroying a system changes it.
        for (auto systems = world.Systems(); !systems.empty(); systems = world.Systems())
            world.DestroySystem(*systems.front());
    }
    catch (...)
    {
        // An exception ends the loop with systems possibly left, but `Exit` still goes on to
        // dispose of the world.
        LogManager::Info("EntityWorldManager world destroy system exception: " + DescribeCurrentException());
    }
}

} // namespace

bool EntityWorldManager::ms_Initialized = false;

void EntityWorldManager::Initialize()
{
    const World& world = GetWorld();
    // Set after the world is built, so `TryGetSystem` yields null while systems are being created.
    ms_Initialized = true;
    LogManager::Info("EntityWorldManager initialize: " + world.Name());
}

void EntityWorldManager::Exit()
{
    WorldState& state = Immortal<WorldState>();
    // Cleared first, so system lookups yield null during teardown. The world pointer is reset
    // last; otherwise a system calling `GetWorld` while being destroyed would create a new world.
    ms_Initialized = false;

    std::size_t systemCount = 0;
    if (const std::shared_ptr<World> world = state.world)
    {
        DefaultWorld::Set(nullptr);
        // A world that was disposed before has nothing left to tear down, but is forgotten all the same.
        if (world->IsAlive())
        {
            systemCount = world->Systems().size();
            DestroySystemsOldestFirst(*world);
            world->Dispose();
        }
        state.world.reset();
    }
    LogManager::FormatInfo("EntityWorldManager exit: {0}", systemCount);
    DrawUtils::Clear();
}

World& EntityWorldManager::GetWorld()
{
    WorldState& state = Immortal<WorldState>();
    if (!state.world)
        InitWorld(state);
    return *state.world;
}

SystemGroup& EntityWorldManager::CSGroup()
{
    return GetWorld().GetOrCreateSystem<SimulationSystemGroup>();
}

World* EntityWorldManager::InitializedWorld()
{
    const WorldState& state = Immortal<WorldState>();
    return ms_Initialized ? state.world.get() : nullptr;
}

} // namespace Orvane
