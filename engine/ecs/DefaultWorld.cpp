/*
 * Ties one world to the main loop and to the scenes being loaded. The state registers its handlers
 * when it is first constructed, and each handler looks the world up again when it runs, so a lost
 * or disposed world is simply skipped. Loading a scene bakes it into entities remembered by scene
 * id, and unloading destroys them.
 */
#include "engine/ecs/DefaultWorld.h"

#include "engine/base/Console.h"
#include "engine/base/Immortal.h"
#include "engine/ecs/Baker.h"
#include "engine/ecs/DeclaredTypes.h"
#include "engine/ecs/SystemGroup.h"
#include "engine/ecs/World.h"
#include "engine/scene/FrameTime.h"
#include "engine/scene/MainLoop.h"
#include "engine/scene/Scene.h"

#include <map>

namespace Orvane::Engine
{

namespace
{

void WithWorld(void (*action)(World&))
{
    // The shared pointer lives until the action returns, so the world cannot be freed in the
    // middle of an update.
    if (const auto world = DefaultWorld::Get())
        action(*world);
}

struct DefaultWorldState
{
    std::weak_ptr<World> world;
    std::map<std::uint64_t, std::vector<Entity>> converted; ///< By the id of the scene.

    DefaultWorldState()
    {
        MainLoop::On(Phase::Initialization).Add([] {
            WithWorld([](World& current) { current.UpdateInitialization(FrameTime::Delta()); });
        });
        MainLoop::On(Phase::Simulation).Add([] {
            WithWorld([](World& current) { current.UpdateSimulation(); });
        });
        MainLoop::On(Phase::Presentation).Add([] {
            WithWorld([](World& current) { current.UpdatePresentation(); });
        });
        SceneManager::Loaded().Add([this](Ref<Scene> scene, SceneLoadMode) { Convert(scene); });
        SceneManager::Unloaded().Add([this](Ref<Scene> scene) { DestroyEntitiesOf(scene); });
    }

    void Convert(Ref<Scene> scene)
    {
        const auto current = DefaultWorld::Get();
        // The id is entered before baking, so a scene is converted once per world. Without a world
        // nothing is entered, which lets `Set` convert that scene later.
        if (current && scene && converted.try_emplace(scene.ID()).second)
            converted[scene.ID()] = BakerBase::Convert(*scene, current->Entities());
    }

    void DestroyEntitiesOf(Ref<Scene> scene)
    {
        // The entry leaves the map even when no world is left to destroy its entities in.
        const auto entry = converted.extract(scene.ID());
        if (const auto current = DefaultWorld::Get(); current && entry)
            current->Entities().Destroy(entry.mapped());
    }
};

System& GetOrCreateSystem(World& world, const Type& type)
{
    for (System* const system : world.Systems())
    {
        // Matches the exact run-time type, so a system of a derived class does not count as this
        // one.
        if (TypeRegistry::Find(typeid(*system)) == &type)
            return *system;
    }
    const auto* const home = type.FindAttribute<HomeGroupAttribute>();
    return world.CreateSystem([&] { return type.Create<System>().release(); },
                              home ? home->join : &JoinGroup<SimulationSystemGroup>);
}

} // namespace

std::shared_ptr<World> DefaultWorld::Get()
{
    auto world = Immortal<DefaultWorldState>().world.lock();
    return world && world->IsAlive() ? world : nullptr;
}

void DefaultWorld::Set(const std::shared_ptr<World>& world)
{
    DefaultWorldState& state = Immortal<DefaultWorldState>();
    if (state.world.lock() == world)
        return;

    // Must come before the loop, because `Convert` asks `Get` for the world to fill. The old
    // entries name entities of the previous world and would make `Convert` skip their scenes.
    state.world = world;
    state.converted.clear();
    for (const Ref<Scene>& scene : SceneManager::Scenes())
        state.Convert(scene);
}

void DefaultWorld::CreateDeclaredSystems(World& world)
{
    for (const Type* const type : CreatableSubclassesOf(TypeOf<System>()))
    {
        RunGuarded([&] { GetOrCreateSystem(world, *type); });
    }
}

} // namespace Orvane::Engine
