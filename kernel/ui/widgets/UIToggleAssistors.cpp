#include "kernel/ui/widgets/UIToggleAssistors.h"

#include "engine/scene/SceneObject.h"
#include "kernel/media/caches/UrlImageCache.h"

namespace Orvane
{

using namespace Engine;

namespace
{

void PassToggle(const Ref<Toggle>& toggle, const Value& data)
{
    if (const bool* isOn = data.TryGet<bool>(); isOn && toggle)
        toggle->SetOn(*isOn);
}

} // namespace

void UIToggleClickAssistor::OnCreate()
{
    m_ToggleClick = Owner().GetComponent<Toggle>();
    m_TextNameA = NodeAt<TextLabel>(0);
    m_NodeSelected = NodeAt<Transform>(1);
    m_TextNameB = NodeAt<TextLabel>(2);
    m_RawImageIcon = NodeAt<RawImage>(3);
    if (m_ToggleClick)
        m_ToggleClick->onValueChanged.Add({this, &UIToggleClickAssistor::OnToggleClickEvent});
}

void UIToggleClickAssistor::InitUI(const IUIData* uiData)
{
    const auto* data = dynamic_cast<const UIData*>(uiData);
    if (!data)
        return;
    m_UniqueID = data->id;
    UIUtils::NodeActive(m_NodeSelected, data->selected);
    if (m_ToggleClick)
        m_ToggleClick->SetOn(data->selected);
    UIUtils::SetTextContent(m_TextNameA, data->name);
    UIUtils::SetTextContent(m_TextNameB, data->name);
    if (!data->urlIcon.empty() && m_RawImageIcon)
    {
        const Ref<RawImage> icon = m_RawImageIcon;
        UrlImageCache<Texture>::Load(data->urlIcon, {this, [icon](Ref<Texture> texture) {
                                                         if (icon)
                                                             icon->SetTexture(texture);
                                                     }});
    }
    m_ClickCallback = data->click;
}

void UIToggleClickAssistor::OnToggleClickEvent(bool isOn)
{
    UIUtils::NodeActive(m_NodeSelected, isOn);
    if (m_ClickCallback)
        m_ClickCallback(isOn, m_UniqueID);
}

void UIToggleClickAssistor::PassData(const Value& data)
{
    PassToggle(m_ToggleClick, data);
}

void UIToggleDiamondAssistor::OnCreate()
{
    m_ToggleClick = Owner().GetComponent<Toggle>();
    m_RawImageIcon = NodeAt<RawImage>(0);
    m_TextName = NodeAt<TextLabel>(1);
    m_TextPrice = NodeAt<TextLabel>(2);
    m_TextOption = NodeAt<TextLabel>(3);
    if (m_ToggleClick)
        m_ToggleClick->onValueChanged.Add({this, &UIToggleDiamondAssistor::OnToggleClickEvent});
}

void UIToggleDiamondAssistor::InitUI(const IUIData* uiData)
{
    const auto* data = dynamic_cast<const UIData*>(uiData);
    if (!data)
        return;
    UIUtils::NodeActive(m_NodeSelected, false);
    UIUtils::LoadImageTexture(m_RawImageIcon, data->iconAsset);
    UIUtils::SetTextContent(m_TextName, data->name);
    UIUtils::SetTextContent(m_TextPrice, std::to_string(data->price));
    UIUtils::SetTextContent(m_TextOption, std::to_string(data->option));
    m_ClickCallback = data->click;
}

void UIToggleDiamondAssistor::OnToggleClickEvent(bool isOn)
{
    UIUtils::NodeActive(m_NodeSelected, isOn);
    if (m_ClickCallback)
        m_ClickCallback(isOn, m_ID);
}

void UIToggleDiamondAssistor::PassData(const Value& data)
{
    PassToggle(m_ToggleClick, data);
}

} // namespace Orvane
