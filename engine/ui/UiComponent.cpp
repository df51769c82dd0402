/*
 * Gives interface components their rectangle and counts their coming and going, so that a
 * different `StructureVersion` tells of a changed structure.
 */
#include "engine/ui/UiComponent.h"

namespace Orvane::Engine
{
namespace
{

constinit std::uint64_t structureVersion = 1;

} // namespace

UiRect& UiComponent::GetRect() const
{
    if (!m_Rect)
        m_Rect = Owner().GetOrAddComponent<UiRect>();
    return *m_Rect;
}

std::uint64_t UiComponent::StructureVersion()
{
    return structureVersion + Transform::HierarchyVersion();
}

void UiComponent::NoteStructureChange()
{
    ++structureVersion;
}

void UiComponent::OnEnable()
{
    GetRect();
    NoteStructureChange();
    OnChanged();
}

void UiComponent::OnDisable()
{
    NoteStructureChange();
    // Unlike `GetRect`, this test adds no rectangle to an object that is being switched off.
    if (m_Rect)
        OnChanged();
}

Ref<SceneObject> ParentOf(const SceneObject& object)
{
    const Ref<Transform> parent = object.GetTransform().Parent();
    return parent ? &parent->Owner() : nullptr;
}

} // namespace Orvane::Engine
