/*
 * Fills list-item views and small button widgets with content and passes their clicks on. A view's
 * OnCreate finds its controls or hooks up its button, and InitUI casts the generic data to the
 * view's own UIData, leaving the view untouched if the type differs. Callbacks taken from that
 * data are stored until a button fires. Pictures and text assets arrive later through callbacks,
 * so targets are tested again on arrival. Who owns a texture differs: the URL widgets only borrow
 * from the cache, while the image entry destroys its own.
 */
#include "kernel/ui/widgets/UIListItems.h"

#include "engine/content/TextAsset.h"
#include "engine/scene/SceneObject.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/media/caches/UrlImageCache.h"

namespace Orvane
{

using namespace Engine;

namespace
{

/// Shows the picture of `url` from the URL image cache when it arrives for a living view.
void LoadUrlTexture(const Component& view, const Ref<RawImage>& image, const std::string& url)
{
    // An empty address leaves the picture already shown in place.
    if (url.empty() || !image)
        return;
    // The lambda holds the image reference itself and tests it again, because the image may be
    // gone by the time the texture arrives. A failed load, seen as a null texture, changes
    // nothing.
    UrlImageCache<Texture>::Load(url, {&view, [image](Ref<Texture> texture) {
                                           if (image && texture)
                                               image->SetTexture(texture);
                                       }});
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
    // The name is kept as a member because a click comes long after this call and hands it to the
    // callback.
    m_ShowName = data->name;
    m_ClickCallback = data->click;
    UIUtils::SetTextContent(m_TextName, m_ShowName);
    UIUtils::SetTextContent(m_TextInfo, data->info);
    UIUtils::SetTextContent(m_TextDistance, data->distance + "m");
}

void UILocationAssistor::OnButtonClickEvent()
{
    if (m_ClickCallback)
        m_ClickCallback(m_ID, m_ShowName);
}

void UIRawImageAssistor::OnCreate()
{
    m_RawImageIcon = NodeAt<RawImage>(0);
}

void UIRawImageAssistor::InitUI(const IUIData* uiData)
{
    if (const auto* data = dynamic_cast<const UIData*>(uiData))
        LoadUrlTexture(*this, m_RawImageIcon, data->urlIcon);
}

void UIUrlImage::LoadTexture(const std::string& url)
{
    if (!url.empty())
        UrlImageCache<Texture>::Load(url, {this, &UIUrlImage::SetImage});
}

void UIUrlImage::SetImage(Ref<Texture> texture)
{
    if (!texture)
        return;
    if (m_Image)
    {
        const Ref<Sprite> sprite = Asset::Create<Sprite>(
            texture, Rect{0.0f, 0.0f, float(texture->Width()), float(texture->Height())},
            Vector2{0.0f, 0.0f});
        // The new sprite must be set before ReleaseSprite runs, which spares a sprite the image
        // still shows. In the other order the old sprite would be skipped, and its last reference
        // here overwritten by the next assignment.
        m_Image->SetSprite(sprite);
        ReleaseSprite();
        m_MadeSprite = sprite;
    }
    if (m_RawImage)
        m_RawImage->SetTexture(texture);
}

void UIUrlImage::ReleaseSprite()
{
    // Only sprites made here are destroyed: the one the template shows is shared.
    if (m_MadeSprite && (!m_Image || m_Image->GetSprite() != m_MadeSprite))
        DestroyNow(m_MadeSprite);
}

void UIUrlImage::OnDestroy()
{
    // Takes our sprite off the image first, or ReleaseSprite would refuse to destroy it. A sprite
    // that other code has set since then stays.
    if (m_Image && m_MadeSprite && m_Image->GetSprite() == m_MadeSprite)
        m_Image->SetSprite(nullptr);
    ReleaseSprite();
    m_MadeSprite = nullptr;
    // The texture is only detached, not destroyed, since the cache may still serve it to others.
    if (m_RawImage)
        m_RawImage->SetTexture(nullptr);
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
    LoadUrlTexture(*this, m_RawImageIcon, data->urlIcon);
    UIUtils::SetTextContent(m_TextName, data->name);
    UIUtils::SetTextContent(m_TextInfo, data->info);
    UIUtils::SetTextContent(m_TextTotal, data->total);
    if (!m_ButtonClick)
        return;
    m_ClickCallback = data->click;
    if (!m_ClickCallback)
        m_ButtonClick->Owner().SetActive(false);
}

void UIRawImageInfoAssistor::OnButtonClickEvent()
{
    // Ids below 1 are not reported, even with a callback set.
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
    // The callback runs while the entry still exists; the entry then removes itself whether or not
    // a callback was given.
    if (m_RemoveCallback)
        m_RemoveCallback();
    Destroy(&Owner());
}

void UIImageEntryAssistor::OnDestroy()
{
    // Destroys the texture being previewed, so callers must hand over one that nothing else uses,
    // not one from the URL cache.
    UIUtils::DestroyTexture(m_RawImagePreview);
}

void UILoadTextContent::OnCreate()
{
    if (m_Filename.empty() || !m_Text)
        return;
    // The lambda captures this copy rather than the component, so a load that ends after the
    // component's death touches no dead member.
    const Ref<TextLabel> text = m_Text;
    AddressManager::LoadAssetAsync<TextAsset>(
        m_Filename, [text](Ref<TextAsset> asset, const AssetHandle<TextAsset>& handle) {
            if (asset && text)
                text->SetText(asset->Text());
            // Released on failure too, and only after the text has been read from the asset.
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
    // Hides the object this component sits on, which need not be the one holding the button.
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
