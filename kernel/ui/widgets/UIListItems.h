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
        Engine::Action<int, const std::string&> click;

        int ID() const override { return id; }
    };

    void RefreshUI() override {}

private:
    void OnCreate() override;
    void OnDestroy() override { m_ClickCallback = {}; }
    void InitUI(const IUIData* uiData) override;
    void OnButtonClickEvent();

    Engine::Ref<Engine::Button> m_ButtonClick;
    Engine::Ref<Engine::TextLabel> m_TextName;
    Engine::Ref<Engine::TextLabel> m_TextInfo;
    Engine::Ref<Engine::TextLabel> m_TextDistance;
    std::string m_ShowName;
    Engine::Action<int, const std::string&> m_ClickCallback;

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

    Engine::Ref<Engine::RawImage> m_RawImageIcon;

    ORVANE_TYPE(UIRawImageAssistor, UIViewBase)
};

/// Shows the picture at a web address through the shared image cache, as a sprite, a texture or both. The
/// cache owns the textures; the sprites made here are this widget's own.
class UIUrlImage final : public Engine::Component
{
public:
    /// An empty address does nothing.
    void LoadTexture(const std::string& url);

private:
    void OnDestroy() override;
    void SetImage(Engine::Ref<Engine::Texture> texture);
    void ReleaseSprite();

    Engine::Ref<Engine::Image> m_Image;
    Engine::Ref<Engine::RawImage> m_RawImage;
    Engine::Ref<Engine::Sprite> m_MadeSprite;

    ORVANE_TYPE(UIUrlImage, Engine::Component, m_Image, m_RawImage)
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
        Engine::Action<int> click;

        int ID() const override { return id; }
    };

    void RefreshUI() override {}

private:
    void OnCreate() override;
    void InitUI(const IUIData* uiData) override;
    void OnButtonClickEvent();

    Engine::Ref<Engine::RawImage> m_RawImageIcon;
    Engine::Ref<Engine::TextLabel> m_TextName;
    Engine::Ref<Engine::TextLabel> m_TextInfo;
    Engine::Ref<Engine::TextLabel> m_TextTotal;
    Engine::Ref<Engine::Button> m_ButtonClick;
    Engine::Action<int> m_ClickCallback;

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
        Engine::Ref<Engine::Texture> texture;
        Engine::Action<> remove;

        int ID() const override { return id; }
    };

    void RefreshUI() override {}

private:
    void OnCreate() override;
    void OnDestroy() override;
    void InitUI(const IUIData* uiData) override;
    void OnButtonRemoveEvent();

    Engine::Ref<Engine::RawImage> m_RawImagePreview;
    Engine::Ref<Engine::Button> m_ButtonRemove;
    Engine::Action<> m_RemoveCallback;

    ORVANE_TYPE(UIImageEntryAssistor, UIViewBase)
};

/// Fills a text with the text asset at an address.
class UILoadTextContent final : public Engine::Component
{
private:
    void OnCreate() override;

    Engine::Ref<Engine::TextLabel> m_Text;
    std::string m_Filename;

    ORVANE_TYPE(UILoadTextContent, Engine::Component, m_Text, m_Filename)
};

/// A button that shows another object and hides its own.
class UIHideSelfShowOther final : public Engine::Component
{
private:
    void OnCreate() override;
    void OnClick();

    Engine::Ref<Engine::SceneObject> m_OtherGo;
    Engine::Ref<Engine::Button> m_SelfButton;

    ORVANE_TYPE(UIHideSelfShowOther, Engine::Component, m_OtherGo, m_SelfButton)
};

/// A button that shows one object and hides another.
class UIHideShowOther final : public Engine::Component
{
private:
    void OnCreate() override;
    void OnClick();

    Engine::Ref<Engine::SceneObject> m_ShowGo;
    Engine::Ref<Engine::SceneObject> m_HideGo;
    Engine::Ref<Engine::Button> m_SelfButton;

    ORVANE_TYPE(UIHideShowOther, Engine::Component, m_ShowGo, m_HideGo, m_SelfButton)
};

} // namespace Orvane
