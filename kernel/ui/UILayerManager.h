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
    static void RebuildRoot(Action<> finished);

    static Ref<SceneObject> UIRootGo();
    static Ref<SceneObject> UIWorldGo();
    static Ref<SceneObject> UIOverlayGo();
    static Ref<UiRect> UIRootRect();
    static Ref<UiRect> UIWorldRect();
    static Ref<UiRect> UIOverlayRect();
    static Ref<UILight> GetUILight();

    // A registration replaces the one before, and only the object that holds it can end it.

    static void RegisterUIRoot(Ref<SceneObject> uiRoot);
    static void UnregisterUIRoot(Ref<SceneObject> uiRoot);
    static void RegisterUIWorld(Ref<SceneObject> uiWorld);
    static void UnregisterUIWorld(Ref<SceneObject> uiWorld);
    static void RegisterUIOverlay(Ref<SceneObject> uiOverlay);
    static void UnregisterUIOverlay(Ref<SceneObject> uiOverlay);

    /// Any object ends the light's registration.
    static void RegisterUILight(Ref<SceneObject> uiLight);
    static void UnregisterUILight(Ref<SceneObject> uiLight);

    /// These keep the local pose.
    static void AttachUIWorld(Ref<Transform> ui);
    static void AttachUIOverlay(Ref<Transform> ui);
    static void ClearWorldUI();
    static void ClearOverlayUI();

    /// Whether the pointer is over a raycast target of one of the root's children that have a `Raycaster`.
    /// False without a `UIEventSystemController`.
    static bool CheckUIRaycast();

    /// The front-most object under the pointer, on any canvas. Empty without an event system.
    static Ref<SceneObject> CastUIObject();

    /// Screen pixels to one unit of the root, with the scaler's two ratios blended linearly.
    static float UIScaleFactor() { return GetCanvasScaleFactor(); }

private:
    static void LoadRootNode(Action<> loaded);
    static void RootLoaded();
    static void FillRaycaster();
    static float GetCanvasScaleFactor();
};

} // namespace Orvane
