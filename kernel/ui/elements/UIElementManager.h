#pragma once

#include "engine/scene/SceneObject.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/ui/elements/IUIElement.h"

namespace Orvane
{

class UIElement;

/// The id-based elements of the interface: each is a row of `UIElementSOConfig`, whose template is placed
/// under the row's panel, and loaded once. A stack of them is told when an element enters, is covered, comes
/// back and leaves; a `manual` row is entered and left without the stack. Nothing here destroys an element.
/// Main thread only.
class UIElementManager
{
public:
    UIElementManager() = delete;

    /// Starts loading the table.
    static void Initialize();
    static void Exit() { Clear(); }
    /// Forgets the elements and the stack, and tells nobody.
    static void Clear();

    /// Forgets the element of that id; the stack stays as it is.
    static void RemoveUI(int uiID);

    /// Element 0 is the root.
    static void ShowRoot() { ShowUI(0, false); }
    static void ShowUI(int uiID, bool async);
    static void HideUI(int uiID);

    static void PushUI(int uiID, bool async);
    /// Only when the top has that id.
    static void PopUI(int uiID);
    static void PopUI();
    static Engine::Ref<IUIElement> TopPeek();
    static void TopPause();
    static void TopResume();

    static void ManualEnterUI(int uiID, bool async);
    /// These load an element that is not loaded yet, at once.
    static void ManualExitUI(int uiID);
    static void ManualPauseUI(int uiID);
    static void ManualResumeUI(int uiID);

    /// Adds an element that stays out of the registry to `ui`, and initialises it with `ui`'s transform.
    template <std::derived_from<UIElement> T>
    static Engine::Ref<T> AddUIElement(Engine::Ref<Engine::SceneObject> ui)
    {
        if (!ui)
        {
            LogManager::Error("UIElementManager add ui element: the scene object is null!");
            return nullptr;
        }
        const Engine::Ref<T> element = ui->AddComponent<T>();
        element->Initialize(ui->GetTransform());
        return element;
    }

    /// The same on an active copy of `ui` at the origin of `parent`, upright in the world and unscaled.
    template <std::derived_from<UIElement> T>
    static Engine::Ref<T> InstantiateUI(Engine::Ref<Engine::SceneObject> ui,
                                        Engine::Ref<Engine::Transform> parent)
    {
        if (!ui)
        {
            LogManager::Error("UIElementManager instantiate ui element: the scene object is null!");
            return nullptr;
        }
        return AddUIElement<T>(PlaceCopy(ui, parent));
    }

private:
    static Engine::Ref<Engine::SceneObject> PlaceCopy(Engine::Ref<Engine::SceneObject> ui,
                                                      Engine::Ref<Engine::Transform> parent);

    static Engine::Ref<IUIElement> GetUIElement(int uiID);
    static void LoadUIElement(int uiID, Engine::Action<Engine::Ref<IUIElement>> loaded);
    static Engine::Ref<IUIElement> Adopt(int uiID, const std::string& key, int layer,
                                         Engine::Ref<Engine::SceneObject> instance);

    static void ElementPush(Engine::Ref<IUIElement> element);
    static void ElementPop();
    static void ElementEnter(Engine::Ref<IUIElement> element);
    static void ElementExit(Engine::Ref<IUIElement> element);
    static void ElementPause(Engine::Ref<IUIElement> element);
    static void ElementResume(Engine::Ref<IUIElement> element);
    static void ClearStack();
};

} // namespace Orvane
