#pragma once

#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiEvents.h"

namespace Orvane
{

/// A speech bubble that follows a world object on the screen. The story timeline sets its text and scale.
class UIBubbleDialog final : public Engine::Component
{
public:
    /// Shows the language text of `key`, or the key itself when it has none.
    void SetContent(const std::string& key);
    /// Places the bubble over its owner; with `insideScreen` it is kept within the screen.
    void UpdatePosition(bool insideScreen);
    void UpdateScale(float rate);

private:
    void OnCreate() override;

    Engine::Vector3 m_Offest{-0.3f, 1.8f, 0.0f};
    Engine::Ref<Engine::TextLabel> m_Text;
    Engine::Ref<Engine::Transform> m_Owner;
    Engine::Ref<Engine::Transform> m_Self;
    Engine::Ref<Engine::UiRect> m_Rect;
    Engine::Ref<Engine::UiRect> m_TextRect;

    ORVANE_TYPE(UIBubbleDialog, Engine::Component, m_Offest, m_Text, m_Owner, m_Rect)
};

/// Gives its canvas the camera of the object with a tag, also each time the effect pool lends it out.
class UICameraFinder final : public Engine::Component
{
public:
    /// An empty tag is ignored.
    void Find(const std::string& cameraTag);
    void OnBorrow() { Search(); }

private:
    void OnCreate() override;
    void Search();

    std::string m_CameraTag = "UICamera";
    Engine::Ref<Engine::Canvas> m_Canvas;

    ORVANE_TYPE(UICameraFinder, Engine::Component, m_CameraTag, m_Canvas)
    ORVANE_METHODS(OnBorrow)
};

/// Opens a dropdown's list upwards when there is too little room below it.
class UIDropdownAssistor final : public Engine::Component, public Engine::ClickHandler
{
public:
    void OnPointerClick(Engine::PointerEvent& event) override;

    bool IsExpanded() const { return m_IsExpanded; }

private:
    void OnCreate() override;
    void AdjustDirection();

    bool m_IsExpanded = false;
    Engine::Ref<Engine::Dropdown> m_Dropdown;
    Engine::Ref<Engine::UiRect> m_DropdownRect;
    Engine::Ref<Engine::UiRect> m_TemplateRect;

    ORVANE_TYPE(UIDropdownAssistor, Engine::Component, m_Dropdown)
};

/// Leaves the application when the back key comes twice within the tip time, or a swipe from an edge
/// zone does; the first shows a tip.
class UILeftSlideExit final : public Engine::Component
{
public:
    void Begin(Engine::Vector2 point);
    void End(Engine::Vector2 point);

    bool IsPrepared() const { return m_Prepare; }

private:
    void OnUpdate() override;
    void Escape();
    void PrepareOn();
    void PrepareOff() { m_Prepare = false; }

    bool m_Right = true;
    float m_Threshold = 200.0f;
    float m_Edge = 0.2f;
    float m_TipTime = 3.0f;
    std::string m_TipContent = "再次滑动退出!";
    bool m_Valid = false;
    bool m_Prepare = false;
    Engine::Vector2 m_Origin{};

    ORVANE_TYPE(UILeftSlideExit, Engine::Component, m_Right, m_Threshold, m_Edge, m_TipTime, m_TipContent)
    ORVANE_METHODS(PrepareOff)
};

/// A full-screen catcher: "UIEvent.InvisibilityOn" shows it, and a click hides it and raises
/// "UIEvent.InvisibilityOff".
class UIInvisibilityBackground final : public Engine::Component, public Engine::ClickHandler
{
public:
    void OnPointerClick(Engine::PointerEvent& event) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void Show();

    Engine::Ref<Engine::SceneObject> m_Self;

    ORVANE_TYPE(UIInvisibilityBackground, Engine::Component)
};

/// Marks an object that an editor hides; it has no behaviour.
class UIEditorHide final : public Engine::Component
{
    ORVANE_TYPE(UIEditorHide, Engine::Component)
};

} // namespace Orvane
