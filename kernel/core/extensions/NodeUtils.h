#pragma once

#include "engine/scene/SceneObject.h"

namespace Orvane
{

/// Adds, finds and destroys the children of scene objects. A missing object or an empty name does nothing and
/// finds nothing.
class NodeUtils
{
public:
    /// Puts the child at the parent's origin, unturned and unscaled, on the parent's layer and without its
    /// clone suffix. The log line begins with `caller`.
    static void AddChild(const Engine::Ref<Engine::SceneObject>& parent,
                         const Engine::Ref<Engine::SceneObject>& child,
                         std::string_view caller = "NodeUtils");

    /// By name, or by a path such as "Arm/Hand".
    static Engine::Ref<Engine::SceneObject> FindChild(const Engine::Ref<Engine::SceneObject>& parent,
                                                      std::string_view name);

    /// The same, tried at the parent and then, depth first, at all below it.
    static Engine::Ref<Engine::SceneObject> FindFirstChild(const Engine::Ref<Engine::SceneObject>& parent,
                                                           std::string_view name);
    static Engine::Ref<Engine::Transform> FindFirstChildTransform(
        const Engine::Ref<Engine::Transform>& parent, std::string_view name);

    /// The nearest `T` from `child` itself upwards, and the object that carries it.
    template <std::derived_from<Engine::Component> T>
    static bool FindParentComponent(const Engine::Ref<Engine::SceneObject>& child, Engine::Ref<T>& component,
                                    Engine::Ref<Engine::SceneObject>& parent)
    {
        component = child ? child->GetComponentInParent<T>() : nullptr;
        parent = component ? &component->Owner() : nullptr;
        return static_cast<bool>(component);
    }

    /// The children leave the parent at once, and are destroyed at the end of the frame.
    static void DestroyChildren(const Engine::Ref<Engine::Transform>& parent);
};

} // namespace Orvane
