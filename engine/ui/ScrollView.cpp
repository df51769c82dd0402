/*
 * Moves content within a viewport by drag, wheel or code, and lets it glide and spring back
 * afterwards. Every move is judged against `Range`, which is worked out afresh from the present
 * geometry, and ends in `MoveTo`, which respects locked axes. While a grip is held, `OnDrag` sets
 * the position and `OnLateUpdate` only derives a velocity from it; once the grip is gone, `Glide`
 * spends that velocity. The late update also raises `onValueChanged`, whichever way the content
 * was moved.
 */
#include "engine/ui/ScrollView.h"

#include "engine/scene/FrameTime.h"

namespace Orvane::Engine
{
namespace
{

// Rates are those of an exponential decay, per second.
constexpr float GlideFriction = 2.5f;
constexpr float OvershootFriction = 30.0f;
constexpr float SpringRate = 12.0f;
constexpr float VelocityFollowRate = 25.0f;
// In units per second. Decay alone would never quite reach zero, so slower movement is cut off.
constexpr float RestingSpeed = 2.0f;
constexpr float RestingDistance = 0.1f;
/// The share of the viewport by which content can at most be pulled past an end.
constexpr float MaxStretch = 0.4f;

} // namespace

// Works in the viewport's space and shifts the present anchored position by the distance still
// missing to an end. With a view from 0 to 100 and content from -200 to 100 at position 0, travel
// is 200 and the range runs from 0 to 200.
Rect ScrollView::Range() const
{
    const Rect view = Viewport().LocalRect();
    const auto corners = m_Content->WorldCorners();
    const Vector2 min = Viewport().GetTransform().InverseTransformPoint(corners[0]);
    const Vector2 max = Viewport().GetTransform().InverseTransformPoint(corners[2]);

    // Content that is smaller than the view rests where its pivot says.
    const Vector2 slack = glm::max(view.Size() - (max - min), 0.0f);
    // Zero for content that fits, so both ends of the range coincide and the content has a single
    // resting place.
    const Vector2 travel = glm::max((max - min) - view.Size(), 0.0f);
    const Vector2 end = m_Content->AnchoredPosition() + view.Min() + slack * m_Content->Pivot() - min;
    return Rect::FromMinMax(end - travel, end);
}

Vector2 ScrollView::WithinRange(Vector2 position) const
{
    const Rect range = Range();
    return glm::min(glm::max(position, range.Min()), range.Max());
}

void ScrollView::MoveTo(Vector2 position)
{
    const Vector2 present = m_Content->AnchoredPosition();
    m_Content->SetAnchoredPosition({horizontal ? position.x : present.x, vertical ? position.y : present.y});
}

Vector2 ScrollView::NormalizedPosition() const
{
    Vector2 result;
    if (!m_Content)
        return result;

    const Rect range = Range();
    for (const UiAxis axis : {Horizontal, Vertical})
    {
        const float travel = range.Size()[axis];
        const float gone = range.Max()[axis] - m_Content->AnchoredPosition()[axis];
        // Skips the division when there is hardly any travel, and reports a position within the
        // resting distance of the far end as exactly 1.
        if (travel > RestingDistance && std::abs(gone) > RestingDistance)
            result[axis] = std::abs(gone - travel) > RestingDistance ? gone / travel : 1.0f;
    }
    return result;
}

void ScrollView::SetNormalizedPosition(Vector2 position)
{
    m_Velocity = {};
    // The range runs against the normalised value: for 0 to 200, a value of 0.25 gives position
    // 150. Values outside 0 to 1 are not clamped here.
    if (m_Content)
        MoveTo(Range().Max() - Range().Size() * position);
}

void ScrollView::OnDragPossible(PointerEvent&)
{
    m_Velocity = {};
}

void ScrollView::OnDragBegin(PointerEvent& event)
{
    // Starts from where the press happened, not from where the drag was recognised, so the
    // movement in between is not lost.
    const std::optional<Vector2> pointer =
        Viewport().ScreenToLocal(event.pressPosition, event.pressHit.camera);
    if (pointer && m_Content)
        m_Grip = Grip{event.fingerID, *pointer, m_Content->AnchoredPosition()};
}

void ScrollView::OnDrag(PointerEvent& event)
{
    const std::optional<Vector2> pointer = Viewport().ScreenToLocal(event.position, event.pressHit.camera);
    if (!pointer || !m_Content || !m_Grip || m_Grip->fingerID != event.fingerID)
        return;

    // Always reckoned from the grip rather than from the last position, so that limiting the
    // movement builds up no drift.
    const Vector2 wanted = m_Grip->content + *pointer - m_Grip->pointer;
    const Vector2 allowed = WithinRange(wanted);
    const Vector2 excess = elastic ? wanted - allowed : Vector2();
    // The pull meets growing resistance: in a view of 500 the reach is 200, so an excess of 200
    // shows as 100, and no excess gets to the full 200. The lower bound of 1 keeps the divisor
    // above zero.
    const Vector2 reach = glm::max(Viewport().Size() * MaxStretch, 1.0f);
    MoveTo(allowed + excess * reach / (glm::abs(excess) + reach));
}

void ScrollView::OnDragEnd(PointerEvent& event)
{
    if (m_Grip && m_Grip->fingerID == event.fingerID)
        m_Grip.reset();
}

void ScrollView::OnScroll(PointerEvent& event)
{
    if (!m_Content)
        return;
    const Vector2 notches = event.scrollDelta;
    // A view that only moves sideways lets the vertical wheel drive it too.
    const Vector2 step = vertical ? -notches : Vector2(notches.y - notches.x, 0.0f);
    m_Velocity = {};
    MoveTo(WithinRange(m_Content->AnchoredPosition() + step * wheelStep));
}

void ScrollView::OnDisable()
{
    m_Grip.reset();
    m_Velocity = {};
    UiComponent::OnDisable();
}

void ScrollView::OnLateUpdate()
{
    const float seconds = FrameTime::UnscaledDelta();
    // Without elapsed time there is no speed to compute, and the division below would fail.
    if (!m_Content || !(seconds > 0.0f))
        return;

    // The velocity follows the drag smoothly, by a share that accounts for the frame's length:
    // 0.02 seconds give 1 - exp(-0.5), about 0.39. A pause before release therefore lets the speed
    // fade.
    if (!m_Grip)
        Glide(seconds);
    else if (inertia)
        m_Velocity = LerpClamped(m_Velocity, (m_Content->AnchoredPosition() - m_LastPosition) / seconds,
                                 1.0f - std::exp(-VelocityFollowRate * seconds));
    // Read after `Glide` has moved the content, so the next difference holds only later movement.
    m_LastPosition = m_Content->AnchoredPosition();

    const Vector2 position = NormalizedPosition();
    if (m_Reported && NearlyEqual(*m_Reported, position))
        return;
    m_Reported = position;
    onValueChanged.Raise(position);
}

// Past an end the stronger friction soon stops the glide, while the spring shrinks the excess: 50
// units become about 41 after 1/60 second. A small excess, or one without `elastic`, is dropped at
// once.
void ScrollView::Glide(float seconds)
{
    Vector2 position = m_Content->AnchoredPosition() + m_Velocity * seconds;
    const Vector2 allowed = WithinRange(position);
    for (const UiAxis axis : {Horizontal, Vertical})
    {
        const float excess = position[axis] - allowed[axis];
        m_Velocity[axis] *= std::exp(-(excess != 0.0f ? OvershootFriction : GlideFriction) * seconds);
        if (std::abs(m_Velocity[axis]) < RestingSpeed)
            m_Velocity[axis] = 0.0f;

        // The rounding of a moving canvas must not stir content that is at rest.
        if (std::abs(excess) < RestingDistance * 0.1f)
            continue;
        const bool springs = elastic && std::abs(excess) > RestingDistance;
        position[axis] = allowed[axis] + (springs ? excess * std::exp(-SpringRate * seconds) : 0.0f);
    }
    MoveTo(position);
}

} // namespace Orvane::Engine
