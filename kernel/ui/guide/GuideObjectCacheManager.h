#pragma once

#include "engine/scene/SceneObject.h"

namespace Orvane
{

/// The overlays of the guide, one for each template address. The cache owns them until `Clear`.
class GuideObjectCacheManager
{
public:
    GuideObjectCacheManager() = delete;

    /// Forgets the overlays without destroying them.
    static void Initialize();
    static void Exit() { Clear(); }

    /// Hands `show` the overlay of `prefab`, which is made when there is none.
    static void Guide(const std::string& prefab, Engine::Action<Engine::Ref<Engine::SceneObject>> show);

    /// Destroys the overlays and ends the guide run; an empty cache does nothing.
    static void Clear();

    /// The cached overlay of `prefab`, or none.
    static Engine::Ref<Engine::SceneObject> Find(const std::string& prefab);
};

} // namespace Orvane
