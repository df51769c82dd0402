#pragma once

#include <memory>

namespace Orvane::Engine
{

class World;

/// The world that the main loop updates, and into which scenes are converted (see `Baker`).
class DefaultWorld
{
public:
    /// Null if there is none, or if it has been disposed.
    static std::shared_ptr<World> Get();

    /// The caller stays the owner. Scenes that are loaded already are converted now and later ones as they
    /// load; a scene's entities are destroyed when it is unloaded.
    static void Set(const std::shared_ptr<World>& world);

    /// Creates each system that has an `ORVANE_TYPE` and a public default constructor, library by library and
    /// by full name. One whose class names no group is put into the simulation.
    static void CreateDeclaredSystems(World& world);
};

} // namespace Orvane::Engine
