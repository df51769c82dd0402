/*
 * Ties UI elements to the screen, the camera and pointer or key input. The bubble follows a world
 * object and can be pushed back inside the screen, and the dropdown picks a side for its list from
 * its screen height. The exit widget sends both the Escape key and an edge swipe through one
 * two-step confirmation. The background is shown by one event and, when clicked, hides itself and
 * raises another.
 */
#include "kernel/ui/widgets/UIScreenWidgets.h"

#include "engine/base/Text.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/MainLoop.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Layout.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/text/LanguageUtils.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/ui/prompts/UILocalMessages.h"

namespace Orvane
{

using namespace Engine;

void UIBubbleDialog::OnCreate()
{
    m_Self = &GetTransform();
    if (!m_Text)
        m_Text = Owner().GetComponent<TextLabel>();
    if (!m_Rect)
        m_Rect = Owner().GetComponent<UiRect>();
    m_TextRect = m_Text ? m_Text->Owner().GetComponent<UiRect>() : nullptr;
}

void UIBubbleDialog::SetContent(const std::string& key)
{
    if (key.empty() || !m_Text)
        return;
    const std::string content = LanguageUtils::GetContent(key);
    // A key without a translation is shown as it stands, so plain text can be passed too.
    m_Text->SetText(content.empty() ? key : content);
    // Rebuilds at once instead of waiting for a later layout pass, so sizes that depend on the
    // text are current on return.
    if (m_TextRect)
        Layout::RebuildNow(*m_TextRect);
}

void UIBubbleDialog::UpdatePosition(bool insideScreen)
{
    const Ref<Camera> camera = Camera::Main();
    if (!m_Owner || !m_Self || !m_Rect || !camera)
        return;
    m_Self->SetPosition(camera->WorldToScreenPoint(m_Owner->Position() + m_Offest));
    if (!insideScreen)
        return;
    // The limits below treat the anchored position as an offset from the screen's centre, in
    // pixels.
    const float halfHeight = float(Screen::Height()) / 2;
    const float halfWidth = float(Screen::Width()) / 2;
    const Vector2 pivot = m_Rect->Pivot();
    const Vector2 size = m_Rect->Size();
    Vector2 position = m_Rect->AnchoredPosition();
    // The pivot splits the size into the parts above and below the position. With a half height of
    // 540, a size of 100 and a pivot of 0.5, y = 520 puts the top at 570, so y becomes 490. If the
    // bubble crosses both edges, the top one wins.
    if (position.y + (1.0f - pivot.y) * size.y > halfHeight)
        position.y = halfHeight - (1.0f - pivot.y) * size.y;
    else if (position.y - pivot.y * size.y < -halfHeight)
        position.y = pivot.y * size.y - halfHeight;
    // The same for the sides, where the right edge wins.
    if (position.x + (1.0f - pivot.x) * size.x > halfWidth)
        position.x = halfWidth - (1.0f - pivot.x) * size.x;
    else if (position.x - pivot.x * size.x < -halfWidth)
        position.x = pivot.x * size.x - halfWidth;
    m_Rect->SetAnchoredPosition(position);
}

void UIBubbleDialog::UpdateScale(float rate)
{
    if (m_Self)
        m_Self->SetLocalScale(Vector3(rate));
}

void UICameraFinder::OnCreate()
{
    if (!m_Canvas)
        m_Canvas = Owner().GetComponent<Canvas>();
    Search();
}

void UICameraFinder::Find(const std::string& cameraTag)
{
    if (cameraTag.empty())
        return;
    m_CameraTag = cameraTag;
    Search();
}

void UICameraFinder::Search()
{
    if (m_CameraTag.empty() || !m_Canvas)
        return;
    const Ref<SceneObject> tagged = SceneObject::FindWithTag(m_CameraTag);
    // The canvas keeps its present camera when no object has the tag.
    if (!tagged)
        return LogManager::Error("Don't find the camera with tag: " + m_CameraTag);
    m_Canvas->SetCamera(tagged->GetComponent<Camera>());
}

void UIDropdownAssistor::OnCreate()
{
    if (!m_Dropdown)
        m_Dropdown = Owner().GetComponent<Dropdown>();
    m_DropdownRect = m_Dropdown ? m_Dropdown->Owner().GetComponent<UiRect>() : nullptr;
    m_TemplateRect = m_Dropdown ? m_Dropdown->ListTemplate() : nullptr;
}

void UIDropdownAssistor::OnPointerClick(PointerEvent& event)
{
    // Clicks outside the dropdown's own rectangle must not flip the expanded state.
    if (!m_DropdownRect || !m_DropdownRect->ContainsScreenPoint(event.position, event.pressHit.camera))
        return;
    m_IsExpanded = !m_IsExpanded;
    if (m_IsExpanded)
        AdjustDirection();
}

void UIDropdownAssistor::AdjustDirection()
{
    if (!m_TemplateRect)
        return;
    const Ref<Canvas> canvas = Owner().GetComponentInParent<Canvas>();
    // An overlay canvas is drawn without a camera, so the conversion to screen coordinates gets
    // none.
    const Ref<Camera> camera =
        canvas && canvas->Mode() != CanvasMode::Overlay ? canvas->GetCamera() : nullptr;
    const float y = WorldToScreen(m_DropdownRect->WorldCorners()[0], camera).y;
    const auto screen = float(Screen::Height());
    const float height = m_DropdownRect->Size().y;
    // True when the corner lies in roughly the lowest 23% of the screen. On a height of 1000, y =
    // 200 compares with 240 and gives true; y = 250 compares with 225 and gives false.
    const bool upward = y < (screen - y) * 0.3f;
    const Vector2 anchor = upward ? Vector2{0.5f, 1.0f} : Vector2{0.5f, 0.0f};
    m_TemplateRect->SetAnchors(anchor, anchor);
    m_TemplateRect->SetPivot(anchor);
    // Anchor and pivot lie on the same edge, and the list is moved from it by two dropdown
    // heights: 40 gives 80 or -80.
    m_TemplateRect->SetAnchoredPosition({0.0f, (upward ? 2.0f : -2.0f) * height});
}

void UILeftSlideExit::OnUpdate()
{
    if (Input::WasReleased(Key::Escape))
        Escape();
}

void UILeftSlideExit::Escape()
{
    // A second request while m_Prepare is still set quits; the first only arms it and shows the
    // tip.
    if (m_Prepare)
        return MainLoop::RequestQuit();
    PrepareOn();
}

void UILeftSlideExit::PrepareOn()
{
    m_Prepare = true;
    // Cancelling first leaves a single pending PrepareOff, timed from now, so the tip and the
    // armed period last equally long.
    CancelCall({this, &UILeftSlideExit::PrepareOff});
    CallAfter(m_TipTime, {this, &UILeftSlideExit::PrepareOff});
    UITips::Show(m_TipContent, m_TipTime);
    LogManager::Debug("Prepare exit: " + FloatToText(m_TipTime));
}

void UILeftSlideExit::Begin(Vector2 point)
{
    const auto width = float(Screen::Width());
    // A swipe counts only if it starts near an edge. If m_Edge were 0.1 on a width of 1000, that
    // means x from 900 up, or also up to 100 when m_Right is set.
    m_Valid = point.x >= (1.0f - m_Edge) * width || (m_Right && point.x <= m_Edge * width);
    m_Origin = point;
}

void UILeftSlideExit::End(Vector2 point)
{
    // Only the straight distance is measured, so the direction of the swipe does not matter.
    if (m_Valid && glm::distance(m_Origin, point) > m_Threshold)
        Escape();
    // Reset so that an End without a new Begin does nothing.
    m_Valid = false;
}

void UIInvisibilityBackground::OnCreate()
{
    m_Self = &Owner();
    // The listener stays registered while the object is hidden and goes only in OnDestroy, since
    // Show must reach a hidden background.
    EventDispatcher::AddEventListener(Events::UIEvent::InvisibilityOn,
                                      {this, &UIInvisibilityBackground::Show});
}

void UIInvisibilityBackground::OnStart()
{
    if (m_Self)
        m_Self->SetActive(false);
}

void UIInvisibilityBackground::OnDestroy()
{
    EventDispatcher::RemoveEventListener(Events::UIEvent::InvisibilityOn,
                                         {this, &UIInvisibilityBackground::Show});
}

void UIInvisibilityBackground::Show()
{
    if (m_Self)
        m_Self->SetActive(true);
}

void UIInvisibilityBackground::OnPointerClick(PointerEvent& /*event*/)
{
    // Hidden before the event goes out, so a listener that asks for the background again gets it
    // shown and it stays.
    if (m_Self)
        m_Self->SetActive(false);
    EventDispatcher::TriggerEvent(Events::UIEvent::InvisibilityOff);
}

} // namespace Orvane
