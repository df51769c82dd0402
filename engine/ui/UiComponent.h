#pragma once

#include "engine/ui/UiRect.h"

namespace Orvane::Engine
{

/// Base of the toolkit's components. Its object gets a rectangle if it has none.
class UiComponent : public Component, public AnimationTarget
{
public:
    UiRect& GetRect() const;

    /// Grows whenever an interface component comes or goes, which makes the canvases look at their objects
    /// anew.
    static std::uint64_t StructureVersion();
    static void NoteStructureChange();

    void OnAnimated() override { OnChanged(); }

protected:
    /// Runs after a field has changed, and when the component is enabled or disabled.
    virtual void OnChanged() {}

    template <class T>
    void Change(T& field, std::type_identity_t<T> value)
    {
        if (field == value)
            return;
        field = std::move(value);
        OnChanged();
    }

    // A subclass that overrides one of these calls it too.
    void OnEnable() override;
    void OnDisable() override;

private:
    mutable Ref<UiRect> m_Rect;

    ORVANE_TYPE(UiComponent, Component)
};

Ref<SceneObject> ParentOf(const SceneObject& object);

/// The first component of the object that is a `T` and is switched on; null without one.
template <class T>
T* FindEnabled(const SceneObject& object)
{
    for (Component* component : object.Components())
    {
        if (T* typed = component->IsActiveAndEnabled() ? dynamic_cast<T*>(component) : nullptr)
            return typed;
    }
    return nullptr;
}

} // namespace Orvane::Engine
