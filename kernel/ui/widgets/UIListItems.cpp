#include "kernel/ui/widgets/UIListItems.h"

#include "engine/content/TextAsset.h"
#include "engine/scene/SceneObject.h"
#include "kernel/assets/AddressManager.h"

namespace Orvane
{
namespace
{

void SetText(const Ref<TextLabel>& label, const std::string& text)
{
    if (label)
        label->SetText(text);
}

} // namespace

void UILocationAssistor::OnCreate()
{
    m_ButtonClick = NodeAt<Button>(0);
    m_TextName = NodeAt<TextLabel>(1);
    m_TextInfo = NodeAt<TextLabel>(2);
    m_TextDistance = NodeAt<TextLabel>(3);
    if (m_ButtonClick)
        m_ButtonClick->onClick.Add({this, &UILocationAssistor::OnButtonClickEvent});
}

void UILocationAssistor::InitUI(const IUIData* uiData)
{
    const auto* data = dynamic_cast<const UIData*>(uiData);
    if (!data)
        return;
    m_ShowName = data->name;
    m_ClickCallback = data->click;
    SetText(m_TextName, m_ShowName);
    SetText(m_TextInfo, data->info);
    SetText(m_TextDistance, data->distance + "m");
}

void UILocationAssistor::OnButtonClickEvent()
{
    if (m_ClickCallback)
        m_ClickCallback(m_ID, m_ShowName);
}

void UIRawImageInfoAssistor::OnCreate()
{
    UIUtils::AddButtonEvent(m_ButtonClick, {this, &UIRawImageInfoAssistor::OnButtonClickEvent});
}

void UIRawImageInfoAssistor::InitUI(const IUIData* uiData)
{
    const auto* data = dynamic_cast<const UIData*>(uiData);
    if (!data)
        return;
    // The picture behind `urlIcon` comes from the URL image cache, which this build does not have yet.
    SetText(m_TextName, data->name);
    SetText(m_TextInfo, data->info);
    SetText(m_TextTotal, data->total);
    if (!m_ButtonClick)
        return;
    m_ClickCallback = data->click;
    if (!m_ClickCallback)
        m_ButtonClick->Owner().SetActive(false);
}

void UIRawImageInfoAssistor::OnButtonClickEvent()
{
    if (m_ID >= 1 && m_ClickCallback)
        m_ClickCallback(m_ID);
}

void UIImageEntryAssistor::OnCreate()
{
    m_RawImagePreview = NodeAt<RawImage>(0);
    m_ButtonRemove = NodeAt<Button>(1);
    if (m_ButtonRemove)
        m_ButtonRemove->onClick.Add({this, &UIImageEntryAssistor::OnButtonRemoveEvent});
}

void UIImageEntryAssistor::InitUI(const IUIData* uiData)
{
    const auto* data = dynamic_cast<const UIData*>(uiData);
    if (!data)
        return;
    if (m_RawImagePreview)
        m_RawImagePreview->SetTexture(data->texture);
    m_RemoveCallback = data->remove;
}

void UIImageEntryAssistor::OnButtonRemoveEvent()
{
    if (m_RemoveCallback)
        m_RemoveCallback();
    Destroy(&Owner());
}

void UIImageEntryAssistor::OnDestroy()
{
    UIUtils::DestroyTexture(m_RawImagePreview);
}

void UILoadTextContent::OnCreate()
{
    if (m_Filename.empty() || !m_Text)
        return;
    const Ref<TextLabel> text = m_Text;
    AddressManager::LoadAssetAsync<TextAsset>(m_Filename,
                                              [text](Ref<TextAsset> asset, AssetHandle<TextAsset> handle) {
                                                  if (asset && text)
                                                      text->SetText(asset->Text());
                                                  handle.Release();
                                              });
}

void UIHideSelfShowOther::OnCreate()
{
    if (m_SelfButton)
        m_SelfButton->onClick.Add({this, &UIHideSelfShowOther::OnClick});
}

void UIHideSelfShowOther::OnClick()
{
    if (m_OtherGo)
        m_OtherGo->SetActive(true);
    Owner().SetActive(false);
}

void UIHideShowOther::OnCreate()
{
    if (m_SelfButton)
        m_SelfButton->onClick.Add({this, &UIHideShowOther::OnClick});
}

void UIHideShowOther::OnClick()
{
    if (m_ShowGo)
        m_ShowGo->SetActive(true);
    if (m_HideGo)
        m_HideGo->SetActive(false);
}

} // namespace Orvane
