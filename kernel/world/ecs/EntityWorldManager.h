#pragma once

#include "engine/ecs/World.h"

namespace Orvane
{

/// Owns the one world of the play field. Main thread only.
///
/// The world is made on first use, also after `Exit`, with every system that has an `ORVANE_TYPE`, and runs
/// in the main loop. `Initialized` is another matter: the game-logic module sets it, and systems can be
/// reached and removed only while it is set.
class EntityWorldManager
{
public:
    static constexpr std::string_view mc_Name = "OrvaneWorld";

    static void Initialize();
    static void Exit();
    /// Inline, since kept systems ask on every use.
    static bool Initialized() { return ms_Initialized; }

    static Engine::World& GetWorld();
    static Engine::EntityManager& GetEntityManager() { return GetWorld().Entities(); }

    /// The simulation root group.
    static Engine::SystemGroup& CSGroup();

    static Engine::Entity CreateEntity() { return GetEntityManager().Create(); }

    /// Null while not initialised, and for a system that does not exist. Not to be kept beyond the frame.
    template <std::derived_from<Engine::System> T>
    static T* TryGetSystem()
    {
        const Engine::World* const world = InitializedWorld();
        return world ? world->FindSystem<T>() : nullptr;
    }

    template <std::derived_from<Engine::System> T>
    static T* TryGetSystemManaged()
    {
        return TryGetSystem<T>();
    }

    /// Read-only for a `const T`. It is valid until `Exit`.
    template <class T>
    static Engine::Lookup<T> GetComponentLookup()
    {
        return GetEntityManager();
    }

private:
    static Engine::World* InitializedWorld();

    static bool ms_Initialized;
};

} // namespace Orvane
