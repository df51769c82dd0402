#pragma once

#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiEvents.h"
#include "kernel/Kernel.h"

namespace Orvane
{

/// A speech bubble that follows a world object on the screen. The story timeline sets its text and scale.
class UIBubbleDialog final : public Component
{
public:
    /// Shows the language text of `key`, or the key itself when it has none.
    void SetContent(const std::string& key);
    /// Places the bubble over its owner; with `insideScreen` it is kept within the screen.
    void UpdatePosition(bool insideScreen);
    void UpdateScale(float rate);

private:
    void OnCreate() override;

    Vector3 m_Offest{-0.3f, 1.8f, 0.0f};
    Ref<TextLabel> m_Text;
    Ref<Transform> m_Owner;
    Ref<Transform> m_Self;
    Ref<UiRect> m_Rect;
    Ref<UiRect> m_TextRect;

    ORVANE_TYPE(UIBubbleDialog, Component, m_Offest, m_Text, m_Owner, m_Rect)
};

/// Gives its canvas the camera of the object with a tag, also each time the effect pool lends it out.
class UICameraFinder final : public Component
{
public:
    /// An empty tag is ignored.
    void Find(const std::string& cameraTag);
    void OnBorrow() { Search(); }

private:
    void OnCreate() override;
    void Search();

    std::string m_CameraTag = "UICamera";
    Ref<Canvas> m_Canvas;

    ORVANE_TYPE(UICameraFinder, Component, m_CameraTag, m_Canvas)
    ORVANE_METHODS(OnBorrow)
};

/// Opens a dropdown's list upwards when there is too little room below it.
class UIDropdownAssistor final : public Component, public ClickHandler
{
public:
    void OnPointerClick(PointerEvent& event) override;

    bool IsExpanded() const { return m_IsExpanded; }

private:
    void OnCreate() override;
    void AdjustDirection();

    bool m_IsExpanded = false;
    Ref<Dropdown> m_Dropdown;
    Ref<UiRect> m_DropdownRect;
    Ref<UiRect> m_TemplateRect;

    ORVANE_TYPE(UIDropdownAssistor, Component, m_Dropdown)
};

/// Leaves the application when the back key comes twice within the tip time, or a swipe from an edge
/// zone does; the first shows a tip.
class UILeftSlideExit final : public Component
{
public:
    void Begin(Vector2 point);
    void End(Vector2 point);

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
    Vector2 m_Origin{};

    ORVANE_TYPE(UILeftSlideExit, Component, m_Right, m_Threshold, m_Edge, m_TipTime, m_TipContent)
    ORVANE_METHODS(PrepareOff)
};

/// A full-screen catcher: "UIEvent.InvisibilityOn" shows it, and a click hides it and raises
/// "UIEvent.InvisibilityOff".
class UIInvisibilityBackground final : public Component, public ClickHandler
{
public:
    void OnPointerClick(PointerEvent& event) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void Show();

    Ref<SceneObject> m_Self;

    ORVANE_TYPE(UIInvisibilityBackground, Component)
};

/// Marks an object that an editor hides; it has no behaviour.
class UIEditorHide final : public Component
{
    ORVANE_TYPE(UIEditorHide, Component)
};

} // namespace Orvane
