/*
 * Turns pointer and key input into a value within a range, and shows that value through the
 * anchors of a fill and a handle. Input passes through `SetValue`, which leaves rounding and
 * limits to `SetValueSilently` and raises the event only if the stored value differs afterwards.
 * Pointer positions become fractions of a track, corrected by the grip taken on press.
 */
#include "engine/ui/Slider.h"

namespace Orvane::Engine
{
namespace
{

constexpr float KeyStepShare = 0.1f;

void AnchorBetween(UiRect& rect, UiAxis axis, float from, float to)
{
    Vector2 min = rect.AnchorMin();
    Vector2 max = rect.AnchorMax();
    min[axis] = from;
    max[axis] = to;
    rect.SetAnchors(min, max);
}

} // namespace

void Slider::SetValue(float value)
{
    const float before = m_Value;
    SetValueSilently(value);
    if (m_Value != before)
        onValueChanged.Raise(m_Value);
}

void Slider::SetValueSilently(float value)
{
    // NaN is ignored, as no limit could bring it into range. Rounding comes before clamping, so
    // the range has the last word: 2.7 in a range up to 2.5 becomes 3, then 2.5.
    if (!std::isnan(value))
        Change(m_Value, Clamp(m_WholeNumbers ? RoundHalfEven(value) : value, m_MinValue, m_MaxValue));
}

void Slider::SetRange(float min, float max)
{
    Change(m_MinValue, min);
    Change(m_MaxValue, max);
    // Setting the value again, once both ends are stored, brings it into the new range and reports
    // any change.
    SetValue(m_Value);
}

std::optional<float> Slider::FractionAt(const PointerEvent& event) const
{
    // The handle's parent is the track, or the fill's without a handle. The result may lie outside
    // 0 to 1 when the pointer is beyond the track.
    const Ref<UiRect> moving = m_Handle ? m_Handle : m_Fill;
    UiRect& track = moving && moving->Parent() ? *moving->Parent() : GetRect();
    const std::optional<Vector2> point = track.ScreenToLocal(event.position, event.pressHit.camera);
    const Rect rect = track.LocalRect();
    if (!point || rect.Size()[Direction()] <= 0.0f)
        return std::nullopt;
    return (*point - rect.Min())[Direction()] / rect.Size()[Direction()];
}

void Slider::OnPointerDown(PointerEvent& event)
{
    Control::OnPointerDown(event);
    const bool onHandle = m_Handle && m_Handle->ContainsScreenPoint(event.position, event.pressHit.camera);
    // Keeps a gripped handle from jumping: pressed at 0.52 with the value at 0.5, the grip is
    // 0.02, and dragging to 0.72 gives 0.7. A press elsewhere has no grip and moves the value to
    // the pointer.
    m_Grip = onHandle ? FractionAt(event).value_or(NormalizedValue()) - NormalizedValue() : 0.0f;
    if (!onHandle)
        OnDrag(event);
}

void Slider::OnDrag(PointerEvent& event)
{
    if (const std::optional<float> fraction = FractionAt(event); fraction && AcceptsInput())
        SetValue(LerpClamped(m_MinValue, m_MaxValue, *fraction - m_Grip));
}

void Slider::OnMove(AxisEvent& event)
{
    const float step = m_WholeNumbers ? 1.0f : (m_MaxValue - m_MinValue) * KeyStepShare;
    if (AcceptsInput())
        SetValue(m_Value + event.direction[Direction()] * step);
}

void Slider::OnChanged()
{
    Control::OnChanged();
    if (m_Fill)
        AnchorBetween(*m_Fill, Direction(), 0.0f, NormalizedValue());
    // Equal anchors pin the handle to one point of its parent, whereas the fill spans from 0 to
    // the value.
    if (m_Handle)
        AnchorBetween(*m_Handle, Direction(), NormalizedValue(), NormalizedValue());
}

} // namespace Orvane::Engine
