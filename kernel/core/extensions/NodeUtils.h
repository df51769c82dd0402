#pragma once

#include "engine/scene/SceneObject.h"
#include "kernel/Kernel.h"

namespace Orvane
{

/// Adds, finds and destroys the children of scene objects. A missing object or an empty name does nothing and
/// finds nothing.
class NodeUtils
{
public:
    /// Puts the child at the parent's origin, unturned and unscaled, on the parent's layer and without its
    /// clone suffix. The log line begins with `caller`.
    static void AddChild(const Ref<SceneObject>& parent, const Ref<SceneObject>& child,
                         std::string_view caller = "NodeUtils");

    /// By name, or by a path such as "Arm/Hand".
    static Ref<SceneObject> FindChild(const Ref<SceneObject>& parent, std::string_view name);

    /// The same, tried at the parent and then, depth first, at all below it.
    static Ref<SceneObject> FindFirstChild(const Ref<SceneObject>& parent, std::string_view name);
    static Ref<Transform> FindFirstChildTransform(const Ref<Transform>& parent, std::string_view name);

    /// The nearest `T` from `child` itself upwards, and the object that carries it.
    template <std::derived_from<Component> T>
    static bool FindParentComponent(const Ref<SceneObject>& child, Ref<T>& component,
                                    Ref<SceneObject>& parent)
    {
        component = child ? child->GetComponentInParent<T>() : nullptr;
        parent = component ? &component->Owner() : nullptr;
        return static_cast<bool>(component);
    }

    /// The children leave the parent at once, and are destroyed at the end of the frame.
    static void DestroyChildren(const Ref<Transform>& parent);
};

} // namespace Orvane
