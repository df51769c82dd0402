/*
 * Links scene objects into the transform tree, finds them there and takes them out again. The
 * searches run on transforms and change to the owning object only in the last step, so a failed
 * search travels through as null. Attaching trims the name before it writes the log line, which
 * therefore shows the final name.
 */
#include "kernel/core/extensions/NodeUtils.h"

#include "kernel/core/extensions/SceneObjectExtension.h"
#include "kernel/core/log/LogManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

Ref<SceneObject> OwnerOf(const Ref<Transform>& transform)
{
    return transform ? &transform->Owner() : nullptr;
}

} // namespace

void NodeUtils::AddChild(const Ref<SceneObject>& parent, const Ref<SceneObject>& child,
                         std::string_view caller)
{
    if (!parent || !child)
        return;

    SceneObjectExtension::TrimCloneNameSuffix(*child);
    LogManager::FormatDebug("{0}: {1} AddChild {2}", caller, parent->Name(), child->Name());

    // The parent comes last, because hooks may run then.
    Transform& transform = child->GetTransform();
    transform.SetLocalPosition(Vector3(0.0f));
    transform.SetLocalRotation({});
    transform.SetLocalScale(Vector3(1.0f));
    child->SetLayer(parent->Layer());
    // KeepPose::Local carries the local values set above over to the new parent, so they now count
    // from the parent's origin.
    transform.SetParent(&parent->GetTransform(), KeepPose::Local);
}

Ref<SceneObject> NodeUtils::FindChild(const Ref<SceneObject>& parent, std::string_view name)
{
    return parent && !name.empty() ? OwnerOf(parent->GetTransform().Find(name)) : nullptr;
}

Ref<SceneObject> NodeUtils::FindFirstChild(const Ref<SceneObject>& parent, std::string_view name)
{
    return parent ? OwnerOf(FindFirstChildTransform(&parent->GetTransform(), name)) : nullptr;
}

Ref<Transform> NodeUtils::FindFirstChildTransform(const Ref<Transform>& parent, std::string_view name)
{
    if (!parent || name.empty())
        return nullptr;

    // A path is tried afresh from each transform on the way down, and the loop ends with the first
    // subtree that gives a hit.
    Ref<Transform> found = parent->Find(name);
    for (int index = 0; !found && index < parent->ChildCount(); ++index)
        found = FindFirstChildTransform(&parent->Child(index), name);
    return found;
}

void NodeUtils::DestroyChildren(const Ref<Transform>& parent)
{
    if (!parent)
        return;

    // Destruction waits for the end of the frame, so without the detaching a search under the
    // parent could still meet these children.
    for (const Ref<Transform>& child : parent->Children())
    {
        if (child)
            child->SetParent(nullptr);
        Destroy(OwnerOf(child));
    }
}

} // namespace Orvane
