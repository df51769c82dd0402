#pragma once

#include "engine/scene/SceneObject.h"
#include "kernel/Kernel.h"

namespace Orvane
{

class SceneObjectExtension
{
public:
    /// Cuts the name at its last "(Clone)".
    static void TrimCloneNameSuffix(SceneObject& go);

    /// The direct children, in order.
    static std::vector<Ref<Transform>> GetAllChildren(const Transform& t) { return t.Children(); }
    static std::vector<Ref<SceneObject>> GetAllChildren(const SceneObject& go);

    /// Adds a new component of each type that the source has, without its values. The destination keeps its
    /// own transform.
    static void CopyComponents(const SceneObject& srcGo, SceneObject& destGo);

    /// Appends the descendants with the tag, depth first, each after its own descendants.
    static void FindTransformsWithTag(const Transform& t, std::string_view tag,
                                      std::vector<Ref<Transform>>& result);
    static void FindSceneObjectsWithTag(const SceneObject& go, std::string_view tag,
                                        std::vector<Ref<SceneObject>>& result);

    /// The `T` of the `parentLevel`th ancestor that has one. The depth counts the object itself, which is
    /// never examined, so a depth of 2 reaches the parent.
    template <class T>
    static Ref<T> GetComponentInParent(const Component& component, int parentLevel = 1,
                                       int searchDepth = std::numeric_limits<int>::max())
    {
        Ref<Transform> ancestor = component.GetTransform().Parent();
        for (int depth = 1, level = 0; ancestor && depth < searchDepth;
             ++depth, ancestor = ancestor->Parent())
        {
            if (const Ref<T> found = ancestor->Owner().GetComponent<T>(); found && ++level == parentLevel)
                return found;
        }
        return nullptr;
    }
};

} // namespace Orvane
