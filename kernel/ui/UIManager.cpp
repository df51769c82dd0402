/*
 * Tracks the interface's views in shared state: the panels under the root, a queue of pushed views
 * whose last entry is the top, and a registry by type. A push loads a view from its template, or
 * takes the registered one, and appends it to the queue. Closing runs the other way: the view is
 * asked to close, and its unregistration takes it out of the queue and brings back the one below.
 * The panels are filled from the root's children, so a root has to exist before views can be
 * placed under them.
 */
#include "kernel/ui/UIManager.h"

#include "engine/base/Immortal.h"
#include "engine/base/OrderedMap.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/extensions/SceneObjectExtension.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/ui/UILayerManager.h"
#include "kernel/ui/UIViewBase.h"

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr std::string_view PanelPrefix = "Panel";

struct ViewState
{
    std::string customFolder = "UI/ScriptEditorView/";
    std::vector<Ref<Transform>> panels;
    /// The top is the last.
    std::vector<Ref<IUIView>> queue;
    OrderedMap<const Type*, Ref<IUIView>> views;
    OrderedMap<std::string, Ref<Transform>> nodes;
};

ViewState& State()
{
    return Immortal<ViewState>();
}

void ForgetViewsAndNodes()
{
    State().queue.clear();
    State().views.clear();
    State().nodes.clear();
}

/// A copy, since a view that closes may change the registry.
std::vector<const Type*> RegisteredTypes()
{
    std::vector<const Type*> types;
    for (const auto& [type, view] : State().views)
        types.push_back(type);
    return types;
}

} // namespace

void UIViewBase::InitData(const IUIData& data)
{
    m_ID = data.ID();
    InitUI(&data);
}

Ref<SceneObject> UIViewBase::NodeAt(std::size_t index) const
{
    return index < nodes.size() ? nodes[index].go : nullptr;
}

void UIManager::Clear()
{
    State().panels.clear();
    ForgetViewsAndNodes();
}

// Unlike `Clear`, destroys what is under the panels and keeps the panels listed, so their numbers
// stay valid.
void UIManager::ClearUI()
{
    ClearPanels();
    ForgetViewsAndNodes();
}

void UIManager::FillPanels()
{
    State().panels.clear();
    const Ref<SceneObject> root = SceneObject::Find(UILayerManager::UIRoot);
    if (!root)
        return;

    // Numbers follow the order of the children: with children `Back`, `PanelMain` and `PanelTop`,
    // panel 1 is `PanelMain` and panel 2 is `PanelTop`. Reordering them changes what a panel
    // number means.
    for (const Ref<Transform>& child : root->GetTransform().Children())
    {
        if (!child->Name().starts_with(PanelPrefix))
            continue;
        State().panels.push_back(child);
        LogManager::Info("UIManager fill panel: " + child->Name());
    }
}

Ref<Transform> UIManager::GetPanel(int panelID)
{
    const auto& panels = State().panels;
    // With three panels, 3 gives the entry at index 2, while 0, 4 and negative numbers give null.
    return panelID > 0 && panelID <= std::ssize(panels) ? panels[panelID - 1] : nullptr;
}

void UIManager::ClearPanels()
{
    for (const Ref<Transform>& panel : State().panels)
        UIUtils::DestroyChildren(panel);
}

void UIManager::AttachUI(Ref<SceneObject> ui, int panelID)
{
    const Ref<Transform> panel = GetPanel(panelID);
    if (!ui || !panel)
        return;

    LogManager::FormatDebug("UIManager panel( {0} ) attach UI: {1}", panelID, ui->Name());
    ui->GetTransform().SetParent(panel, KeepPose::Local);
}

Ref<SceneObject> UIManager::ManualLoadUISync(int panelID, const std::string& key)
{
    if (!key.empty())
        return AddressManager::InstantiateSync(key, GetPanel(panelID));

    LogManager::Error("UIManager sync manual load ui address key is null!");
    return nullptr;
}

void UIManager::ManualLoadUIAsync(int panelID, const std::string& key, const Action<Ref<SceneObject>>& loaded)
{
    if (key.empty())
        LogManager::Error("UIManager async manual load ui address key is null!");
    else
        AddressManager::InstantiateAsync(key, loaded, GetPanel(panelID));
}

std::string UIManager::GetPrefabName(const Type& view)
{
    return "UI/View/" + view.name + ".prefab";
}

std::string UIManager::GetResourcesName(const Type& view)
{
    return "UI/" + view.name;
}

std::string UIManager::GetCustomName(const Type& view)
{
    return State().customFolder + view.name + ".prefab";
}

void UIManager::SetUICustomPath(std::string_view customPath)
{
    // Keeps the folder ending in a slash, as `GetCustomName` appends the type's name directly:
    // "Mods" becomes "Mods/", and a view type `Bag` is then "Mods/Bag.prefab". An empty path
    // leaves the folder as it was.
    if (!customPath.empty())
        State().customFolder = std::string(customPath) + (customPath.ends_with('/') ? "" : "/");
}

