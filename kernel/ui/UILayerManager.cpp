/*
 * Keeps one shared record of the objects that serve as the interface's root, world layer, overlay
 * and light, and answers lookups, attachments and pointer tests from it. Register components write
 * to it as their objects come and go, while the root can also be found by name or loaded from its
 * template. Each way to a root ends in `RootLoaded`, which collects the raycasters of the root's
 * children and then lets `UIManager` collect its panels. `CheckUIRaycast` works from that list and
 * from the pointer record of the current `UIEventSystemController`.
 */
#include "kernel/ui/UILayerManager.h"

#include "engine/base/Immortal.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/ui/UILayerComponents.h"
#include "kernel/ui/UIManager.h"
#include "kernel/ui/UIUtils.h"

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr char RootAddress[] = "UIRoot.prefab";
constexpr Vector3 RootPosition{0.0f, -900.0f, -900.0f};

struct Layer
{
    Ref<SceneObject> object;

    template <class T>
    Ref<T> Get() const
    {
        return object ? object->GetComponent<T>() : nullptr;
    }

    void Register(Ref<SceneObject> candidate)
    {
        if (candidate)
            object = candidate;
    }

    // An object that was already replaced cannot end its successor's registration: after A and
    // then B register, the destruction of A leaves B in place.
    void Unregister(Ref<SceneObject> candidate)
    {
        if (candidate == object)
            object = nullptr;
    }

    void Attach(Ref<Transform> ui) const
    {
        if (ui && object)
            ui->SetParent(object->GetTransform(), KeepPose::Local);
    }
};

struct LayerState
{
    Layer root;
    Layer world;
    Layer overlay;
    Layer light;
    // Refilled by `FillRaycaster` in the order of the root's children. Entries may go empty when
    // their objects are destroyed.
    std::vector<Ref<Raycaster>> raycasters;
    /// Kept for its capacity: the gate is asked several times in a frame.
    std::vector<UiHit> castResults;
    Ref<UIEventSystemController> controller;
    UILayerManager::RootFailure rootFailure;
};

LayerState& State()
{
    return Immortal<LayerState>();
}

} // namespace

void UILayerManager::Clear()
{
    State().root = {};
    State().raycasters.clear();
    State().castResults.clear();
}

void UILayerManager::RebuildRoot(Action<> finished)
{
    // Drops the old scene's raycasters at once, so `CheckUIRaycast` reports no hit while a new
    // root is still loading.
    Clear();
    LoadRootNode(std::move(finished));
}

void UILayerManager::LoadRootNode(Action<> loaded)
{
    // Assigned directly, not through `Register`, which ignores null: when the scene has no root,
    // the slot must become empty for the test below to start the load.
    State().root = {SceneObject::Find(UIRoot)};
    if (UIRootGo())
    {
        LogManager::FormatInfo("UILayerManager found root node: {0}", UIRoot);
        RootLoaded();
        return loaded();
    }

    AddressManager::InstantiateAsync(RootAddress, [loaded = std::move(loaded)](Ref<SceneObject> instance) {
        if (!instance)
        {
            LogManager::FormatError("UILayerManager load root node failure: {0}", RootAddress);
            // The retry captures `loaded` and enters `LoadRootNode` from the start, so a root that
            // has appeared in the scene meanwhile is found by name and not loaded again.
            if (const RootFailure failed = State().rootFailure)
                failed(Action<>([loaded] { LoadRootNode(loaded); }));
            return;
        }

        // `RootLoaded` reaches `UIManager::FillPanels`, which looks the root up by this name.
        // Registering before the rename could leave the panel list empty.
        instance->SetName(std::string(UIRoot));
        RegisterUIRoot(instance);
        loaded();
        LogManager::Info("UILayerManager load root node succeed.");
    });
}

void UILayerManager::SetRootFailure(RootFailure handler)
{
    State().rootFailure = std::move(handler);
}

void UILayerManager::RootLoaded()
{
    FillRaycaster();
    UIManager::FillPanels();
}

// Needs a registered root, as it uses `UIRootGo` without a test. Only direct children are looked
// at, and a raycaster added later is not seen until the next fill.
void UILayerManager::FillRaycaster()
{
    State().raycasters.clear();
    for (const Ref<Transform>& child : UIRootGo()->GetTransform().Children())
    {
        if (const Ref<Raycaster> raycaster = child->Owner().GetComponent<Raycaster>())
            State().raycasters.push_back(raycaster);
    }
}

Ref<SceneObject> UILayerManager::UIRootGo()
{
    return State().root.object;
}

Ref<SceneObject> UILayerManager::UIWorldGo()
{
    return State().world.object;
}

Ref<SceneObject> UILayerManager::UIOverlayGo()
{
    return State().overlay.object;
}

Ref<UiRect> UILayerManager::UIRootRect()
{
    return State().root.Get<UiRect>();
}

Ref<UiRect> UILayerManager::UIWorldRect()
{
    return State().world.Get<UiRect>();
}

Ref<UiRect> UILayerManager::UIOverlayRect()
{
    return State().overlay.Get<UiRect>();
}

Ref<UILight> UILayerManager::GetUILight()
{
    return State().light.Get<UILight>();
}

