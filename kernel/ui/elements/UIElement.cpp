/*
 * Gives a UI element access to its scene nodes by number. OnCreate reads a JSON table of ids and
 * paths into m_IntNodes; the setters and callback methods then look a node up there and, mostly
 * through Require, fetch the component they act on. A missing node makes such a call do nothing,
 * while a missing component is also logged. Initialize is a second route that works by name: it
 * reports the nodes under a root to InformNode and their button clicks to InformClick.
 */
#include "kernel/ui/elements/UIElement.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "kernel/assets/AddressBinders.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/json/JsonParsers.h"
#include "kernel/ui/UIPointerEvents.h"

#include <nlohmann/json.hpp>

namespace Orvane
{

using namespace Engine;

// Each call adds click listeners, so a second call for the same root makes one click arrive twice
// at InformClick.
void UIElement::Initialize(Ref<Transform> root)
{
    if (!root)
        return;
    InformChildren(*root);
    BindButtonClicks(root);
}

void UIElement::Signature(int uiID, int layerID)
{
    m_UIID = uiID;
    m_LayerID = layerID;
}

// Stops input only: the element stays visible, but its canvas group lets pointer hits through
// until UIResume.
void UIElement::UIPause()
{
    if (m_CanvasGroup)
        m_CanvasGroup->SetBlocksRaycasts(false);
}

void UIElement::UIResume()
{
    if (m_CanvasGroup)
        m_CanvasGroup->SetBlocksRaycasts(true);
}

void UIElement::InformNode(const std::string&, Ref<SceneObject>) {}

void UIElement::InformClick(const std::string&, Ref<SceneObject>) {}

void UIElement::OnCreate()
{
    // Set before FillNodes, because AddNodeImpl resolves the paths from m_Transform.
    m_Transform = GetTransform();
    if (!m_CanvasGroup)
        m_CanvasGroup = Owner().GetComponent<CanvasGroup>();
    FillNodes();
}

void UIElement::OnDestroy()
{
    if (m_UIID >= 0)
        UIElementManager::RemoveUI(m_UIID);
    m_Transform = nullptr;
    m_IntNodes.clear();
}

void UIElement::FillNodes()
{
    const std::string name = NodeFilename();
    if (name.empty())
        return;

    // Loaded synchronously, so that the ids can be used as soon as OnCreate returns. An empty file
    // name, handled above, means an element without a table and is no error.
    SharedJsonTable table;
    if (!JsonAddressParser::TryGetSync(name, table))
        return LogManager::Error("UIElement can't find the node json file: " + name);

    table->ForEach([this](int key, const Json& row) { AddNodeImpl(key, &row); });
}

// Adds one row of the table. With the path "Close" the id stands for that child, and with an empty
// or null path for the element's own object. A path that finds no child adds nothing and logs
// nothing, so the id later acts as a missing node. Of two rows with the same id the first is kept.
void UIElement::AddNodeImpl(int nodeID, const Json* row)
{
    const std::string& name = Owner().Name();
    if (!row || nodeID < 0)
        return LogManager::FormatError("UIElement {0} add the node( {1} ) is null data!", name, nodeID);

    // A path key that is missing or not a string makes the JSON library throw. Caught here, that
    // costs only this row, and the rest of the table is still read.
    try
    {
        if (m_IntNodes.contains(nodeID))
            return LogManager::FormatError("UIElement {0} add the node( {1} ) is repeated!", name, nodeID);

        const Json& path = row->at("path");
        const std::string text = path.is_null() ? std::string() : path.get<std::string>();
        if (text.empty())
            m_IntNodes[nodeID] = Owner();
        else if (const Ref<Transform> child = m_Transform->Find(text))
            m_IntNodes[nodeID] = child->Owner();
    }
    catch (const std::exception& error)
    {
        LogManager::FormatError("UIElement {0} add the node( {1} ) exception: {2}", name, nodeID,
                                error.what());
    }
}

// Goes depth first and reports each node before its children, so the root itself comes first.
void UIElement::InformChildren(const Transform& node)
{
    InformNode(node.Name(), node.Owner());
    for (const Ref<Transform>& child : node.Children())
    {
        if (child)
            InformChildren(*child);
    }
}

void UIElement::BindButtonClicks(Ref<Transform> root)
{
    // Inactive buttons are included, as they would otherwise have no listener when they are shown
    // later.
    for (const Ref<Button>& button : root->Owner().GetComponentsInChildren<Button>(Inactive::Include))
    {
        const Ref<SceneObject> go = button->Owner();
        // The name is read at the time of the click, and the object is tested because it may be
        // gone by then.
        button->onClick.Add({this, [this, go] {
                                 if (go)
                                     InformClick(go->Name(), go);
                             }});
    }
}

void UIElement::LackOf(int id, std::string_view typeName) const
{
    LogManager::FormatError("UIElement {0} the node {1}: lack of components<{2}>!", Owner().Name(), id,
                            typeName);
}

// The common way from an id to a component; typeName serves only the log message. As the template
// is defined here, other source files cannot instantiate it.
template <class T>
Ref<T> UIElement::Require(int id, std::string_view typeName) const
{
    const Ref<SceneObject> node = GetNode(id);
    if (!node)
        return nullptr;
    const Ref<T> component = node->GetComponent<T>();
    if (!component)
        LackOf(id, typeName);
    return component;
}

void UIElement::ShowNode(int id)
{
    if (const Ref<SceneObject> node = GetNode(id))
        node->SetActive(true);
}

void UIElement::HideNode(int id)
{
    if (const Ref<SceneObject> node = GetNode(id))
        node->SetActive(false);
}

bool UIElement::FindNode(int id, Ref<SceneObject>& node) const
{
    node = GetNode(id);
    return bool(node);
}

Ref<SceneObject> UIElement::GetNode(int id) const
{
    const Ref<SceneObject>* node = id >= 0 ? m_IntNodes.TryGet(id) : nullptr;
    // An entry can outlive its object, so the Ref in it is tested as well as the pointer to it.
    return node && *node ? *node : nullptr;
}

void UIElement::DoNode(int id, const Action<Ref<SceneObject>>& callback) const
{
    if (const Ref<SceneObject> node = callback ? GetNode(id) : nullptr)
        callback(node);
}

void UIElement::AddButtonCallback(int id, Action<> callback)
{
    // An empty callback is sorted out before the lookup, so it adds no listener and logs no
    // missing Button.
    if (const Ref<Button> button = callback ? Require<Button>(id, "Button") : nullptr)
        button->onClick.Add(std::move(callback));
}

void UIElement::AddButtonCallback(int id, Action<Ref<SceneObject>> callback)
{
    if (const Ref<Button> button = callback ? Require<Button>(id, "Button") : nullptr)
    {
        const Ref<SceneObject> go = button->Owner();
        button->onClick.Add([callback = std::move(callback), go] { callback(go); });
    }
}

void UIElement::AddButtonCallback(int id, Action<Ref<Button>, Ref<SceneObject>> callback)
{
    if (const Ref<Button> button = callback ? Require<Button>(id, "Button") : nullptr)
    {
        const Ref<SceneObject> go = button->Owner();
        button->onClick.Add([callback = std::move(callback), button, go] { callback(button, go); });
    }
}

void UIElement::AddDownCallback(int id, Action<> callback)
{
    AddDownUpCallback(id, std::move(callback), Action<>());
}

void UIElement::AddDownCallback(int id, Action<Ref<SceneObject>> callback)
{
    AddDownUpCallback(id, std::move(callback), Action<Ref<SceneObject>>());
}

void UIElement::AddUpCallback(int id, Action<> callback)
{
    AddDownUpCallback(id, Action<>(), std::move(callback));
}

void UIElement::AddUpCallback(int id, Action<Ref<SceneObject>> callback)
{
    AddDownUpCallback(id, Action<Ref<SceneObject>>(), std::move(callback));
}

// The two halves are independent and an empty one is skipped, which AddDownCallback and
// AddUpCallback rely on. One lookup serves both, so a missing handler is logged once. The handler
// must already be on the node; none is added here.
void UIElement::AddDownUpCallback(int id, Action<> down, Action<> up)
{
    const Ref<UIDownUpHandler> handler =
        down || up ? Require<UIDownUpHandler>(id, "UIDownUpHandler") : nullptr;
    if (!handler)
        return;
    if (down)
        handler->onDown.Add(std::move(down));
    if (up)
        handler->onUp.Add(std::move(up));
}

void UIElement::AddDownUpCallback(int id, Action<Ref<SceneObject>> down, Action<Ref<SceneObject>> up)
{
    const Ref<UIDownUpHandler> handler =
        down || up ? Require<UIDownUpHandler>(id, "UIDownUpHandler") : nullptr;
    if (!handler)
        return;
    const Ref<SceneObject> go = handler->Owner();
    if (down)
        handler->onDown.Add([down = std::move(down), go] { down(go); });
    if (up)
        handler->onUp.Add([up = std::move(up), go] { up(go); });
}

void UIElement::AddToggleCallback(int id, Action<bool> callback)
{
    if (const Ref<Toggle> toggle = callback ? Require<Toggle>(id, "Toggle") : nullptr)
        toggle->onValueChanged.Add(std::move(callback));
}

void UIElement::SetTextContent(int id, std::string_view content)
{
    if (const Ref<TextLabel> text = Require<TextLabel>(id, "Text"))
        text->SetText(std::string(content));
}

// With temp the sprite goes in as the image's override, and SetSprite is not called.
void UIElement::SetImageSprite(int id, Ref<Sprite> sprite, bool temp)
{
    const Ref<Image> image = Require<Image>(id, "Image");
    if (image && temp)
        image->SetOverrideSprite(sprite);
    else if (image)
        image->SetSprite(sprite);
}

void UIElement::SetRawImageTexture(int id, Ref<Texture> texture)
{
    if (const Ref<RawImage> image = Require<RawImage>(id, "RawImage"))
        image->SetTexture(texture);
}

void UIElement::SetImageResource(int id, const std::string& resName, bool temp)
{
    // The image is found before anything is loaded, so that a missing node or an empty name costs
    // no load.
    const Ref<Image> image = resName.empty() ? nullptr : Require<Image>(id, "Image");
    if (!image)
        return;

    AssetHandle<Sprite> handle;
    const Ref<Sprite> sprite = AddressManager::LoadAssetSync<Sprite>(resName, handle);
    if (!sprite)
        return LogManager::FormatError("UIElement {0} the node {1} failure load resource: {2}",
                                       Owner().Name(), id, resName);
    // The binder gets the element's own object, not the image's node, together with the handle
    // that keeps track of the loaded sprite.
    AddressSpriteBinder::BindOrRelease(Owner(), handle, sprite);
    SetImageSprite(id, sprite, temp);
}

void UIElement::SetRawImageResource(int id, const std::string& resName)
{
    const Ref<RawImage> image = resName.empty() ? nullptr : Require<RawImage>(id, "RawImage");
    if (!image)
        return;

    AssetHandle<Texture> handle;
    const Ref<Texture> texture = AddressManager::LoadAssetSync<Texture>(resName, handle);
    // A failed load ends here and leaves the previous texture in place.
    if (!texture)
        return LogManager::FormatError("UIElement {0} the node {1} failure load texture: {2}", Owner().Name(),
                                       id, resName);
    AddressTexture2DBinder::BindOrRelease(Owner(), handle, texture);
    image->SetTexture(texture);
}

void UIElement::SetImageFillAmount(int id, float fillAmount)
{
    if (const Ref<Image> image = Require<Image>(id, "Image"))
        image->SetFillAmount(fillAmount);
}

void UIElement::SetRawImageUVRect(int id, const Rect& rect)
{
    if (const Ref<RawImage> image = Require<RawImage>(id, "RawImage"))
        image->SetUVRect(rect);
}

// Switches the component and not the node, so unlike HideNode it leaves the object active.
void UIElement::ButtonEnabled(int id)
{
    if (const Ref<Button> button = Require<Button>(id, "Button"))
        button->SetEnabled(true);
}

void UIElement::ButtonDisabled(int id)
{
    if (const Ref<Button> button = Require<Button>(id, "Button"))
        button->SetEnabled(false);
}

} // namespace Orvane