void UIManager::PushUI(const Type& view, int panelID, ViewLoaded loaded, bool hideTop, bool isUnique,
                       bool custom)
{
    if (auto& queue = State().queue; !queue.empty())
    {
        if (!queue.back())
            queue.pop_back();
        else if (hideTop)
            UIUtils::SetActive(queue.back()->GetGO(), false);
    }

    // Queues the view before `loaded` runs, so the callback already finds it there. A view that is
    // in the queue keeps its place: with A, B queued, pushing A leaves A, B. A template without a
    // view queues nothing but still calls `loaded`.
    const auto enqueue = [loaded = std::move(loaded)](Ref<IUIView> ui) {
        if (auto& queue = State().queue; ui && std::ranges::count(queue, ui) == 0)
            queue.push_back(ui);
        loaded(ui);
    };
    LoadUI(view, panelID, enqueue, isUnique, custom);
}

UIManager::ViewLoaded UIManager::Passing(Value data, ViewLoaded loaded)
{
    return [data = std::move(data), loaded = std::move(loaded)](Ref<IUIView> ui) {
        if (ui)
            ui->PassData(data);
        loaded(ui);
    };
}

void UIManager::LoadUI(const Type& view, int panelID, ViewLoaded loaded, bool isUnique, bool custom)
{
    // A registered view that was destroyed tests false here, so it is loaded anew.
    if (const Ref<IUIView> registered = isUnique ? GetUIView(view) : nullptr)
        loaded(registered);
    else
        LoadUIAsync(view, panelID, std::move(loaded), custom);
}

void UIManager::LoadUIAsync(const Type& view, int panelID, ViewLoaded loaded, bool custom)
{
    const std::string key = custom ? GetCustomName(view) : GetPrefabName(view);
    ManualLoadUIAsync(panelID, key, [loaded = std::move(loaded)](Ref<SceneObject> instance) {
        if (!instance)
            return;
        SceneObjectExtension::TrimCloneNameSuffix(*instance);
        loaded(instance->GetComponent<UIViewBase>());
    });
}

Ref<IUIView> UIManager::CheckQueue()
{
    auto& queue = State().queue;
    std::erase_if(queue, std::logical_not());
    return queue.empty() ? nullptr : queue.back();
}

void UIManager::PopUI()
{
    if (const Ref<IUIView> top = CheckQueue())
        top->CloseUI();
}

void UIManager::ShowTopUI()
{
    const Ref<IUIView> top = CheckQueue();
    if (top)
        top->RefreshUI();

    // The refresh may have destroyed it.
    if (top)
        top->ShowUI();
}

void UIManager::HideTopUI()
{
    if (const Ref<IUIView> top = CheckQueue())
        top->HideUI();
}

// A view that was never queued, such as one from `ManualUI`, closes without touching the top one.
// Taking out a queued view, even from the middle, refreshes and shows the top.
void UIManager::OnUIClosed(Ref<IUIView> ui)
{
    if (std::erase(State().queue, ui) > 0)
        ShowTopUI();
}

void UIManager::Register(const Type& view, Ref<IUIView> ui)
{
    if (ui)
        State().views[&view] = ui;
}

void UIManager::Unregister(const Type& view, Ref<IUIView> ui)
{
    if (!ui)
        return;
    // Runs before the registration ends, so while the view below is refreshed, the closing type is
    // still registered.
    OnUIClosed(ui);
    State().views.erase(&view);
}

Ref<IUIView> UIManager::GetUIView(const Type& view)
{
    const Ref<IUIView>* registered = State().views.TryGet(&view);
    return registered ? *registered : nullptr;
}

void UIManager::CloseUI(const Type& view)
{
    if (const Ref<IUIView> ui = GetUIView(view))
        ui->CloseUI();
    // Ends the registration even if the view was already destroyed or does not unregister itself
    // while closing.
    State().views.erase(&view);
}

void UIManager::CloseAllUI()
{
    // Emptied first, so that a view which unregisters while closing is not found in the queue and
    // `OnUIClosed` does not bring back the one below, which may be about to close too.
    State().queue.clear();
    for (const Type* type : RegisteredTypes())
        CloseUI(*type);
    State().views.clear();
}

void UIManager::CloseUIExcludes(const std::vector<const Type*>& excludes)
{
    if (excludes.empty())
        return;

    for (const Type* type : RegisteredTypes())
    {
        if (std::ranges::count(excludes, type) == 0)
            CloseUI(*type);
    }
}

// A later node replaces the one under the same name, while an empty name or a null node changes
// nothing, so this cannot remove an entry.
void UIManager::SetNode(const std::string& name, Ref<Transform> node)
{
    if (!name.empty() && node)
        State().nodes[name] = node;
}

Ref<Transform> UIManager::GetNode(const std::string& name)
{
    const Ref<Transform>* node = State().nodes.TryGet(name);
    return node ? *node : nullptr;
}

void UIManager::HideDebugPanel()
{
    UIUtils::SetActive(SceneObject::Find("UIDebugPanel"), false);
}

} // namespace Orvane
