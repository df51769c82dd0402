/*
 * Loads interface elements by id, keeps the live instance of each in a registry, and drives them
 * through a stack or directly. A request reads the element's table row, instantiates its template
 * when the registry has no live element, and lets Adopt attach, sign and initialise the instance.
 * The registry and the stack are separate parts of one state: taking an element off one leaves it
 * in the other.
 */
#include "kernel/ui/elements/UIElementManager.h"

#include "engine/base/Immortal.h"
#include "engine/base/OrderedMap.h"
#include "engine/math/Rotation.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/extensions/SceneObjectExtension.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/UIElementSOConfig.h"
#include "kernel/ui/UIManager.h"
#include "kernel/ui/elements/UIElement.h"

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr std::string_view TemplateExtension = ".prefab";

struct ElementState
{
    /// The top is the last.
    std::vector<Ref<IUIElement>> stack;
    // An entry can outlive its element; Stored then gives null and the next load overwrites the
    // entry.
    OrderedMap<int, Ref<UIElement>> elements;
};

ElementState& State()
{
    return Immortal<ElementState>();
}

Ref<UIElement> Stored(int uiID)
{
    const Ref<UIElement>* element = State().elements.TryGet(uiID);
    return element && *element ? *element : nullptr;
}

std::string TemplateKey(const UIElementSOData& row)
{
    return row.resource + std::string(TemplateExtension);
}

/// The row of an element once the table is there, inside the call when it is cached.
void WithRow(int uiID, Action<const UIElementSOData&> found)
{
    // An id without a row ends here: `found` is not called and nothing is logged, unlike in
    // GetUIElement.
    DataSOManager::AsyncGet<UIElementSOConfig>(
        [uiID, found = std::move(found)](const UIElementSOConfig& config) {
            if (const UIElementSOData* row = config.Get(uiID))
                found(*row);
        });
}

} // namespace

void UIElementManager::Initialize()
{
    DataSOManager::Perch<UIElementSOConfig>();
}

void UIElementManager::Clear()
{
    State().elements.clear();
    State().stack.clear();
}

void UIElementManager::RemoveUI(int uiID)
{
    // The next request for this id finds nothing here and instantiates another copy.
    State().elements.erase(uiID);
}

void UIElementManager::ShowUI(int uiID, bool async)
{
    // `async` covers only the template. While the table is not cached, even a synchronous request
    // finishes after this call has returned.
    WithRow(uiID, [uiID, async](const UIElementSOData& row) {
        if (row.clearStack)
            ClearStack();
        if (row.manual)
            ManualEnterUI(uiID, async);
        else
            PushUI(uiID, async);
    });
}

void UIElementManager::HideUI(int uiID)
{
    WithRow(uiID, [uiID](const UIElementSOData& row) {
        if (row.manual)
            ManualExitUI(uiID);
        else
            PopUI(uiID);
    });
}

void UIElementManager::PushUI(int uiID, bool async)
{
    if (async)
        LoadUIElement(uiID, &UIElementManager::ElementPush);
    else
        ElementPush(GetUIElement(uiID));
}

void UIElementManager::PopUI(int uiID)
{
    const Ref<IUIElement> top = TopPeek();
    if (top && top->UIID() == uiID)
        ElementPop();
}

void UIElementManager::PopUI()
{
    ElementPop();
}

// Destroyed entries are dropped only from the top; one that lies under a live element stays until
// that element is popped.
Ref<IUIElement> UIElementManager::TopPeek()
{
    auto& stack = State().stack;
    // An element that was destroyed on the stack leaves it without being told.
    while (!stack.empty() && !stack.back())
        stack.pop_back();
    return stack.empty() ? nullptr : stack.back();
}

void UIElementManager::TopPause()
{
    ElementPause(TopPeek());
}

void UIElementManager::TopResume()
{
    ElementResume(TopPeek());
}

void UIElementManager::ManualEnterUI(int uiID, bool async)
{
    if (async)
        LoadUIElement(uiID, &UIElementManager::ElementEnter);
    else
        ElementEnter(GetUIElement(uiID));
}

void UIElementManager::ManualExitUI(int uiID)
{
    ElementExit(GetUIElement(uiID));
}

void UIElementManager::ManualPauseUI(int uiID)
{
    ElementPause(GetUIElement(uiID));
}

void UIElementManager::ManualResumeUI(int uiID)
{
    ElementResume(GetUIElement(uiID));
}

