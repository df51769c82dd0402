/*
 * Turns pointer events on an on-screen stick into an input vector and moves the handle to match.
 * OnDrag does the main work: it measures the pointer from the background's centre, applies the
 * axis lock, lets the virtual HandleInput settle m_Input, and places the handle from the result. A
 * press takes the same path, so a tap already gives a direction, and a release clears it.
 * MovementJoystick hooks in by placing its background before the press is measured and by shifting
 * it inside HandleInput.
 */
#include "kernel/ui/joystick/JoystickElement.h"

#include "kernel/core/log/LogManager.h"

#include <cmath>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr float MinimumMagnitude = 1e-5f;
constexpr float MinimumLengthProduct = 1e-15f;
const Vector2 Centre{0.5f};

float Sign(float value)
{
    return value >= 0.0f ? 1.0f : -1.0f;
}

/// The angle in degrees between the input and straight up.
float AngleFromUp(Vector2 input)
{
    const float lengths = std::sqrt(Dot(input, input));
    if (lengths < MinimumLengthProduct)
        return 0.0f;
    // Rounding can push the quotient just past 1, for which acos would return NaN.
    const float cosine = std::clamp(input.y / lengths, -1.0f, 1.0f);
    return std::acos(cosine) * (180.0f / std::numbers::pi_v<float>);
}

} // namespace

float JoystickElement::Horizontal() const
{
    return m_FastH ? Snap(m_Input.x, true) : m_Input.x;
}

float JoystickElement::Vertical() const
{
    return m_FastV ? Snap(m_Input.y, false) : m_Input.y;
}

float JoystickElement::Snap(float value, bool horizontal) const
{
    if (value == 0.0f)
        return 0.0f;
    // With one axis locked there are no diagonals to sort out, so any input other than zero snaps
    // to full.
    if (m_Axis != Axis::Both)
        return Sign(value);

    // Splits the circle into eight sectors of 45 degrees. An input of (0.3, 0.9) lies about 18
    // degrees from up, so horizontal gives 0 and vertical 1; (0.5, 0.5) lies at 45 degrees and
    // gives 1 on both.
    const float angle = AngleFromUp(m_Input);
    if (horizontal)
        return angle < 22.5f || angle > 157.5f ? 0.0f : Sign(value);
    return angle > 67.5f && angle < 112.5f ? 0.0f : Sign(value);
}

void JoystickElement::OnCreate()
{
    // Passing the stored values through their setters makes a negative range or dead zone
    // positive.
    SetHandleRange(m_HandleRange);
    SetDeadzone(m_Deadzone);
    m_Rect = Owner().GetComponent<UiRect>();
    if (!m_Canvas)
        m_Canvas = Owner().GetComponentInParent<Canvas>();
    if (!m_Canvas)
        LogManager::Error("Joystick element is not placed inside a canvas!");

    if (m_Background)
        m_Background->SetPivot(Centre);
    if (m_Handle)
    {
        // With anchors and pivot in the middle, an anchored position of zero is the centre, which
        // OnDrag and OnPointerUp rely on.
        m_Handle->SetAnchors(Centre, Centre);
        m_Handle->SetPivot(Centre);
        m_Handle->SetAnchoredPosition(Vector2(0.0f));
    }
}

void JoystickElement::OnDrag(PointerEvent& event)
{
    if (!m_Background || !m_Canvas)
        return;

    m_Camera = m_Canvas->Mode() == CanvasMode::Camera ? m_Canvas->GetCamera() : nullptr;
    const Vector2 centre = WorldToScreen(m_Background->GetTransform().Position(), m_Camera);
    const Vector2 radius = m_Background->SizeDelta() * 0.5f;
    // The scale factor turns the radius into screen pixels. A background 200 wide at scale 2 has a
    // radius of 200 pixels, so a finger 100 pixels to the right gives 0.5.
    m_Input = (event.position - centre) / (radius * m_Canvas->ScaleFactor());
    if (m_Axis == Axis::Horizontal)
        m_Input.y = 0.0f;
    else if (m_Axis == Axis::Vertical)
        m_Input.x = 0.0f;

    // Measured after the axis lock, so drift along the locked axis cannot lift the input out of
    // the dead zone.
    const float magnitude = Length(m_Input);
    const Vector2 normalized = magnitude > MinimumMagnitude ? m_Input / magnitude : Vector2(0.0f);
    HandleInput(magnitude, normalized, radius, m_Camera);
    // Reads m_Input only after HandleInput has limited it, so the handle stays within the rim
    // times the handle range.
    if (m_Handle)
        m_Handle->SetAnchoredPosition(m_Input * radius * m_HandleRange);
}

