#pragma once

#include "engine/render/DirectionalLight.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/ui/EventSystem.h"
#include "kernel/ui/UILayerManager.h"

// The components through which scenes and templates make themselves known to `UILayerManager`.

namespace Orvane
{

/// Also moves its object far out of the scene's way.
class UIRootRegister final : public Component
{
    void OnCreate() override;
    void OnDestroy() override { UILayerManager::UnregisterUIRoot(Owner()); }

    ORVANE_TYPE(UIRootRegister, Component)
};

class UIWorldRegister final : public Component
{
    void OnCreate() override { UILayerManager::RegisterUIWorld(Owner()); }
    void OnDestroy() override { UILayerManager::UnregisterUIWorld(Owner()); }

    ORVANE_TYPE(UIWorldRegister, Component)
};

class UIOverlayRegister final : public Component
{
    void OnCreate() override { UILayerManager::RegisterUIOverlay(Owner()); }
    void OnDestroy() override { UILayerManager::UnregisterUIOverlay(Owner()); }

    ORVANE_TYPE(UIOverlayRegister, Component)
};

/// The light rig of the models that the interface shows.
class UILight final : public Component
{
public:
    /// The first light at or below its object.
    Ref<DirectionalLight> KeyLight() const { return m_KeyLiaght; }
    /// The first reflection probe at or below its object.
    Ref<ReflectionProbe> Probe() const { return m_Probe; }

    /// These switch the probe, where there is one.
    void EnableProbe() { SetProbeEnabled(true); }
    void DisableProbe() { SetProbeEnabled(false); }
    void SwitchProbeActive();

private:
    void OnCreate() override;
    void OnDestroy() override;
    void SetProbeEnabled(bool enabled);

    Ref<DirectionalLight> m_KeyLiaght;
    Ref<ReflectionProbe> m_Probe;

    ORVANE_TYPE(UILight, Component)
};

/// Owns the scene's event system, and the one pointer record that the raycast gate uses.
class UIEventSystemController final : public Component
{
public:
    /// The one that was created last.
    static Ref<UIEventSystemController> Instance();

    /// That of its own object unless one was set; it is added if there is none.
    Ref<EventSystem> GetEventSystem();

    /// The shared record, moved to where the pointer is.
    PointerEvent& GetPointerEventData();

private:
    void OnCreate() override;
    void InitEventSystem();

    Ref<EventSystem> m_EventSys;
    PointerEvent m_EventData;

    ORVANE_TYPE(UIEventSystemController, Component, m_EventSys)
};

} // namespace Orvane