Ref<SceneObject> UIElementManager::PlaceCopy(Ref<SceneObject> ui, Ref<Transform> parent)
{
    const Ref<SceneObject> copy = Instantiate(ui, parent);
    Transform& transform = copy->GetTransform();
    transform.SetLocalPosition(Vector3(0.0f));
    // Position and scale are local but the rotation is in the world, so a turned parent does not
    // tilt the copy.
    transform.SetRotation(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    transform.SetLocalScale(Vector3(1.0f));
    copy->SetActive(true);
    return copy;
}

Ref<IUIElement> UIElementManager::GetUIElement(int uiID)
{
    if (const Ref<UIElement> element = Stored(uiID))
        return element;

    const UIElementSOConfig* config = DataSOManager::Get<UIElementSOConfig>();
    const UIElementSOData* row = config ? config->Get(uiID) : nullptr;
    if (!row)
    {
        LogManager::FormatError(
            "UIElementManager try to get a ui element( {0} ) in the configuration table does not exist!",
            uiID);
        return nullptr;
    }

    const std::string key = TemplateKey(*row);
    return Adopt(uiID, key, row->layer, AddressManager::InstantiateSync(key));
}

void UIElementManager::LoadUIElement(int uiID, Action<Ref<IUIElement>> loaded)
{
    if (const Ref<UIElement> element = Stored(uiID))
        return loaded(element);

    WithRow(uiID, [uiID, loaded = std::move(loaded)](const UIElementSOData& row) {
        const std::string key = TemplateKey(row);
        // Key and layer are copied out because the instance can arrive after this callback has
        // returned, when the row reference may no longer hold.
        const int layer = row.layer;
        AddressManager::InstantiateAsync(key, [uiID, key, layer, loaded](Ref<SceneObject> instance) {
            // A load of the same element that finished first wins; this copy would have no owner.
            if (const Ref<UIElement> stored = Stored(uiID))
            {
                if (instance)
                    DestroyNow(instance);
                // Both callers still get an answer: when two loads of element 5 overlap, the later
                // one destroys its copy and passes on the element of the earlier one.
                return loaded(stored);
            }
            if (const Ref<IUIElement> element = Adopt(uiID, key, layer, instance))
                loaded(element);
        });
    });
}

Ref<IUIElement> UIElementManager::Adopt(int uiID, const std::string& key, int layer,
                                        Ref<SceneObject> instance)
{
    if (!instance)
    {
        LogManager::FormatError("UIElementManager load ui element( {0} -> {1} ) failure!", uiID, key);
        return nullptr;
    }

    const Ref<UIElement> element = instance->GetComponent<UIElement>();
    if (!element)
    {
        LogManager::FormatError("UI element {0}: lack of components<UIElement>!", key);
        DestroyNow(instance);
        return nullptr;
    }

    SceneObjectExtension::TrimCloneNameSuffix(*instance);
    UIManager::AttachUI(instance, layer);
    // Panel, id and layer are in place before Initialize, whose InformNode calls may read them.
    // The registry gets the element last, so a lookup of this id during Initialize does not find
    // it.
    element->Signature(uiID, layer);
    element->Initialize(instance->GetTransform());
    State().elements[uiID] = element;
    return element;
}

void UIElementManager::ElementPush(Ref<IUIElement> element)
{
    if (!element)
        return;
    if (const Ref<IUIElement> top = TopPeek())
        top->UIPause();
    // Stacked before UIEnter runs, so if UIEnter pushes another element, this one is found as the
    // top and paused.
    State().stack.push_back(element);
    element->UIEnter();
}

void UIElementManager::ElementPop()
{
    if (!TopPeek())
        return;
    const Ref<IUIElement> top = State().stack.back();
    // Taken off before UIExit, so code run by the exit already sees the element below as the top.
    State().stack.pop_back();
    top->UIExit();
    if (const Ref<IUIElement> next = TopPeek())
        next->UIResume();
}

// Null is accepted here and in the three methods below, so callers can pass on the result of a
// failed load.
void UIElementManager::ElementEnter(Ref<IUIElement> element)
{
    if (element)
        element->UIEnter();
}

void UIElementManager::ElementExit(Ref<IUIElement> element)
{
    if (element)
        element->UIExit();
}

void UIElementManager::ElementPause(Ref<IUIElement> element)
{
    if (element)
        element->UIPause();
}

void UIElementManager::ElementResume(Ref<IUIElement> element)
{
    if (element)
        element->UIResume();
}

void UIElementManager::ClearStack()
{
    // The exits may push or pop.
    const std::vector<Ref<IUIElement>> stacked = State().stack;
    // Top first: a stack of 1, 4, 9 exits as 9, 4, 1. Unlike popping one by one, this resumes no
    // uncovered element in between. The final clear also drops what the exits pushed.
    for (auto element = stacked.rbegin(); element != stacked.rend(); ++element)
    {
        if (*element)
            (*element)->UIExit();
    }
    State().stack.clear();
}

} // namespace Orvane
