#pragma once

#include "engine/scene/SceneObject.h"

namespace Orvane
{

class SceneObjectExtension
{
public:
    /// Cuts the name at its last "(Clone)".
    static void TrimCloneNameSuffix(Engine::SceneObject& go);

    /// The direct children, in order.
    static std::vector<Engine::Ref<Engine::Transform>> GetAllChildren(const Engine::Transform& t)
    {
        return t.Children();
    }
    static std::vector<Engine::Ref<Engine::SceneObject>> GetAllChildren(const Engine::SceneObject& go);

    /// Adds a new component of each type that the source has, without its values. The destination keeps its
    /// own transform.
    static void CopyComponents(const Engine::SceneObject& srcGo, Engine::SceneObject& destGo);

    /// Appends the descendants with the tag, depth first, each after its own descendants.
    static void FindTransformsWithTag(const Engine::Transform& t, std::string_view tag,
                                      std::vector<Engine::Ref<Engine::Transform>>& result);
    static void FindSceneObjectsWithTag(const Engine::SceneObject& go, std::string_view tag,
                                        std::vector<Engine::Ref<Engine::SceneObject>>& result);

    /// The `T` of the `parentLevel`th ancestor that has one. The depth counts the object itself, which is
    /// never examined, so a depth of 2 reaches the parent.
    template <class T>
    static Engine::Ref<T> GetComponentInParent(const Engine::Component& component, int parentLevel = 1,
                                               int searchDepth = std::numeric_limits<int>::max())
    {
        Engine::Ref<Engine::Transform> ancestor = component.GetTransform().Parent();
        for (int depth = 1, level = 0; ancestor && depth < searchDepth;
             ++depth, ancestor = ancestor->Parent())
        {
            if (const Engine::Ref<T> found = ancestor->Owner().GetComponent<T>();
                found && ++level == parentLevel)
                return found;
        }
        return nullptr;
    }
};

} // namespace Orvane
