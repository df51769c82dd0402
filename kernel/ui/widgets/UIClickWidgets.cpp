/*
 * Small components that turn pointer input into feedback, events or sounds. The press-based ones
 * share one pattern: pointer down sets a flag, and both pointer up and pointer exit lead to one
 * ending method, which returns at once when the flag is already clear. Two of them animate a scale
 * and must put back the values read at creation; another measures how long a press lasts in its
 * update. The click-based ones attach their handlers in OnCreate and pass the result on through a
 * function, the event dispatcher or the effect manager.
 */
#include "kernel/ui/widgets/UIClickWidgets.h"

#include "engine/render/Camera.h"
#include "engine/scene/FrameTime.h"
#include "engine/scene/SceneObject.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/runtime/Utils.h"
#include "kernel/core/text/LanguageUtils.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/media/camera/CameraManager.h"
#include "kernel/media/effects/SimpleEffectManager.h"

namespace Orvane
{

using namespace Engine;

void UIClickAssistor::OnPointerClick(PointerEvent& event)
{
    // A click raises exactly one of the two events, or none when a world point is wanted and there
    // is no main camera.
    if (!m_WorldPos)
        return onClick.Raise(event.position.x, event.position.y);
    const Ref<Camera> camera = CameraManager::MainCamera();
    if (!camera)
        return;
    const Vector3 point = camera->ScreenToWorldPoint({event.position, 0.0f});
    onClickWorld.Raise(point.x, point.y, point.z);
}

void UIChooseClickPoint::OnCreate()
{
    if (m_Assistor)
        m_Assistor->onClickWorld.Add({this, &UIChooseClickPoint::OnWorldClick});
}

void UIChooseClickPoint::OnDestroy()
{
    if (m_Assistor)
        m_Assistor->onClickWorld.Remove({this, &UIChooseClickPoint::OnWorldClick});
}

void UIChooseClickPoint::OnWorldClick(float x, float y, float z)
{
    if (m_Func)
        m_Func({x, y, z});
    // Runs even when no function was set, so a click closes the overlay either way.
    AddressManager::ReleaseInstance(&Owner());
}

Vector2 UIClickEffector::ConvertAnchorOffset(Vector2 pivot)
{
    const auto axis = [](float value) {
        if (Utils::IsEqual(value, 0.0f))
            return -0.5f;
        return Utils::IsEqual(value, 1.0f) ? 0.5f : 0.0f;
    };
    return {axis(pivot.x), axis(pivot.y)};
}

void UIClickEffector::OnCreate()
{
    if (!m_ScaleNode)
        m_ScaleNode = &GetTransform();
    m_OrignScale = m_ScaleNode->LocalScale();
    // Only x and y shrink; z keeps its original scale.
    m_ChangeScale = {m_OrignScale.x * m_ScaleFactor, m_OrignScale.y * m_ScaleFactor, m_OrignScale.z};
    m_RectTransform = m_ScaleNode->Owner().GetComponent<UiRect>();
}

// Prepares the position that goes with the press pivot. It is worked out once, from the size and
// pivot the rectangle has at start, and OnPointerDown reuses it for later presses.
void UIClickEffector::OnStart()
{
    if (!m_RectTransform)
        return;
    m_OrignPivot = m_RectTransform->Pivot();
    m_OrignAnchoredPos = m_RectTransform->AnchoredPosition();
    const Vector2 offset = ConvertAnchorOffset(m_OrignPivot);
    // Moving the pivot alone would shift the rectangle, so the position moves by the same
    // distance. With pivot (0, 0), size 100 x 40 and scale 1 the offset is (-0.5, -0.5), and the
    // position grows by (50, 20), which is where the centre lies.
    m_ScaleAnchoredPos =
        m_OrignAnchoredPos - m_RectTransform->SizeDelta() * offset * Vector2{m_OrignScale.x, m_OrignScale.y};
}

void UIClickEffector::OnPointerDown(PointerEvent& /*event*/)
{
    m_Begin = true;
    if (m_AutoAnchor && m_RectTransform)
    {
        m_RectTransform->SetPivot(m_ScalePivot);
        m_RectTransform->SetAnchoredPosition(m_ScaleAnchoredPos);
    }
    m_Time = 0.0f;
}

void UIClickEffector::OnUpdate()
{
    // The negated comparison also keeps a zero scale time out of the division below. A time just
    // under the limit still gets one more step: at 0.09 of 0.1, a frame of 0.02 gives 0.11, which
    // clamps to the full shrink.
    if (!m_Begin || !m_ScaleNode || !(m_ScaleTime > 0.0f) || m_Time > m_ScaleTime)
        return;
    m_Time += FrameTime::Delta();
    const float t = Clamp01(m_Time / m_ScaleTime);
    m_ScaleNode->SetLocalScale(m_OrignScale + (m_ChangeScale - m_OrignScale) * t);
}

// Reached from both pointer up and pointer exit; the flag lets only the first of them schedule the
// recovery for a press. Clearing it also stops the shrinking in OnUpdate.
void UIClickEffector::Release()
{
    if (!m_Begin)
        return;
    CallAfter(m_ScaleTime, {this, &UIClickEffector::Recover});
    m_Begin = false;
}

// Pivot and position go back together, for the same reason they were changed together on the
// press.
void UIClickEffector::Recover()
{
    if (m_AutoAnchor && m_RectTransform)
    {
        m_RectTransform->SetPivot(m_OrignPivot);
        m_RectTransform->SetAnchoredPosition(m_OrignAnchoredPos);
    }
    if (m_ScaleNode)
        m_ScaleNode->SetLocalScale(m_OrignScale);
}

void UIButtonEffector::OnCreate()
{
    m_Button = Owner().GetComponent<Button>();
    m_RectTransform = Owner().GetComponent<UiRect>();
    m_OrignScale = GetTransform().LocalScale();
}

void UIButtonEffector::OnPointerDown(PointerEvent& /*event*/)
{
    // A button that is not interactable gives no press feedback, and since m_IsDown then stays
    // false, the release does nothing either.
    if (m_IsDown || (m_Button && !m_Button->IsInteractable()))
        return;
    m_IsDown = true;
    ScaleTo(m_OrignScale * m_ScaleMultiplier);
}

void UIButtonEffector::Release()
{
    if (!m_IsDown)
        return;
    m_IsDown = false;
    ScaleTo(m_OrignScale);
}

// Stops a running scale and restores the size at once, so the button does not come back half
// shrunk or still marked as pressed.
void UIButtonEffector::OnDisable()
{
    StopAllRoutines();
    GetTransform().SetLocalScale(m_OrignScale);
    m_IsDown = false;
}

void UIButtonEffector::ScaleTo(Vector3 target)
{
    // Only one scaling may run, or two routines would write the scale in the same frames.
    StopAllRoutines();
    StartRoutine(Scale(target));
}

Routine UIButtonEffector::Scale(Vector3 target)
{
    // Starts from the present scale, not the original one, so a release in mid-press does not
    // jump. Let go at 0.95, the button takes the full duration from 0.95 back to 1.
    const Vector3 start = GetTransform().LocalScale();
    float elapsed = 0.0f;
    while (elapsed < m_ScaleDuration)
    {
        elapsed += FrameTime::UnscaledDelta();
        GetTransform().SetLocalScale(start + (target - start) * Clamp01(elapsed / m_ScaleDuration));
        co_await NextFrame{};
    }
    // Lands exactly on the target, and is the only step when the duration is 0 or less, as the
    // loop and its division are then skipped.
    GetTransform().SetLocalScale(target);
}

void UIClickSceneStateAssistor::OnCreate()
{
    if (!m_ImageIcon)
        m_ImageIcon = Owner().GetComponent<Image>();
    if (!m_ButtonChange)
        m_ButtonChange = Owner().GetComponent<Button>();
    if (m_ButtonChange)
        m_ButtonChange->onClick.Add({this, &UIClickSceneStateAssistor::OnButtonChangeEvent});
}

void UIClickSceneStateAssistor::InitUI(const IUIData* uiData)
{
    const auto* data = dynamic_cast<const UIData*>(uiData);
    if (!data)
        return;
    m_SceneState = data->sceneState;
    m_SceneID = data->sceneID;
    if (data->sceneName > 0 && m_TextName)
    {
        // The callback holds its own reference and tests it again, because the text may arrive
        // after the label is gone.
        const Ref<TextLabel> label = m_TextName;
        LanguageUtils::AsyncContent(data->sceneName,
                                    LanguageUtils::Callback(this, [label](const std::string& text) {
                                        if (label)
                                            label->SetText(text);
                                    }));
    }
    if (!data->sceneIcon.empty() && m_ImageIcon)
        UIUtils::LoadImageSprite(m_ImageIcon, data->sceneIcon);
}

void UIClickSceneStateAssistor::OnButtonChangeEvent()
{
    // The state starts at -1, so a click before InitUI has supplied data ends here and no event is
    // sent.
    if (m_SceneState < 1)
        return LogManager::Error(fmt::format("Invalid scene state: {}", m_SceneState));
    EventDispatcher::TriggerEvent(Events::SceneEvent::ChangeSceneState, m_SceneState, m_SceneID);
}

void UIClickSoundAssistor::OnCreate()
{
    if (const Ref<Button> button = Owner().GetComponent<Button>())
        button->onClick.Add({this, &UIClickSoundAssistor::HandleClick});
}

void UIClickSoundAssistor::HandleClick()
{
    if (m_Valid)
        SimpleEffectManager::UIValidClickSound();
    else
        SimpleEffectManager::UIInvalidClickSound();
}

void UIRenovateAssistor::OnPointerDown(PointerEvent& /*event*/)
{
    m_PressBegin = true;
    m_PressTime = FrameTime::Now();
}

void UIRenovateAssistor::OnUpdate()
{
    // Fires while the pointer is still held, once the press has lasted longer than the interval.
    // Clearing the flag first limits it to one request per press.
    if (!m_PressBegin || !(FrameTime::Now() - m_PressTime > m_PressInterval))
        return;
    m_PressBegin = false;
    EventDispatcher::TriggerEvent(Events::RenovateEvent::ShowPanel, m_RenovateID, m_NodeID,
                                  Ref<SceneObject>(&Owner()));
}

// Letting go or leaving before the interval is over cancels the request; after it, the flag is
// already clear.
void UIRenovateAssistor::EndPress()
{
    if (!m_PressBegin)
        return;
    m_PressBegin = false;
    m_PressTime = FrameTime::Now();
}

} // namespace Orvane
