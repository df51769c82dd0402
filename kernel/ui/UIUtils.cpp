/*
 * Carries out the helper operations on scene nodes, controls and listeners. Node helpers turn a
 * transform into its object through one function that accepts null, so a missing node becomes a
 * missing object for the next check to catch. Creating a view builds on copying a node, which in
 * turn builds on placing it at the origin. The listener functions run through two templates, one
 * for a single control and one for a numbered list, which share the check that logs bad arguments.
 */
#include "kernel/ui/UIUtils.h"

#include "engine/base/Numeric.h"
#include "engine/base/Text.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "kernel/core/extensions/NodeUtils.h"
#include "kernel/core/extensions/SceneObjectExtension.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/ui/UIViewBase.h"

namespace Orvane
{

using namespace Engine;

namespace
{

Ref<SceneObject> OwnerOf(Ref<Transform> node)
{
    return node ? &node->Owner() : nullptr;
}

// Reads the node's own flag, so a child counts as on even while its parent is off. The node must
// not be null.
bool IsSwitchedOn(const Ref<Transform>& node)
{
    return node->Owner().IsActiveSelf();
}

} // namespace

bool UIUtils::Accepts(std::string_view operation, bool valid)
{
    if (!valid)
        LogManager::FormatError("UIUtils {0} parameter is invalid!", operation);
    return valid;
}

void UIUtils::NodeActive(Ref<Transform> node, bool value)
{
    SetActive(OwnerOf(node), value);
}

void UIUtils::SetActive(Ref<SceneObject> go, bool active, bool compatibility)
{
    if (go)
        go->SetActive(active);
    if (!go || !active || !compatibility)
        return;

    const std::vector<Ref<Transform>> children = go->GetTransform().Children();
    // One direct child that is on ends the descent in this branch. Take A with children B and C,
    // both off, and D below B, which is on: A, B and C are activated, and B goes no deeper because
    // of D.
    if (std::ranges::any_of(children, IsSwitchedOn))
        return;
    for (const Ref<Transform>& child : children)
        SetActive(OwnerOf(child), true, true);
}

void UIUtils::AddChild(Ref<SceneObject> parent, Ref<SceneObject> ui)
{
    NodeUtils::AddChild(parent, ui, "UIUtils");
}

Ref<SceneObject> UIUtils::FindChild(Ref<SceneObject> parent, std::string_view name)
{
    return NodeUtils::FindChild(parent, name);
}

Ref<SceneObject> UIUtils::FindFirstChild(Ref<Transform> parent, std::string_view name)
{
    return NodeUtils::FindFirstChild(OwnerOf(parent), name);
}

void UIUtils::DestroyChildren(Ref<Transform> self, bool destroySelf)
{
    DestroyChildren(self, false, 0);
    if (destroySelf)
        Destroy(OwnerOf(self));
}

void UIUtils::DestroyChildren(Ref<Transform> parent, bool immediate, int keep)
{
    if (!parent)
        return;

    // A copy of the list keeps the indices valid while immediate destruction takes children from
    // the parent. With five children and a `keep` of 2, indices 2 to 4 go; a negative `keep`
    // counts as 0.
    const std::vector<Ref<Transform>> children = parent->Children();
    for (int index = std::max(keep, 0); index < std::ssize(children); ++index)
    {
        if (immediate)
            DestroyNow(OwnerOf(children[index]));
        else
            Destroy(OwnerOf(children[index]));
    }
}

std::string UIUtils::GetFullNodeName(Ref<Transform> node)
{
    return node ? node->Path() : "";
}

void UIUtils::ShowAtOrigin(Ref<SceneObject> go)
{
    if (!go)
        return;

    Transform& node = go->GetTransform();
    node.SetLocalPosition(Vector3(0.0f));
    node.SetRotation({});
    node.SetLocalScale(Vector3(1.0f));
    // Comes last, so that whatever runs on activation finds the node already placed.
    go->SetActive(true);
}

Ref<Transform> UIUtils::InstantiateStaticNode(Ref<Transform> pattern, Ref<Transform> parent)
{
    // Both arguments are required, so the one-argument form gives null for a template that has no
    // parent.
    const Ref<SceneObject> copy = pattern && parent ? Instantiate(pattern->Owner(), parent) : nullptr;
    if (!copy)
        return nullptr;

    const Ref<Transform> node = copy->GetTransform();
    SceneObjectExtension::TrimCloneNameSuffix(*copy);
    ShowAtOrigin(copy);
    return node;
}

Ref<Transform> UIUtils::InstantiateStaticNode(Ref<Transform> pattern)
{
    return pattern ? InstantiateStaticNode(pattern, pattern->Parent()) : nullptr;
}

Ref<UIViewBase> UIUtils::InstantiateUINode(Ref<Transform> pattern, Ref<Transform> parent)
{
    // A missing template, a missing parent and a failed copy all arrive here as null and give the
    // same log entry.
    const Ref<SceneObject> copy = OwnerOf(InstantiateStaticNode(pattern, parent));
    if (!Accepts("Instantiate ui node", bool(copy)))
        return nullptr;

    const Ref<UIViewBase> view = copy->GetComponent<UIViewBase>();
    if (!view)
    {
        LogManager::FormatError("UIUtils Instantiate ui node {0}: lack of components<UIViewBase>!",
                                copy->ToString());
        // The copy is already active under its parent, so it has to be removed. `view` is null
        // here and is returned as such.
        Destroy(copy);
    }
    return view;
}

Ref<UIViewBase> UIUtils::InstantiateUINode(Ref<Transform> pattern)
{
    return InstantiateUINode(pattern, pattern ? pattern->Parent() : nullptr);
}

void UIUtils::SetImageProgress(Ref<Image> image, float progress)
{
    if (image)
        image->SetFillAmount(progress);
}

void UIUtils::SetSliderProgress(Ref<Slider> slider, float progress)
{
    // A value outside 0 to 1 is cut to the nearer end, so 1.7 sets 1. SetImageProgress passes its
    // value on as given.
    if (slider)
        slider->SetValue(Clamp01(progress));
}

void UIUtils::SetTextContent(Ref<TextLabel> text, std::string_view content)
{
    if (text)
        text->SetText(std::string(content));
}

void UIUtils::SetTextFigure(Ref<TextLabel> text, std::int64_t figure)
{
    SetTextContent(text, ToText(figure));
}

void UIUtils::TextFigureCrement(Ref<TextLabel> text, bool increment)
{
    // A label of 41 becomes 42 or 40. An increment at the largest 64-bit value wraps to the
    // smallest, where plain signed addition would be undefined.
    if (const auto figure = text ? ParseNumber<std::int64_t>(text->Text()) : std::nullopt)
        SetTextFigure(text, WrappingAdd(*figure, increment ? 1 : -1));
}

void UIUtils::ToggleChange(Ref<Toggle> toggle, bool isOn)
{
    if (toggle)
        toggle->SetOn(isOn);
}

void UIUtils::DestroyTexture(Ref<RawImage> image)
{
    if (!image)
        return;
    Destroy(image->GetTexture());
    image->SetTexture(nullptr);
}

// `event` is a pointer to the control's event member, which lets one body serve every kind of
// control.
template <class Control, class... Args>
void UIUtils::Listen(std::string_view kind, Ref<Control> control, auto event, Action<Args...> callback)
{
    if (Accepts(fmt::format("add {} event", kind), control && callback))
        (*control.*event).Add(std::move(callback));
}

// `Args` are the event's own arguments. Each caller names them, because the compiler cannot deduce
// them from the parameters.
template <class... Args, class Control, class Callback>
void UIUtils::ListenToAll(std::string_view kind, const Controls<Control>& controls, auto event,
                          const Callback& callback)
{
    if (!Accepts(fmt::format("add {} events", kind), !controls.empty() && callback))
        return;

    for (int index = 0; index < std::ssize(controls); ++index)
    {
        // A gap is logged by its index from 0, and the controls after it keep their numbers. For a
        // slider, a null and a slider, the callbacks get 1 and 3, and the log names index 1. Each
        // handler holds its own copy of the callback, since it may run long after this call.
        if (const Ref<Control> control = controls[index])
            (*control.*event).Add([callback, index](Args... args) { callback(args..., index + 1); });
        else
            LogManager::FormatError("UIUtils add {0} events {0} is null: {1}", kind, index);
    }
}

void UIUtils::AddButtonEvent(Ref<Button> button, Action<> callback)
{
    Listen("button", button, &Button::onClick, std::move(callback));
}

void UIUtils::AddSliderEvent(Ref<Slider> slider, Action<float> callback)
{
    Listen("slider", slider, &Slider::onValueChanged, std::move(callback));
}

void UIUtils::AddInputEvent(Ref<InputField> input, Action<const std::string&> callback)
{
    Listen("input", input, &InputField::onValueChanged, std::move(callback));
}

void UIUtils::AddRichInputEvent(Ref<RichInputField> input, Action<const std::string&> callback)
{
    Listen("richInput", input, &InputField::onEndEdit, std::move(callback));
}

void UIUtils::AddToggleEvent(Ref<Toggle> toggle, Action<bool> callback)
{
    Listen("toggle", toggle, &Toggle::onValueChanged, std::move(callback));
}

void UIUtils::AddScrollRectEvent(Ref<ScrollView> scrollRect, Action<Vector2> callback)
{
    Listen("scrollRect", scrollRect, &ScrollView::onValueChanged, std::move(callback));
}

void UIUtils::AddButtonEvents(const Controls<Button>& buttons, const Action<int>& callback)
{
    // The empty list says that a click brings no argument, so the callback gets the button's
    // number alone.
    ListenToAll<>("button", buttons, &Button::onClick, callback);
}

void UIUtils::AddSliderEvents(const Controls<Slider>& sliders, const Action<float, int>& callback)
{
    ListenToAll<float>("slider", sliders, &Slider::onValueChanged, callback);
}

void UIUtils::AddInputEvents(const Controls<InputField>& inputs,
                             const Action<const std::string&, int>& callback)
{
    ListenToAll<const std::string&>("input", inputs, &InputField::onValueChanged, callback);
}

void UIUtils::AddRichInputEvents(const Controls<RichInputField>& inputs,
                                 const Action<const std::string&, int>& callback)
{
    ListenToAll<const std::string&>("richInput", inputs, &InputField::onEndEdit, callback);
}

void UIUtils::AddToggleEvents(const Controls<Toggle>& toggles, const Action<bool, int>& callback)
{
    ListenToAll<bool>("toggle", toggles, &Toggle::onValueChanged, callback);
}

void UIUtils::AddScrollRectEvents(const Controls<ScrollView>& scrollRects,
                                  const Action<Vector2, int>& callback)
{
    ListenToAll<Vector2>("scrollRect", scrollRects, &ScrollView::onValueChanged, callback);
}

} // namespace Orvane