void UILayerManager::RegisterUIRoot(Ref<SceneObject> uiRoot)
{
    if (!uiRoot)
        return;
    State().root.Register(uiRoot);
    RootLoaded();
}

void UILayerManager::UnregisterUIRoot(Ref<SceneObject> uiRoot)
{
    State().root.Unregister(uiRoot);
}

void UILayerManager::RegisterUIWorld(Ref<SceneObject> uiWorld)
{
    State().world.Register(uiWorld);
}

void UILayerManager::UnregisterUIWorld(Ref<SceneObject> uiWorld)
{
    State().world.Unregister(uiWorld);
}

void UILayerManager::RegisterUIOverlay(Ref<SceneObject> uiOverlay)
{
    State().overlay.Register(uiOverlay);
}

void UILayerManager::UnregisterUIOverlay(Ref<SceneObject> uiOverlay)
{
    State().overlay.Unregister(uiOverlay);
}

void UILayerManager::RegisterUILight(Ref<SceneObject> uiLight)
{
    State().light.Register(uiLight);
}

void UILayerManager::UnregisterUILight(Ref<SceneObject> uiLight)
{
    if (uiLight)
        State().light = {};
}

void UILayerManager::AttachUIWorld(Ref<Transform> ui)
{
    State().world.Attach(ui);
}

void UILayerManager::AttachUIOverlay(Ref<Transform> ui)
{
    State().overlay.Attach(ui);
}

void UILayerManager::ClearWorldUI()
{
    UIUtils::DestroyChildren(State().world.Get<Transform>());
}

void UILayerManager::ClearOverlayUI()
{
    UIUtils::DestroyChildren(State().overlay.Get<Transform>());
}

bool UILayerManager::CheckUIRaycast()
{
    LayerState& state = State();
    if (!state.controller)
        return false;

    const PointerEvent& pointer = state.controller->GetPointerEventData();
    return std::ranges::any_of(state.raycasters, [&](const Ref<Raycaster>& raycaster) {
        // Emptied for each raycaster, since the list is shared with `CastUIObject`: old hits would
        // otherwise count, even for a raycaster that is gone.
        state.castResults.clear();
        if (raycaster)
            raycaster->Raycast(pointer, state.castResults);
        return !state.castResults.empty();
    });
}

// Builds a pointer record of its own from the current event system, so unlike `CheckUIRaycast` it
// needs no controller.
Ref<SceneObject> UILayerManager::CastUIObject()
{
    PointerEvent pointer;
    pointer.system = EventSystem::Current();
    pointer.position = Input::PointerPosition();
    if (!pointer.system)
        return nullptr;

    std::vector<UiHit>& hits = State().castResults;
    EventSystem::RaycastAll(pointer, hits);
    return hits.empty() ? nullptr : hits.front().object;
}

float UILayerManager::GetCanvasScaleFactor()
{
    const Ref<CanvasScaler> scaler = State().root.Get<CanvasScaler>();
    if (!scaler)
        return 1.0f;

    // For a 1920x1080 screen and a 1600x1200 reference the ratios are 1.2 and 0.9. A `match` of 0
    // gives 1.2, 1 gives 0.9, and 0.5 gives 0.45 + 0.6 = 1.05.
    const Vector2 ratio = Screen::Size() / scaler->referenceResolution;
    return ratio.y * scaler->match + ratio.x * (1.0f - scaler->match);
}

void UIRootRegister::OnCreate()
{
    GetTransform().SetPosition(RootPosition);
    UILayerManager::RegisterUIRoot(Owner());
}

void UILight::OnCreate()
{
    m_KeyLiaght = Owner().GetComponentInChildren<DirectionalLight>();
    m_Probe = Owner().GetComponentInChildren<ReflectionProbe>();
    UILayerManager::RegisterUILight(Owner());
}

void UILight::OnDestroy()
{
    UILayerManager::UnregisterUILight(Owner());
    m_KeyLiaght = {};
    m_Probe = {};
}

void UILight::SwitchProbeActive()
{
    // Tested here as well as in `SetProbeEnabled`, because reading the current state already needs
    // a probe.
    if (m_Probe)
        SetProbeEnabled(!m_Probe->IsEnabled());
}

void UILight::SetProbeEnabled(bool enabled)
{
    if (m_Probe)
        m_Probe->SetEnabled(enabled);
}

Ref<UIEventSystemController> UIEventSystemController::Instance()
{
    return State().controller;
}

void UIEventSystemController::OnCreate()
{
    // Comes first, because the pointer record below takes its event system from `m_EventSys`.
    InitEventSystem();
    State().controller = this;
    m_EventData = PointerEvent();
    m_EventData.system = m_EventSys;
}

void UIEventSystemController::InitEventSystem()
{
    if (!m_EventSys)
        m_EventSys = Owner().GetOrAddComponent<EventSystem>();
}

Ref<EventSystem> UIEventSystemController::GetEventSystem()
{
    InitEventSystem();
    return m_EventSys;
}

PointerEvent& UIEventSystemController::GetPointerEventData()
{
    m_EventData.position = Input::PointerPosition();
    // With both positions equal, the record describes a pointer that has not moved since its
    // press. Callers share this one record, and the next call overwrites its positions.
    m_EventData.pressPosition = m_EventData.position;
    return m_EventData;
}

} // namespace Orvane
