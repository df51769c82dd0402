/*
 * Finds or creates an instance of a requested view, shows it and hands it to the caller. `Obtain`
 * asks `FindUI` first, then instantiates, and passes the result through `AddUI` and `Present`;
 * `ObtainAsync` takes the same path but looks for a stored instance again when its own arrives.
 * The stores, the holder and the waiting indicators live in one shared state, and the request's
 * `UIType` chooses the store.
 */
#include "kernel/ui/prompts/UIAssistant.h"

#include "engine/base/Immortal.h"
#include "engine/content/Resources.h"
#include "engine/scene/Scene.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/extensions/SceneObjectExtension.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/ui/prompts/UIWaiting.h"

#include <unordered_map>

namespace Orvane
{

using namespace Engine;

namespace
{

using UIType = UIAssistant::UIType;
using Instances = std::unordered_map<const Type*, Ref<SceneObject>>;

// The stores are keyed by the view's type, whichever component a caller asked for. A `Ref` tests
// as null once its object is destroyed, so a stale entry reads as not found and the next load
// overwrites it.
struct AssistantState
{
    Ref<SceneObject> holder;
    Instances cacheUI;
    Instances nodeUI;
    Ref<UITipsWaiting> tipWait;
    Ref<UILocalWaiting> uiWait;
    Ref<UIBackgroundWaiting> uiBack;
};

AssistantState& State()
{
    return Immortal<AssistantState>();
}

Transform& Holder()
{
    Ref<SceneObject>& holder = State().holder;
    // Made on first use, and again if the object has been destroyed.
    if (!holder)
    {
        holder = SceneObject::Create("UIAssistant");
        SceneManager::KeepAcrossScenes(*holder);
    }
    return holder->GetTransform();
}

/// Null for the instances that are not stored.
Instances* StoreOf(UIType type)
{
    if (type == UIType::Cache)
        return &State().cacheUI;
    return type == UIType::Node ? &State().nodeUI : nullptr;
}

Ref<SceneObject> InstantiateResource(const Type& view)
{
    const std::string path = UIManager::GetResourcesName(view);
    Ref<SceneObject> pattern;
    LogManager::Guard([&] { pattern = Resources::Load<SceneObject>(path); });

    const Ref<SceneObject> instance = pattern ? Instantiate(pattern) : nullptr;
    // A pattern without an instance means that instantiating failed; no pattern means that loading
    // did.
    if (!instance)
        LogManager::FormatError("UIAssistant {0} resources ui( {1} ) failure!",
                                pattern ? "instantiate" : "load", path);
    return instance;
}

Ref<SceneObject> InstantiateAddress(const Type& view)
{
    const std::string key = UIManager::GetPrefabName(view);
    const Ref<SceneObject> instance = AddressManager::InstantiateSync(key);
    if (!instance)
        LogManager::FormatError("UIAssistant load ui( {0} ) failure!", key);
    return instance;
}

void Place(SceneObject& instance, UIType type)
{
    SceneObjectExtension::TrimCloneNameSuffix(instance);
    // Only `Node` instances move under the holder and so survive a change of scene.
    if (type == UIType::Node)
        instance.GetTransform().SetParent(Holder(), KeepPose::Local);
}

template <class T>
Ref<T> Indicator(Ref<T>& stored)
{
    // When one is stored, nothing is instantiated and the early return hands it out. After a
    // failed load the same return gives null, and the next call tries again.
    const Ref<SceneObject> instance = stored ? nullptr : InstantiateResource(TypeOf<T>());
    if (!instance)
        return stored;

    Place(*instance, UIType::Node);
    stored = instance->GetComponent<T>();
    if (!stored)
    {
        LogManager::FormatError("{0} lack of component<{0}>", TypeOf<T>().name);
        Destroy(instance);
    }
    return stored;
}

Ref<UITipsWaiting> GetTipWait()
{
    return Indicator(State().tipWait);
}

Ref<UILocalWaiting> GetWaitUI()
{
    return Indicator(State().uiWait);
}

Ref<UIBackgroundWaiting> GetBackUI()
{
    return Indicator(State().uiBack);
}

/// Tells the instance how it was loaded this time.
void RefreshUIType(SceneObject& go, UIAssistant::UIType type)
{
    if (const Ref<UIAssistantElement> element = go.GetComponent<UIAssistantElement>())
        element->SetUIType(type);
}

void SetShown(Ref<UIViewBase> view, bool shown)
{
    if (view)
        shown ? view->ShowUI() : view->HideUI();
}

} // namespace

void UIAssistant::Initialize()
{
    Holder();
}

// The holder and the waiting indicators stay in the state.
void UIAssistant::Exit()
{
    ClearCache();
    State().nodeUI.clear();
}

void UIAssistant::ClearCache()
{
    State().cacheUI.clear();
}

bool UIAssistant::Obtain(const Request& request, Source source, const Delivery& loaded)
{
    if (!loaded)
        return false;
    if (const Ref<SceneObject> stored = FindUI(request))
        return Present(request, stored, loaded);

    // `AddUI` comes before `Present`, so a show hook or callback that asks for the same stored
    // view finds this instance instead of loading another.
    const Ref<SceneObject> instance =
        source == Source::Resources ? InstantiateResource(*request.view) : InstantiateAddress(*request.view);
    return instance && AddUI(request, instance) && Present(request, instance, loaded);
}

bool UIAssistant::Obtain(const Request& request, Source source, Ref<SceneObject>& go)
{
    // Cleared first, so that a failure leaves null and not the caller's old object. Capturing `go`
    // by reference works because the delivery runs before `Obtain` returns.
    go = nullptr;
    return Obtain(request, source, [&go](Ref<Object> delivered) { go = delivered.As<SceneObject>(); });
}

void UIAssistant::ObtainManually(const Request& request, Source source, const Delivery& loaded)
{
    Ref<SceneObject> unwanted;
    if (loaded)
        Obtain(request, source, loaded);
    else if (!request.component)
        Obtain(request, source, unwanted);
}

void UIAssistant::ObtainAsync(const Request& request, const Delivery& loaded)
{
    if (!loaded)
        return;
    if (const Ref<SceneObject> stored = FindUI(request))
    {
        Present(request, stored, loaded);
        return;
    }

    const std::string key = UIManager::GetPrefabName(*request.view);
    // The captures are copies, because the instance may arrive after this call has returned.
    AddressManager::InstantiateAsync(key, [request, loaded, key](Ref<SceneObject> instance) {
        if (!instance)
            return LogManager::FormatError("UIAssistant async load ui( {0} ) failure!", key);

        // Two loads of one `Cache` view may both start before either is stored. The second to
        // arrive destroys its own instance and presents the first. For `None` nothing is ever
        // found, so each load keeps its own.
        if (const Ref<SceneObject> storedMeanwhile = FindUI(request))
        {
            Destroy(instance);
            Present(request, storedMeanwhile, loaded);
        }
        else if (AddUI(request, instance))
        {
            Present(request, instance, loaded);
        }
    });
}

Ref<SceneObject> UIAssistant::FindUI(const Request& request)
{
    const Instances* store = StoreOf(request.type);
    return store && store->contains(request.view) ? store->at(request.view) : nullptr;
}

bool UIAssistant::AddUI(const Request& request, Ref<SceneObject> instance)
{
    Place(*instance, request.type);
    // Checked before storing, so that an instance without the wanted component never gets into a
    // store.
    if (!PartOf(request, *instance))
    {
        Destroy(instance);
        return false;
    }
    if (Instances* store = StoreOf(request.type))
        (*store)[request.view] = instance;
    return true;
}

Ref<Object> UIAssistant::PartOf(const Request& request, SceneObject& go)
{
    if (!request.component)
        return go;

    const Ref<Component> component = go.GetComponent(*request.component);
    if (!component)
        LogManager::FormatError("UI {0} lack of component: {1}", request.view->name, request.component->name);
    return component;
}

bool UIAssistant::Present(const Request& request, Ref<SceneObject> go, const Delivery& loaded)
{
    const Ref<Object> part = PartOf(request, *go);
    if (!part)
        return false;

    // The type is set before showing, so that a view which closes itself in a show hook already
    // follows the right one.
    RefreshUIType(*go, request.type);
    SetShown(go->GetComponent<UIViewBase>(), true);

    // Showing runs hooks, which may destroy it.
    if (!part)
        return false;
    loaded(part);
    return true;
}

void UIAssistant::Unload(const Request& request)
{
    // `None` has no store, so this returns early and leaves the closing to
    // `UIAssistantElement::CloseUI`.
    const Ref<SceneObject> stored = FindUI(request);
    if (!stored)
        return;

    if (request.type == UIType::Node)
        return SetShown(stored->GetComponent<UIViewBase>(), false);
    // `stored` still refers to the object after the entry is gone. Erasing first means that a
    // lookup during the destruction does not find it.
    State().cacheUI.erase(request.view);
    Destroy(stored);
}

void UIAssistant::TipsWaiting(float time)
{
    if (const Ref<UITipsWaiting> indicator = GetTipWait())
        indicator->Show(time);
}

void UIAssistant::ShowWaiting()
{
    SetShown(GetWaitUI(), true);
}

void UIAssistant::HideWaiting()
{
    SetShown(GetWaitUI(), false);
}

void UIAssistant::ShowBackWaiting()
{
    SetShown(GetBackUI(), true);
}

void UIAssistant::HideBackWaiting()
{
    SetShown(GetBackUI(), false);
}

void UIAssistantElement::CloseUI()
{
    // `Cache` and `Node` instances have already been destroyed or hidden by `UIAssistant::Unload`,
    // so only the unstored ones go on to the base.
    if (m_Type == UIType::None)
        UIViewBase::CloseUI();
}

} // namespace Orvane
