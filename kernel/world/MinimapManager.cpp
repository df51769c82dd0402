/*
 * Places icons in the world for the minimap camera and runs the minimap's screen view, with both
 * sharing one state object behind `State()`. A free-standing icon goes through two asynchronous
 * steps, the table row and then the instantiation. Its id is in the map from the start, so
 * `RemoveIcon` and `Clear` can make a late arrival void. Parented icons share the row lookup and
 * the factor but are not recorded. The icons rescale themselves on zoom events, and the view's
 * buttons call back into the manager's static methods.
 */
#include "kernel/world/MinimapManager.h"

#include "engine/base/Immortal.h"
#include "engine/content/Resources.h"
#include "engine/ui/Control.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/extensions/SceneObjectExtension.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/MinimapSOConfig.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/media/camera/CameraComponents.h"

#include <fmt/format.h>

#include <map>

namespace Orvane
{

using namespace Engine;
namespace
{

constexpr int mc_DefaultPanelID = 3;

struct MinimapState
{
    // Read by `GetUI` at the moment it creates the view, so `MapShow` stores it first.
    int uiPanelID = mc_DefaultPanelID;
    // Null until `GetUI` succeeds, and again after `ResetUI`.
    Ref<UIMinimap> uiMinimap;
    Ref<SceneObject> root;
    UIntIDGenerator idGenerator;
    /// An entry without an icon is still loading.
    std::map<std::uint32_t, Ref<MinimapIcon>> icons;
    /// Counts the clears, so that an icon requested before one knows it is stale when it arrives.
    std::uint64_t clears = 0;
};

MinimapState& State()
{
    return Immortal<MinimapState>();
}

/// The icon component of a new icon object, with the row's factor applied.
Ref<MinimapIcon> PrepareIcon(SceneObject& icon, float factor)
{
    // The asset may come with the component or without it; either way there is one to carry the
    // factor.
    const Ref<MinimapIcon> component = icon.GetOrAddComponent<MinimapIcon>();
    component->SetFactor(factor);
    return component;
}

/// Hands the row to `found` once the table is there; a missing row is silent, a row without an address is
/// logged.
void WithRow(int configID, Action<const MinimapSOData&> found)
{
    // The callback may run after the caller has returned, so it owns the id and the action instead
    // of referring to them.
    DataSOManager::AsyncGet<MinimapSOConfig>(
        [configID, found = std::move(found)](const MinimapSOConfig& config) {
            const MinimapSOData* row = config.Get(configID);
            if (row == nullptr)
                return;
            if (row->assetKey.empty())
            {
                LogManager::Error(fmt::format("MinimapManager add icon asset key is null: {}", configID));
                return;
            }
            found(*row);
        });
}

} // namespace

// The authored scale is taken once, before any zoom is applied. `ZoomChanged` multiplies this
// stored value; starting from the current scale would compound with each event.
void MinimapIcon::OnCreate()
{
    m_Transform = &GetTransform();
    m_Scale = m_Transform->LocalScale();
}

void MinimapIcon::OnStart()
{
    // The event reports only later changes, so the zoom in force now has to be applied by hand.
    CameraZoom();
    EventDispatcher::AddEventListener(Events::MinimapEvent::ZoomChanged,
                                      Action<float>{this, &MinimapIcon::ZoomChanged});
}

void MinimapIcon::OnDestroy()
{
    // Built from the same object and method as in `OnStart`, which is what identifies the listener
    // to remove.
    EventDispatcher::RemoveEventListener(Events::MinimapEvent::ZoomChanged,
                                         Action<float>{this, &MinimapIcon::ZoomChanged});
    m_Transform = nullptr;
}

void MinimapIcon::SetFactor(float factor)
{
    // The factor is a divisor in `ZoomChanged`, so 0 leaves the previous one in place.
    if (factor == 0.0f)
        return;
    m_Factor = factor;
    CameraZoom();
}

void MinimapIcon::CameraZoom()
{
    const float zoom = CameraMinimap::GetZoom();
    if (zoom > 0.0f)
        ZoomChanged(zoom);
}

// With an authored scale of 1 and a factor of 5, a zoom of 10 gives a local scale of 2: the camera
// sees twice as much, and the icon grows to match. Does nothing before `OnCreate` or after
// `OnDestroy`, when there is no transform.
void MinimapIcon::ZoomChanged(float zoom)
{
    if (m_Transform && m_Factor != 0.0f)
        m_Transform->SetLocalScale(m_Scale * zoom / m_Factor);
}

void MinimapIcon::Synchronization(const Vector3& position)
{
    if (m_Transform)
        m_Transform->SetPosition(position);
}

void MinimapIcon::Synchronization(const Vector3& position, const Quaternion& rotation)
{
    if (m_Transform)
    {
        m_Transform->SetPosition(position);
        m_Transform->SetRotation(rotation);
    }
}

void MinimapIcon::Show()
{
    Owner().SetActive(true);
}

void MinimapIcon::Hide()
{
    Owner().SetActive(false);
}

void MinimapIcon::DestroyIcon()
{
    // Destroys the whole icon object, not just this component.
    Destroy(Owner());
}

void UIMinimap::OnCreate()
{
    Register<UIMinimap>();
    m_ButtonClose = NodeAt<Button>(0);
    m_ButtonZoomIn = NodeAt<Button>(1);
    m_ButtonZoomOut = NodeAt<Button>(2);
    UIUtils::AddButtonEvent(m_ButtonClose, {this, &UIMinimap::OnButtonClose});
    UIUtils::AddButtonEvent(m_ButtonZoomIn, {this, &UIMinimap::OnButtonZoomIn});
    UIUtils::AddButtonEvent(m_ButtonZoomOut, {this, &UIMinimap::OnButtonZoomOut});
}

void UIMinimap::OnDestroy()
{
    // Only the view on record clears the record; an older one destroyed late must not make the
    // manager forget its successor.
    if (State().uiMinimap.Get() == this)
        MinimapManager::ResetUI();
    Unregister<UIMinimap>();
}

void UIMinimap::OnButtonClose()
{
    MinimapManager::MapHide();
}

void UIMinimap::OnButtonZoomIn()
{
    MinimapManager::MapZoomIn();
}

void UIMinimap::OnButtonZoomOut()
{
    MinimapManager::MapZoomOut();
}

void MinimapManager::Initialize()
{
    DataSOManager::Perch<MinimapSOConfig>();
}

std::uint32_t MinimapManager::AddIcon(int configID, const Vector3& position)
{
    if (configID < 1)
        return 0;
    // The root must exist before the row arrives, because the callback gives up without one.
    InitRootNode();
    const std::uint32_t uniqueID = GenerateID();
    // The empty entry marks the id as wanted. Erasing it is all `RemoveIcon` needs to do to cancel
    // an icon that is still loading.
    State().icons.emplace(uniqueID, nullptr);
    // Ids restart after `Clear`, so an id alone does not identify a request. If id 1 is loading at
    // count 0 and `Clear` runs, the next icon may be id 1 again, but the old request still carries
    // 0 against the new 1.
    const std::uint64_t clears = State().clears;
    WithRow(configID, [uniqueID, clears, position](const MinimapSOData& row) {
        const Ref<SceneObject> root = State().root;
        // A root alone proves nothing: after a `Clear`, another `AddIcon` may already have made a
        // new one. The count tells the two apart.
        if (!root || clears != State().clears)
            return;
        // Copied out because the instantiation callback runs later and should not depend on the
        // row reference.
        const float factor = row.factor;
        AddressManager::InstantiateAsync(
            row.assetKey,
            Action<Ref<SceneObject>>([uniqueID, clears, factor, position](Ref<SceneObject> icon) {
                if (!icon)
                    return;
                MinimapState& state = State();
                const auto entry = state.icons.find(uniqueID);
                // The same test again, since `Clear` or `RemoveIcon` may have run during the
                // instantiation. The object exists by now, so it has to be destroyed and not
                // merely ignored.
                if (clears != state.clears || entry == state.icons.end())
                {
                    Destroy(icon);
                    return;
                }
                entry->second = PrepareIcon(*icon, factor);
                icon->GetTransform().SetPosition(position);
                icon->SetName(std::to_string(uniqueID));
                icon->SetActive(true);
            }),
            &root->GetTransform());
    });
    return uniqueID;
}

void MinimapManager::AddIcon(int configID, Ref<Transform> parent, Action<Ref<SceneObject>> loaded)
{
    if (configID < 1)
        return;
    WithRow(configID, [parent, loaded = std::move(loaded)](const MinimapSOData& row) {
        // The parent may have gone while the table was loading.
        if (!parent)
            return;
        const float factor = row.factor;
        AddressManager::InstantiateAsync(row.assetKey,
                                         Action<Ref<SceneObject>>([factor, loaded](Ref<SceneObject> icon) {
                                             if (!icon)
                                                 return;
                                             PrepareIcon(*icon, factor);
                                             icon->GetTransform().SetLocalPosition(Vector3(0.0f));
                                             SceneObjectExtension::TrimCloneNameSuffix(*icon);
                                             if (loaded)
                                                 loaded(icon);
                                             // Tested again because `loaded` runs in between and
                                             // may have disposed of the icon. Activation comes
                                             // last, so the callback can set the icon up first.
                                             if (icon)
                                                 icon->SetActive(true);
                                         }),
                                         parent);
    });
}

void MinimapManager::Synchronization(std::uint32_t uniqueID, const Vector3& position)
{
    if (const Ref<MinimapIcon> icon = GetIcon(uniqueID))
        icon->Synchronization(position);
}

void MinimapManager::Synchronization(std::uint32_t uniqueID, const Vector3& position,
                                     const Quaternion& rotation)
{
    if (const Ref<MinimapIcon> icon = GetIcon(uniqueID))
        icon->Synchronization(position, rotation);
}

void MinimapManager::RemoveIcon(std::uint32_t uniqueID)
{
    if (uniqueID == 0)
        return;
    MinimapState& state = State();
    const auto entry = state.icons.find(uniqueID);
    if (entry == state.icons.end())
        return;
    // Keeps the icon reachable after the erase, which invalidates `entry`. For an icon still
    // loading it is null, and the erase alone is the cancellation.
    const Ref<MinimapIcon> icon = entry->second;
    state.icons.erase(entry);
    if (icon)
        icon->DestroyIcon();
}

void MinimapManager::Clear()
{
    MinimapState& state = State();
    // The map is moved out first, so the shared state is already empty while the icons are being
    // destroyed. The `clear` that follows is needed because a moved-from map has no guaranteed
    // content.
    const auto icons = std::move(state.icons);
    state.icons.clear();
    for (const auto& [uniqueID, icon] : icons)
        if (icon)
            icon->DestroyIcon();
    if (state.root)
        Destroy(state.root);
    state.root = nullptr;
    state.idGenerator.Reset();
    // Goes with the id reset: without it, an icon requested earlier could take the entry of a new
    // icon that has the same id.
    ++state.clears;
    ResetUI();
}

// The panel applies only when this call creates the view; a view that already exists stays where
// it was attached.
void MinimapManager::MapShow(int panelID)
{
    State().uiPanelID = panelID;
    EventDispatcher::TriggerEvent(Events::MinimapEvent::CameraOn);
    if (const Ref<UIMinimap> view = GetUI())
        view->ShowUI();
}

void MinimapManager::MapHide()
{
    if (const Ref<UIMinimap> view = GetUI())
        view->CloseUI();
    EventDispatcher::TriggerEvent(Events::MinimapEvent::CameraOff);
}

void MinimapManager::MapZoomIn()
{
    CameraMinimap::ZoomIn();
}

void MinimapManager::MapZoomOut()
{
    CameraMinimap::ZoomOut();
}

// The view is recorded only after every step has succeeded, so a failed call leaves nothing behind
// and the next call tries again.
Ref<UIMinimap> MinimapManager::GetUI()
{
    MinimapState& state = State();
    if (state.uiMinimap)
        return state.uiMinimap;
    const std::string name = UIManager::GetResourcesName<UIMinimap>();
    Ref<SceneObject> original;
    LogManager::Guard([&] { original = Resources::Load<SceneObject>(name); });
    if (!original)
    {
        LogManager::Error("MinimapManager load resources ui( " + name + " ) failure!");
        return nullptr;
    }
    const Ref<SceneObject> instance = Instantiate(original);
    if (!instance)
    {
        LogManager::Error("MinimapManager instantiate resources ui( " + name + " ) failure!");
        return nullptr;
    }
    SceneObjectExtension::TrimCloneNameSuffix(*instance);
    UIManager::AttachUI(instance, state.uiPanelID);
    const Ref<UIMinimap> view = instance->GetComponent<UIMinimap>();
    if (!view)
    {
        LogManager::Error("UIMinimap lack of component<UIMinimap>");
        // The instance is already attached to the panel here, so it is removed before giving up.
        DestroyNow(instance);
        return nullptr;
    }
    state.uiMinimap = view;
    return view;
}

void MinimapManager::ResetUI()
{
    State().uiMinimap = nullptr;
}

std::uint32_t MinimapManager::GenerateID()
{
    return State().idGenerator.GenerateID();
}

void MinimapManager::InitRootNode()
{
    MinimapState& state = State();
    if (state.root)
        return;
    state.root = SceneObject::Create("MinimapRoot");
    state.root->GetTransform().SetPosition(Vector3(0.0f));
    state.root->SetActive(true);
}

Ref<SceneObject> MinimapManager::Root()
{
    return State().root;
}

// Null means either an unknown id or an icon still loading; `HasIcon` tells them apart, being true
// for the second.
Ref<MinimapIcon> MinimapManager::GetIcon(std::uint32_t uniqueID)
{
    const auto entry = State().icons.find(uniqueID);
    return entry == State().icons.end() ? nullptr : entry->second;
}

bool MinimapManager::HasIcon(std::uint32_t uniqueID)
{
    return State().icons.contains(uniqueID);
}

int MinimapManager::UIPanelID()
{
    return State().uiPanelID;
}

} // namespace Orvane
