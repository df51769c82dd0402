#pragma once

#include "engine/scene/SceneObject.h"
#include "kernel/ui/UiForward.h"

namespace Orvane
{

class UILight;

/// The three layers of the interface: the root with its panels, the world layer for what follows entities,
/// and the overlay. A missing argument or layer makes an operation do nothing. Main thread only.
class UILayerManager
{
public:
    /// The name of the root's object.
    static constexpr std::string_view UIRoot = "UIRoot";
    static constexpr float MaxCharacterHeight = 1.85f;

    UILayerManager() = delete;

    /// Takes the scene's root, or else starts loading "UIRoot.prefab".
    static void Initialize() { LoadRootNode({}); }
    static void Exit() { Clear(); }

    /// Forgets the root. The other layers stay registered, and nothing is destroyed.
    static void Clear();

    /// For a new scene. `finished` runs inside the call if that has a root, and never if the load fails.
    static void RebuildRoot(Engine::Action<> finished);

    /// What follows a root that cannot be loaded, besides its error line: the handler is given a retry, which
    /// loads the root again and goes on as the failed load would have. The app cannot go on without a root,
    /// so the start-up sets one that offers the retry to the user; without a handler nothing follows.
    using RootFailure = Engine::Action<Engine::Action<>>;
    static void SetRootFailure(RootFailure handler);

    static Engine::Ref<Engine::SceneObject> UIRootGo();
    static Engine::Ref<Engine::SceneObject> UIWorldGo();
    static Engine::Ref<Engine::SceneObject> UIOverlayGo();
    static Engine::Ref<Engine::UiRect> UIRootRect();
    static Engine::Ref<Engine::UiRect> UIWorldRect();
    static Engine::Ref<Engine::UiRect> UIOverlayRect();
    static Engine::Ref<UILight> GetUILight();

    // A registration replaces the one before, and only the object that holds it can end it.

    static void RegisterUIRoot(Engine::Ref<Engine::SceneObject> uiRoot);
    static void UnregisterUIRoot(Engine::Ref<Engine::SceneObject> uiRoot);
    static void RegisterUIWorld(Engine::Ref<Engine::SceneObject> uiWorld);
    static void UnregisterUIWorld(Engine::Ref<Engine::SceneObject> uiWorld);
    static void RegisterUIOverlay(Engine::Ref<Engine::SceneObject> uiOverlay);
    static void UnregisterUIOverlay(Engine::Ref<Engine::SceneObject> uiOverlay);

    /// Any object ends the light's registration.
    static void RegisterUILight(Engine::Ref<Engine::SceneObject> uiLight);
    static void UnregisterUILight(Engine::Ref<Engine::SceneObject> uiLight);

    /// These keep the local pose.
    static void AttachUIWorld(Engine::Ref<Engine::Transform> ui);
    static void AttachUIOverlay(Engine::Ref<Engine::Transform> ui);
    static void ClearWorldUI();
    static void ClearOverlayUI();

    /// Whether the pointer is over a raycast target of one of the root's children that have a `Raycaster`.
    /// False without a `UIEventSystemController`.
    static bool CheckUIRaycast();

    /// The front-most object under the pointer, on any canvas. Empty without an event system.
    static Engine::Ref<Engine::SceneObject> CastUIObject();

    /// Screen pixels to one unit of the root, with the scaler's two ratios blended linearly.
    static float UIScaleFactor() { return GetCanvasScaleFactor(); }

private:
    static void LoadRootNode(Engine::Action<> loaded);
    static void RootLoaded();
    static void FillRaycaster();
    static float GetCanvasScaleFactor();
};

} // namespace Orvane