void JoystickElement::HandleInput(float magnitude, Vector2 normalized, Vector2, Ref<Camera>)
{
    // A magnitude equal to the dead zone still counts as dead. Values above it are not rescaled:
    // with a dead zone of 0.2, 0.25 stays 0.25, while 2.0 is cut to length 1.
    if (magnitude > m_Deadzone)
    {
        if (magnitude > 1.0f)
            m_Input = normalized;
    }
    else
        m_Input = Vector2(0.0f);
}

void JoystickElement::OnPointerDown(PointerEvent& event)
{
    OnDrag(event);
}

void JoystickElement::OnPointerUp(PointerEvent&)
{
    m_Input = Vector2(0.0f);
    if (m_Handle)
        m_Handle->SetAnchoredPosition(Vector2(0.0f));
}

void JoystickElement::SetShown(const Ref<UiRect>& rect, bool shown)
{
    if (rect)
        rect->Owner().SetActive(shown);
}

Vector2 JoystickElement::ScreenToAnchored(Vector2 screenPoint)
{
    if (!m_Rect || !m_Background)
        return Vector2(0.0f);
    const std::optional<Vector2> local = m_Rect->ScreenToLocal(screenPoint, m_Camera);
    if (!local)
        return Vector2(0.0f);

    // Moves the origin from the rectangle's pivot to its corner, then to the background's anchor.
    // With size 400, pivot 0.5 and anchor 0, the local point 0 becomes 200.
    const Vector2 size = m_Rect->SizeDelta();
    return *local - m_Background->AnchorMax() * size + m_Rect->Pivot() * size;
}

void JoystickElement::SetBackgroundAnchored(Vector2 position)
{
    if (m_Background)
        m_Background->SetAnchoredPosition(position);
}

Vector2 JoystickElement::GetBackgroundAnchored() const
{
    return m_Background ? m_Background->AnchoredPosition() : Vector2(0.0f);
}

void JoystickElement::AccumulationBackgroundAnchored(Vector2 difference)
{
    SetBackgroundAnchored(GetBackgroundAnchored() + difference);
}

void JoystickElement::FollowFinger(float magnitude, Vector2 normalized, Vector2 radius, float threshold)
{
    // Moves by the excess only: at magnitude 1.5, threshold 1 and radius 100 the background shifts
    // 50 units.
    if (magnitude > threshold)
        AccumulationBackgroundAnchored(normalized * (magnitude - threshold) * radius);
}

void MovementJoystick::OnStart()
{
    SetMoveThreshold(m_MoveThreshold);
    BackgroundHide();
}

void MovementJoystick::OnPointerDown(PointerEvent& event)
{
    // The background must be in place before the base handles the press, which measures the finger
    // from its centre.
    SetBackgroundAnchored(ScreenToAnchored(event.position));
    BackgroundShow();
    JoystickElement::OnPointerDown(event);
}

void MovementJoystick::OnPointerUp(PointerEvent& event)
{
    BackgroundHide();
    JoystickElement::OnPointerUp(event);
}

void MovementJoystick::HandleInput(float magnitude, Vector2 normalized, Vector2 radius, Ref<Camera> camera)
{
    FollowFinger(magnitude, normalized, radius, m_MoveThreshold);
    JoystickElement::HandleInput(magnitude, normalized, radius, camera);
}

} // namespace Orvane
