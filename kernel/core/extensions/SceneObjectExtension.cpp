/*
 * Trims names, lists and searches children, and copies component types between scene objects. The
 * tag search gathers transforms in one recursive pass and then turns them into their owners, so
 * both of its forms give the same order.
 */
#include "kernel/core/extensions/SceneObjectExtension.h"

namespace Orvane
{

using namespace Engine;

namespace
{

void AppendOwners(const std::vector<Ref<Transform>>& transforms, std::vector<Ref<SceneObject>>& result)
{
    for (const Ref<Transform>& transform : transforms)
        result.emplace_back(&transform->Owner());
}

} // namespace

void SceneObjectExtension::TrimCloneNameSuffix(SceneObject& go)
{
    // Without the suffix rfind gives npos and substr keeps the whole name. "Rock(Clone)(Clone)"
    // becomes "Rock(Clone)", and "Rock(Clone) 2" becomes "Rock".
    go.SetName(go.Name().substr(0, go.Name().rfind("(Clone)")));
}

std::vector<Ref<SceneObject>> SceneObjectExtension::GetAllChildren(const SceneObject& go)
{
    std::vector<Ref<SceneObject>> children;
    AppendOwners(go.GetTransform().Children(), children);
    return children;
}

void SceneObjectExtension::CopyComponents(const SceneObject& srcGo, SceneObject& destGo)
{
    for (const Ref<Component>& component : srcGo.GetComponents<Component>())
    {
        if (component && component.Get() != &srcGo.GetTransform())
            destGo.AddComponent(component->GetType());
    }
}

void SceneObjectExtension::FindTransformsWithTag(const Transform& t, std::string_view tag,
                                                 std::vector<Ref<Transform>>& result)
{
    // The starting transform is not tested itself, only what lies below it.
    for (const Ref<Transform>& child : t.Children())
    {
        FindTransformsWithTag(*child, tag, result);
        if (child->Owner().Tag() == tag)
            result.push_back(child);
    }
}

void SceneObjectExtension::FindSceneObjectsWithTag(const SceneObject& go, std::string_view tag,
                                                   std::vector<Ref<SceneObject>>& result)
{
    std::vector<Ref<Transform>> transforms;
    FindTransformsWithTag(go.GetTransform(), tag, transforms);
    AppendOwners(transforms, result);
}

} // namespace Orvane
