#pragma once

#include "engine/render/DirectionalLight.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/ui/EventSystem.h"
#include "kernel/ui/UILayerManager.h"

// The components through which scenes and templates make themselves known to `UILayerManager`.

namespace Orvane
{

/// Also moves its object far out of the scene's way.
class UIRootRegister final : public Engine::Component
{
    void OnCreate() override;
    void OnDestroy() override { UILayerManager::UnregisterUIRoot(Owner()); }

    ORVANE_TYPE(UIRootRegister, Engine::Component)
};

class UIWorldRegister final : public Engine::Component
{
    void OnCreate() override { UILayerManager::RegisterUIWorld(Owner()); }
    void OnDestroy() override { UILayerManager::UnregisterUIWorld(Owner()); }

    ORVANE_TYPE(UIWorldRegister, Engine::Component)
};

class UIOverlayRegister final : public Engine::Component
{
    void OnCreate() override { UILayerManager::RegisterUIOverlay(Owner()); }
    void OnDestroy() override { UILayerManager::UnregisterUIOverlay(Owner()); }

    ORVANE_TYPE(UIOverlayRegister, Engine::Component)
};

/// The light rig of the models that the interface shows.
class UILight final : public Engine::Component
{
public:
    /// The first light at or below its object.
    Engine::Ref<Engine::DirectionalLight> KeyLight() const { return m_KeyLiaght; }
    /// The first reflection probe at or below its object.
    Engine::Ref<Engine::ReflectionProbe> Probe() const { return m_Probe; }

    /// These switch the probe, where there is one.
    void EnableProbe() { SetProbeEnabled(true); }
    void DisableProbe() { SetProbeEnabled(false); }
    void SwitchProbeActive();

private:
    void OnCreate() override;
    void OnDestroy() override;
    void SetProbeEnabled(bool enabled);

    Engine::Ref<Engine::DirectionalLight> m_KeyLiaght;
    Engine::Ref<Engine::ReflectionProbe> m_Probe;

    ORVANE_TYPE(UILight, Engine::Component)
};

/// Owns the scene's event system, and the one pointer record that the raycast gate uses.
class UIEventSystemController final : public Engine::Component
{
public:
    /// The one that was created last.
    static Engine::Ref<UIEventSystemController> Instance();

    /// That of its own object unless one was set; it is added if there is none.
    Engine::Ref<Engine::EventSystem> GetEventSystem();

    /// The shared record, moved to where the pointer is.
    Engine::PointerEvent& GetPointerEventData();

private:
    void OnCreate() override;
    void InitEventSystem();

    Engine::Ref<Engine::EventSystem> m_EventSys;
    Engine::PointerEvent m_EventData;

    ORVANE_TYPE(UIEventSystemController, Engine::Component, m_EventSys)
};

} // namespace Orvane
