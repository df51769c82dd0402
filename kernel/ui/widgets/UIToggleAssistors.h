#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "kernel/ui/UIViewBase.h"

namespace Orvane
{

/// One item of a list: a toggle with a name, a selection mark and a picture from a URL. Its nodes are the
/// first name, the selection mark, the second name and the optional picture.
class UIToggleClickAssistor final : public UIViewBase
{
public:
    struct UIData : IUIData
    {
        bool selected = false;
        std::int64_t id = 0;
        std::string name;
        std::string urlIcon;
        Engine::Action<bool, std::int64_t> click;

        int ID() const override { return static_cast<int>(static_cast<std::uint32_t>(id)); }
    };

    void RefreshUI() override {}
    /// A bool sets the toggle, with notification.
    void PassData(const Engine::Value& data) override;

private:
    void OnCreate() override;
    void OnDestroy() override { m_ClickCallback = {}; }
    void InitUI(const IUIData* uiData) override;
    void OnToggleClickEvent(bool isOn);

    Engine::Ref<Engine::Toggle> m_ToggleClick;
    Engine::Ref<Engine::TextLabel> m_TextNameA;
    Engine::Ref<Engine::Transform> m_NodeSelected;
    Engine::Ref<Engine::TextLabel> m_TextNameB;
    Engine::Ref<Engine::RawImage> m_RawImageIcon;
    std::int64_t m_UniqueID = -1;
    Engine::Action<bool, std::int64_t> m_ClickCallback;

    ORVANE_TYPE(UIToggleClickAssistor, UIViewBase)
};

/// One item of a price list: a toggle with an icon, a name, a price and an optional option figure.
class UIToggleDiamondAssistor final : public UIViewBase
{
public:
    struct UIData : IUIData
    {
        int id = 0;
        int price = 0;
        int option = 0;
        std::string name;
        std::string iconAsset;
        Engine::Action<bool, int> click;

        int ID() const override { return id; }
    };

    void RefreshUI() override {}
    void PassData(const Engine::Value& data) override;

private:
    void OnCreate() override;
    void OnDestroy() override { m_ClickCallback = {}; }
    void InitUI(const IUIData* uiData) override;
    void OnToggleClickEvent(bool isOn);

    Engine::Ref<Engine::Toggle> m_ToggleClick;
    Engine::Ref<Engine::RawImage> m_RawImageIcon;
    Engine::Ref<Engine::TextLabel> m_TextName;
    Engine::Ref<Engine::TextLabel> m_TextPrice;
    Engine::Ref<Engine::TextLabel> m_TextOption;
    Engine::Ref<Engine::Transform> m_NodeSelected;
    Engine::Action<bool, int> m_ClickCallback;

    ORVANE_TYPE(UIToggleDiamondAssistor, UIViewBase, m_NodeSelected)
};

} // namespace Orvane
