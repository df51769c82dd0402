#pragma once

#include "engine/ui/Control.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "kernel/ui/UIViewBase.h"

namespace Orvane
{

/// One place of a list: its button, name, information and distance.
class UILocationAssistor final : public UIViewBase
{
public:
    struct UIData : IUIData
    {
        int id = 0;
        std::string name;
        std::string info;
        std::string distance;
        Action<int, const std::string&> click;

        int ID() const override { return id; }
    };

    void RefreshUI() override {}

private:
    void OnCreate() override;
    void OnDestroy() override { m_ClickCallback = {}; }
    void InitUI(const IUIData* uiData) override;
    void OnButtonClickEvent();

    Ref<Button> m_ButtonClick;
    Ref<TextLabel> m_TextName;
    Ref<TextLabel> m_TextInfo;
    Ref<TextLabel> m_TextDistance;
    std::string m_ShowName;
    Action<int, const std::string&> m_ClickCallback;

    ORVANE_TYPE(UILocationAssistor, UIViewBase)
};

/// One item of a list that shows a picture from a URL. Its node is the picture.
class UIRawImageAssistor final : public UIViewBase
{
public:
    struct UIData : IUIData
    {
        int id = 0;
        std::string urlIcon;

        int ID() const override { return id; }
    };

    void RefreshUI() override {}

private:
    void OnCreate() override;
    void InitUI(const IUIData* uiData) override;

    Ref<RawImage> m_RawImageIcon;

    ORVANE_TYPE(UIRawImageAssistor, UIViewBase)
};

/// Shows the picture at a web address through the shared image cache, as a sprite, a texture or both. The
/// cache owns the textures; the sprites made here are this widget's own.
class UIUrlImage final : public Component
{
public:
    /// An empty address does nothing.
    void LoadTexture(const std::string& url);

private:
    void OnDestroy() override;
    void SetImage(Ref<Texture> texture);
    void ReleaseSprite();

    Ref<Image> m_Image;
    Ref<RawImage> m_RawImage;
    Ref<Sprite> m_MadeSprite;

    ORVANE_TYPE(UIUrlImage, Component, m_Image, m_RawImage)
};

/// One item with a picture from a URL, three texts and a button. Without a click callback the button hides.
class UIRawImageInfoAssistor final : public UIViewBase
{
public:
    struct UIData : IUIData
    {
        int id = 0;
        std::string urlIcon;
        std::string name;
        std::string info;
        std::string total;
        Action<int> click;

        int ID() const override { return id; }
    };

    void RefreshUI() override {}

private:
    void OnCreate() override;
    void InitUI(const IUIData* uiData) override;
    void OnButtonClickEvent();

    Ref<RawImage> m_RawImageIcon;
    Ref<TextLabel> m_TextName;
    Ref<TextLabel> m_TextInfo;
    Ref<TextLabel> m_TextTotal;
    Ref<Button> m_ButtonClick;
    Action<int> m_ClickCallback;

    ORVANE_TYPE(UIRawImageInfoAssistor, UIViewBase, m_RawImageIcon, m_TextName, m_TextInfo, m_TextTotal,
                m_ButtonClick)
};

/// A picture preview with a remove button. The entry owns the picture it is given.
class UIImageEntryAssistor final : public UIViewBase
{
public:
    struct UIData : IUIData
    {
        int id = 0;
        Ref<Texture> texture;
        Action<> remove;

        int ID() const override { return id; }
    };

    void RefreshUI() override {}

private:
    void OnCreate() override;
    void OnDestroy() override;
    void InitUI(const IUIData* uiData) override;
    void OnButtonRemoveEvent();

    Ref<RawImage> m_RawImagePreview;
    Ref<Button> m_ButtonRemove;
    Action<> m_RemoveCallback;

    ORVANE_TYPE(UIImageEntryAssistor, UIViewBase)
};

/// Fills a text with the text asset at an address.
class UILoadTextContent final : public Component
{
private:
    void OnCreate() override;

    Ref<TextLabel> m_Text;
    std::string m_Filename;

    ORVANE_TYPE(UILoadTextContent, Component, m_Text, m_Filename)
};

/// A button that shows another object and hides its own.
class UIHideSelfShowOther final : public Component
{
private:
    void OnCreate() override;
    void OnClick();

    Ref<SceneObject> m_OtherGo;
    Ref<Button> m_SelfButton;

    ORVANE_TYPE(UIHideSelfShowOther, Component, m_OtherGo, m_SelfButton)
};

/// A button that shows one object and hides another.
class UIHideShowOther final : public Component
{
private:
    void OnCreate() override;
    void OnClick();

    Ref<SceneObject> m_ShowGo;
    Ref<SceneObject> m_HideGo;
    Ref<Button> m_SelfButton;

    ORVANE_TYPE(UIHideShowOther, Component, m_ShowGo, m_HideGo, m_SelfButton)
};

} // namespace Orvane
