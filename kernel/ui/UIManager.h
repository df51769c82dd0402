#pragma once

#include "kernel/ui/IUIView.h"

namespace Orvane
{

/// The views on the root layer: its panels, the queue of pushed views, and the registry of views by type.
///
/// The panels are the root's children whose names begin with "Panel", numbered from 1. A view of type `T` is
/// the template "UI/View/T.prefab". A load that fails calls nobody back. Main thread only.
class UIManager
{
public:
    /// Gets nothing when the template has no view.
    using ViewLoaded = Engine::Action<Engine::Ref<IUIView>>;

    UIManager() = delete;

    /// There is nothing to prepare.
    static void Initialize() {}
    static void Exit() { Clear(); }

    /// Forgets everything and destroys nothing.
    static void Clear();

    /// For a change of scene: empties the panels, and forgets the views and the named nodes.
    static void ClearUI();

    // Panels

    static void FillPanels();
    static Engine::Ref<Engine::Transform> GetPanel(int panelID);
    static void ClearPanels();
    static void AttachUI(Engine::Ref<Engine::SceneObject> ui, int panelID);

    /// Any template under a panel. The result is empty when the load fails.
    static Engine::Ref<Engine::SceneObject> ManualLoadUISync(int panelID, const std::string& key);
    static void ManualLoadUIAsync(int panelID, const std::string& key,
                                  const Engine::Action<Engine::Ref<Engine::SceneObject>>& loaded);

    // Where a view's template is: by address, among the built-in resources, and in the custom folder.

    static std::string GetPrefabName(const Engine::Type& view);
    static std::string GetResourcesName(const Engine::Type& view);
    static std::string GetCustomName(const Engine::Type& view);
    static void SetUICustomPath(std::string_view customPath);

    template <class T>
    static std::string GetPrefabName()
    {
        return GetPrefabName(Engine::TypeOf<T>());
    }

    template <class T>
    static std::string GetResourcesName()
    {
        return GetResourcesName(Engine::TypeOf<T>());
    }

    template <class T>
    static std::string GetCustomName()
    {
        return GetCustomName(Engine::TypeOf<T>());
    }

    // The queue

    /// Loads a view and puts it on top. With `isUnique` a registered one is used instead, inside the call and
    /// as it is: this never activates a view.
    template <class T>
    static void PushUI(int panelID, ViewLoaded loaded = {}, bool hideTop = true, bool isUnique = true,
                       bool custom = false)
    {
        PushUI(Engine::TypeOf<T>(), panelID, std::move(loaded), hideTop, isUnique, custom);
    }

    /// `PushUI<T, D>` also passes `data` to the view, before `loaded` is called.
    // `loaded` is moved on, which the check misses in a template.
    template <class T, class D>
    // NOLINTNEXTLINE(performance-unnecessary-value-param)
    static void PushUI(int panelID, std::type_identity_t<D> data, ViewLoaded loaded = {}, bool hideTop = true,
                       bool isUnique = true, bool custom = false)
    {
        PushUI<T>(panelID, Passing(std::move(data), std::move(loaded)), hideTop, isUnique, custom);
    }

    /// Loads a new view that stays out of the queue.
    // `loaded` is moved on, which the check misses in a template.
    template <class T>
    // NOLINTNEXTLINE(performance-unnecessary-value-param)
    static void ManualUI(int panelID, ViewLoaded loaded = {}, bool custom = false)
    {
        LoadUIAsync(Engine::TypeOf<T>(), panelID, std::move(loaded), custom);
    }

    /// Closes the top view. The one below comes back when that unregisters.
    static void PopUI();
    static void ShowTopUI();
    static void HideTopUI();

    // The registry

    template <class T>
    static void Register(Engine::Ref<IUIView> ui)
    {
        Register(Engine::TypeOf<T>(), ui);
    }

    /// Takes `ui` out of the queue, and ends the registration of `T` whichever view holds it.
    template <class T>
    static void Unregister(Engine::Ref<IUIView> ui)
    {
        Unregister(Engine::TypeOf<T>(), ui);
    }

    template <class T>
    static Engine::Ref<T> GetUI()
    {
        return GetUIView(Engine::TypeOf<T>()).template As<T>();
    }

    template <class T>
    static bool FindUI(Engine::Ref<T>& ui)
    {
        ui = GetUI<T>();
        return bool(ui);
    }

    template <class T>
    static void CloseUI()
    {
        CloseUI(Engine::TypeOf<T>());
    }

    /// Closes the registered views. Others in the queue are only forgotten.
    static void CloseAllUI();

    /// Closes the registered views of all other types; nothing at all for an empty list.
    static void CloseUIExcludes(const std::vector<const Engine::Type*>& excludes);

    // Named nodes

    static void SetNode(const std::string& name, Engine::Ref<Engine::Transform> node);
    static Engine::Ref<Engine::Transform> GetNode(const std::string& name);

    static void HideDebugPanel();

private:
    static void PushUI(const Engine::Type& view, int panelID, ViewLoaded loaded, bool hideTop, bool isUnique,
                       bool custom);
    static ViewLoaded Passing(Engine::Value data, ViewLoaded loaded);
    static void LoadUI(const Engine::Type& view, int panelID, ViewLoaded loaded, bool isUnique, bool custom);
    static void LoadUIAsync(const Engine::Type& view, int panelID, ViewLoaded loaded, bool custom);

    static void Register(const Engine::Type& view, Engine::Ref<IUIView> ui);
    static void Unregister(const Engine::Type& view, Engine::Ref<IUIView> ui);
    static Engine::Ref<IUIView> GetUIView(const Engine::Type& view);
    static void CloseUI(const Engine::Type& view);
    static void OnUIClosed(Engine::Ref<IUIView> ui);

    /// Drops the destroyed views, and gives the top one of those that are left.
    static Engine::Ref<IUIView> CheckQueue();
};

} // namespace Orvane
