/*
 * Turns a held joystick into global events. A press runs OnDrag and sets m_Update; from then on
 * each update reads the direction and raises Movement in the chosen plane, or Stop when the
 * direction is zero, until a release clears the flag and raises a last Stop. Both joystick classes
 * share this path through Report. The variable one also lets its mode decide whether the
 * background stays put, appears under the finger or follows it.
 */
#include "kernel/ui/joystick/UIEventJoystick.h"

#include "engine/math/Rotation.h"
#include "engine/render/Screen.h"
#include "kernel/core/runtime/Utils.h"
#include "kernel/events/EventDispatcher.h"

namespace Orvane
{

using namespace Engine;

namespace
{

Vector2 HalfScreen()
{
    return Screen::Size() * 0.5f;
}

Vector2 HalfOf(int width, int height)
{
    return Vector2(static_cast<float>(width), static_cast<float>(height)) * 0.5f;
}

/// Raises what a held event joystick reports in one frame, and turns its prompt.
void Report(Vector2 direction, AxisPair plane, const Ref<Transform>& prompt)
{
    // A stick held inside its dead zone raises Stop on each update, so listeners must cope with
    // repeats. The prompt keeps its last rotation.
    if (Utils::IsZero(direction))
    {
        EventDispatcher::TriggerEvent(Events::JoystickEvent::Stop);
        return;
    }

    switch (plane)
    {
    case AxisPair::XY:
        EventDispatcher::TriggerEvent(Events::JoystickEvent::Movement,
                                      Vector3(direction.x, direction.y, 0.0f));
        break;
    case AxisPair::XZ:
        EventDispatcher::TriggerEvent(Events::JoystickEvent::Movement,
                                      Vector3(direction.x, 0.0f, direction.y));
        break;
    case AxisPair::YZ:
        // The stick's horizontal goes to z and its vertical to y: (0.5, 1) becomes (0, 1, 0.5).
        EventDispatcher::TriggerEvent(Events::JoystickEvent::Movement,
                                      Vector3(0.0f, direction.y, direction.x));
        break;
    // No mapping exists for all three axes, so no Movement is raised, though the prompt below
    // still turns.
    case AxisPair::XYZ:
        break;
    }
    if (prompt)
        prompt->SetLocalRotation(FromEuler(0.0f, 0.0f, JoystickPromptAngle(direction)));
}

} // namespace

float JoystickPromptAngle(Vector2 direction)
{
    // Maps each axis from -1..1 to 0..180 and joins the pieces into one turn: left is 0, down 90,
    // right 180 and up 270. The steps are linear in x or y, so angles in between are approximate.
    constexpr float quarter = 90.0f;
    const float h = direction.x * quarter + quarter;
    const float v = direction.y * quarter + quarter;
    // In the lower half, and on the horizontal line, x alone decides.
    if (v <= quarter)
        return h;
    // Upper right follows y: (0.6, 0.8) gives v = 162 and so 252.
    if (h > quarter)
        return v + quarter;
    // Upper left follows x: (-0.6, 0.8) gives h = 36 and so 324. Close to straight left this nears
    // 360, which meets the 0 of the lower half.
    if (h < quarter)
        return (quarter - h) + 3.0f * quarter;
    return 3.0f * quarter;
}

void UIEventJoystick::OnCreate()
{
    JoystickElement::OnCreate();
    m_Limit = HalfScreen();
    EventDispatcher::AddEventListener(Events::SystemEvent::AdjustResolution,
                                      {this, &UIEventJoystick::OnAdjustResolution});
}

void UIEventJoystick::OnDestroy()
{
    EventDispatcher::RemoveEventListener(Events::SystemEvent::AdjustResolution,
                                         {this, &UIEventJoystick::OnAdjustResolution});
}

void UIEventJoystick::OnAdjustResolution(int width, int height)
{
    m_Limit = HalfOf(width, height);
}

void UIEventJoystick::OnPointerDown(PointerEvent& event)
{
    OnDrag(event);
    m_Update = true;
}

void UIEventJoystick::OnPointerUp(PointerEvent& event)
{
    JoystickElement::OnPointerUp(event);
    m_Update = false;
    // Needed because OnUpdate reports nothing once the flag is off; without it listeners would be
    // left with the last Movement.
    EventDispatcher::TriggerEvent(Events::JoystickEvent::Stop);
}

void UIEventJoystick::OnUpdate()
{
    if (m_Update)
        Report(Direction(), m_Plane, m_Prompt);
}

void UIEventVariableJoystick::OnCreate()
{
    JoystickElement::OnCreate();
    m_Limit = HalfScreen();
}

void UIEventVariableJoystick::OnStart()
{
    SetMoveThreshold(m_MoveThreshold);
    // Has to be read before a press can move the background, since this is the place that Fixed
    // mode returns to.
    m_FixedPosition = GetBackgroundAnchored();
    SetMode(m_Mode);
    EventDispatcher::AddEventListener(Events::SystemEvent::AdjustResolution,
                                      {this, &UIEventVariableJoystick::OnAdjustResolution});
    m_Listening = true;
}

void UIEventVariableJoystick::OnDestroy()
{
    // The listener is added in OnStart, not in OnCreate, so an object destroyed before it started
    // has nothing to remove.
    if (m_Listening)
        EventDispatcher::RemoveEventListener(Events::SystemEvent::AdjustResolution,
                                             {this, &UIEventVariableJoystick::OnAdjustResolution});
}

void UIEventVariableJoystick::OnAdjustResolution(int width, int height)
{
    m_Limit = HalfOf(width, height);
}

void UIEventVariableJoystick::SetMode(Mode mode)
{
    m_Mode = mode;
    if (mode != Mode::Fixed)
        return BackgroundHide();
    // Undoes the shift that presses in another mode left behind.
    SetBackgroundAnchored(m_FixedPosition);
    BackgroundShow();
}

void UIEventVariableJoystick::OnPointerDown(PointerEvent& event)
{
    if (m_Mode != Mode::Fixed)
    {
        // Placed before OnDrag, so that the input is measured from the new centre.
        SetBackgroundAnchored(ScreenToAnchored(event.position));
        BackgroundShow();
    }
    OnDrag(event);
    m_Update = true;
}

void UIEventVariableJoystick::OnPointerUp(PointerEvent& event)
{
    if (m_Mode != Mode::Fixed)
        BackgroundHide();
    JoystickElement::OnPointerUp(event);
    m_Update = false;
    EventDispatcher::TriggerEvent(Events::JoystickEvent::Stop);
}

void UIEventVariableJoystick::HandleInput(float magnitude, Vector2 normalized, Vector2 radius,
                                          Ref<Camera> camera)
{
    // The pull uses the raw magnitude; the base then limits m_Input, which was measured before the
    // background moved.
    if (m_Mode == Mode::Movement)
        FollowFinger(magnitude, normalized, radius, m_MoveThreshold);
    JoystickElement::HandleInput(magnitude, normalized, radius, camera);
}

void UIEventVariableJoystick::OnUpdate()
{
    if (m_Update)
        Report(Direction(), m_Plane, m_Prompt);
}

} // namespace Orvane
