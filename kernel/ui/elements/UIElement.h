#pragma once

#include "engine/base/Json.h"
#include "engine/base/OrderedMap.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Control.h"
#include "kernel/ui/UiForward.h"
#include "kernel/ui/elements/IUIElement.h"
#include "kernel/ui/elements/UIElementManager.h"

namespace Orvane
{

/// The base of the elements of the id-based stack. An element reaches its nodes by id through the node table
/// "Json/<NodeFilename()>.json", whose rows give a "path" below the element's root; an empty path is the
/// root. Every node operation does nothing for an id that the table did not give, and logs an error when the
/// node lacks the component that it needs. Pausing an element that has a canvas group shields it from the
/// pointer.
class UIElement : public Engine::Component, public IUIElement
{
public:
    int UIID() const final { return m_UIID; }
    int LayerID() const final { return m_LayerID; }

    /// Tells `InformNode` about every object at and below `root`, and lets its buttons report to
    /// `InformClick`.
    void Initialize(Engine::Ref<Engine::Transform> root) final;
    void Signature(int uiID, int layerID);

    void UIShow() { Owner().SetActive(true); }
    void UIHide() { Owner().SetActive(false); }

    void UIEnter() override {}
    void UIExit() override {}
    void UIPause() override;
    void UIResume() override;

protected:
    /// Parents before their children, inactive ones included.
    virtual void InformNode(const std::string& name, Engine::Ref<Engine::SceneObject> node);
    virtual void InformClick(const std::string& name, Engine::Ref<Engine::SceneObject> go);
    /// The name of the node table; empty for none.
    virtual std::string NodeFilename() const { return {}; }

    void OnCreate() override;
    void OnDestroy() override;

    template <std::derived_from<UIElement> T>
    static Engine::Ref<T> BindingElement(Engine::Ref<Engine::SceneObject> ui)
    {
        return UIElementManager::AddUIElement<T>(ui);
    }

    template <std::derived_from<UIElement> T>
    static Engine::Ref<T> AddElement(Engine::Ref<Engine::SceneObject> ui,
                                     Engine::Ref<Engine::Transform> parent)
    {
        return UIElementManager::InstantiateUI<T>(ui, parent);
    }

    // Nodes by id

    void ShowNode(int id);
    void HideNode(int id);
    bool FindNode(int id, Engine::Ref<Engine::SceneObject>& node) const;
    Engine::Ref<Engine::SceneObject> GetNode(int id) const;
    void DoNode(int id, const Engine::Action<Engine::Ref<Engine::SceneObject>>& callback) const;

    template <class T>
    bool FindComponent(int id, Engine::Ref<T>& component) const
    {
        const Engine::Ref<Engine::SceneObject> node = GetNode(id);
        component = node ? node->GetComponent<T>() : nullptr;
        return bool(component);
    }

    template <class T>
    bool FindComponentsInChildren(int id, std::vector<Engine::Ref<T>>& components) const
    {
        const Engine::Ref<Engine::SceneObject> node = GetNode(id);
        components = node ? node->GetComponentsInChildren<T>(Engine::Inactive::Include)
                          : std::vector<Engine::Ref<T>>();
        return !components.empty();
    }

    template <class T>
    void DoCallback(int id, const Engine::Action<Engine::Ref<T>>& callback) const
    {
        Engine::Ref<T> component;
        if (callback && FindComponent(id, component))
            callback(component);
    }

    void AddButtonCallback(int id, Engine::Action<> callback);
    void AddButtonCallback(int id, Engine::Action<Engine::Ref<Engine::SceneObject>> callback);
    void AddButtonCallback(
        int id, Engine::Action<Engine::Ref<Engine::Button>, Engine::Ref<Engine::SceneObject>> callback);
    void AddDownCallback(int id, Engine::Action<> callback);
    void AddDownCallback(int id, Engine::Action<Engine::Ref<Engine::SceneObject>> callback);
    void AddUpCallback(int id, Engine::Action<> callback);
    void AddUpCallback(int id, Engine::Action<Engine::Ref<Engine::SceneObject>> callback);
    void AddDownUpCallback(int id, Engine::Action<> down, Engine::Action<> up);
    void AddDownUpCallback(int id, Engine::Action<Engine::Ref<Engine::SceneObject>> down,
                           Engine::Action<Engine::Ref<Engine::SceneObject>> up);
    void AddToggleCallback(int id, Engine::Action<bool> callback);

    void SetTextContent(int id, std::string_view content);
    /// `temp` sets the override sprite and leaves the image's own.
    void SetImageSprite(int id, Engine::Ref<Engine::Sprite> sprite, bool temp = false);
    void SetRawImageTexture(int id, Engine::Ref<Engine::Texture> texture);
    /// Loads at once; the asset is released with the element's object.
    void SetImageResource(int id, const std::string& resName, bool temp = false);
    void SetRawImageResource(int id, const std::string& resName);
    void SetImageFillAmount(int id, float fillAmount);
    void SetRawImageUVRect(int id, const Engine::Rect& rect);
    void ButtonEnabled(int id);
    void ButtonDisabled(int id);

    int m_UIID = -1;
    int m_LayerID = 0;
    Engine::Ref<Engine::CanvasGroup> m_CanvasGroup;
    Engine::Ref<Engine::Transform> m_Transform;
    Engine::OrderedMap<int, Engine::Ref<Engine::SceneObject>> m_IntNodes;

private:
    friend class UIElementManager;

    void FillNodes();
    void AddNodeImpl(int nodeID, const Engine::Json* row);
    void InformChildren(const Engine::Transform& node);
    void BindButtonClicks(Engine::Ref<Engine::Transform> root);

    /// The node's `T`, or an error that names `typeName`.
    template <class T>
    Engine::Ref<T> Require(int id, std::string_view typeName) const;
    void LackOf(int id, std::string_view typeName) const;

    ORVANE_TYPE(UIElement, Engine::Component, m_CanvasGroup)
};

} // namespace Orvane
