#pragma once

#include "kernel/ui/UIManager.h"
#include "kernel/ui/UIUtils.h"

namespace Orvane
{

/// Base of every view. One that wants to be found by its type, and to bring back the view below it when it
/// closes, registers itself:
///
///     void OnCreate() override { Register<ShopView>(); }
///     void OnDestroy() override { Unregister<ShopView>(); }
class UIViewBase : public Engine::Component, public IUIView
{
public:
    /// The template's nodes, which a subclass reads by position.
    std::vector<UIUtils::Injection> nodes;

    /// That of the record it shows; -1 without one.
    int ID() const { return m_ID; }

    Engine::Ref<Engine::SceneObject> GetGO() const final { return Owner(); }
    void InitNull() final { InitUI(nullptr); }
    void InitData(const IUIData& data) final;
    void ShowUI() final { Owner().SetActive(true); }
    void HideUI() final { Owner().SetActive(false); }

    void PassData(const Engine::Value& /*data*/) override {}

    /// Destroys the view's object at the end of the frame.
    void CloseUI() override { Destroy(Owner()); }

protected:
    /// The record is null for `InitNull`, and lives only as long as the call.
    virtual void InitUI(const IUIData* uiData) = 0;

    /// The object of an entry of `nodes`; empty when there are too few.
    Engine::Ref<Engine::SceneObject> NodeAt(std::size_t index) const;

    template <class T>
    Engine::Ref<T> NodeAt(std::size_t index) const
    {
        const Engine::Ref<Engine::SceneObject> node = NodeAt(index);
        return node ? node->GetComponent<T>() : nullptr;
    }

    template <std::derived_from<UIViewBase> T>
    void Register()
    {
        UIManager::Register<T>(this);
    }

    template <std::derived_from<UIViewBase> T>
    void Unregister()
    {
        UIManager::Unregister<T>(this);
    }

    int m_ID = -1;

    ORVANE_TYPE(UIViewBase, Engine::Component, nodes)
    ORVANE_METHODS(CloseUI)
};

/// A view that neither reads a record nor has anything to redraw.
class UIStaticView : public UIViewBase
{
public:
    void RefreshUI() override {}

protected:
    void InitUI(const IUIData* /*uiData*/) override {}

    ORVANE_TYPE(UIStaticView, UIViewBase)
};

} // namespace Orvane
