/*
 * Moves objects from an origin to a destination over a fixed time, in a straight line or along an
 * arc. `Destination` stores the end points and lets the subclass prepare, `Moving` starts the
 * clock, and each update turns the elapsed time into a fraction for the subclass's `PositionAt`.
 * The curved movers turn an arm about a centre with `SlerpVectors`.
 */
#include "kernel/world/Movers.h"

#include "engine/math/Rotation.h"
#include "engine/scene/FrameTime.h"

#include <algorithm>
#include <cmath>

namespace Orvane
{

using namespace Engine;
namespace
{

constexpr float mc_ArcEpsilon = 1e-5f;
constexpr float mc_ParallelEpsilon = 1e-6f;

} // namespace

Vector3 SlerpVectors(const Vector3& from, const Vector3& to, float t)
{
    const float fromLength = Length(from);
    const float toLength = Length(to);
    if (!(fromLength > 0.0f) || !(toLength > 0.0f))
        return from + (to - from) * t;
    const Vector3 fromDirection = from / fromLength;
    const Vector3 toDirection = to / toLength;
    const float cosine = std::clamp(Dot(fromDirection, toDirection), -1.0f, 1.0f);
    const float length = fromLength + (toLength - fromLength) * t;
    // Nearly parallel vectors have a cross product too small to give an axis, so the directions
    // are blended and normalized instead.
    if (cosine > 1.0f - mc_ParallelEpsilon)
        return Normalized(fromDirection + (toDirection - fromDirection) * t) * length;

    Vector3 axis{0.0f};
    // Opposite vectors have no common plane of their own, so one is chosen: (1, 0, 0) to (−1, 0,
    // 0) passes through (0, 1, 0) halfway.
    if (cosine < -1.0f + mc_ParallelEpsilon)
    {
        axis = Cross(fromDirection, Vector3(0.0f, 1.0f, 0.0f));
        if (LengthSquared(axis) < mc_ParallelEpsilon)
            axis = Cross(fromDirection, Vector3(0.0f, 0.0f, 1.0f));
    }
    else
        axis = Cross(fromDirection, toDirection);
    axis = Normalized(axis);
    const float angle = std::acos(cosine) * t;
    // Rotation about a unit axis; the usual third term drops out because the axis is perpendicular
    // to `fromDirection`.
    const Vector3 direction = fromDirection * std::cos(angle) + Cross(axis, fromDirection) * std::sin(angle);
    return direction * length;
}

void MoverBase::OnCreate()
{
    m_Transform = &GetTransform();
}

void MoverBase::Destination(const Vector3& destination, float time, bool local)
{
    if (!m_Transform)
        return;
    m_Local = local;
    // Keeps the divisor in `OnUpdate` above 0.
    m_TotalTime = time > 0.0f ? time : 1.0f;
    m_Destination = destination;
    m_Origin = m_Local ? m_Transform->LocalPosition() : m_Transform->Position();
    // Must come last: `ArcMover` reads the origin and destination set above.
    Prepared();
}

void MoverBase::Moving()
{
    if (!m_Transform)
        return;
    if (!m_Local)
        m_Transform->LookAt(m_Destination, Vector3(0.0f, 1.0f, 0.0f));
    m_Moving = true;
    m_OriginTime = FrameTime::UnscaledNow();
    m_DestinationTime = m_OriginTime + m_TotalTime;
}

void MoverBase::TriggerAnim(const std::string& triggerName)
{
    if (m_Animator)
        m_Animator->SetTrigger(triggerName);
}

void MoverBase::OnUpdate()
{
    if (!m_Moving || !m_Transform)
        return;
    const float now = FrameTime::UnscaledNow();
    // Started at 10 with a total of 2, a time of 11 gives 0.5; 12.3 is clamped to 1, so the
    // destination is written before the move ends below.
    const float t = std::clamp((now - m_OriginTime) / m_TotalTime, 0.0f, 1.0f);
    // Arithmetic about a centre does not give the end point back to the last bit.
    const Vector3 position = t < 1.0f ? PositionAt(t) : m_Destination;
    if (m_Local)
        m_Transform->SetLocalPosition(position);
    else
        m_Transform->SetPosition(position);
    if (now > m_DestinationTime)
        m_Moving = false;
}

Vector3 LinearMover::PositionAt(float t) const
{
    return m_Origin + (m_Destination - m_Origin) * t;
}

void TimeMover::OnCreate()
{
    MoverBase::OnCreate();
    if (!m_Animator)
        m_Animator = Owner().GetComponentInChildren<Animator>();
}

// Hides the base method, which is not virtual: a call through `MoverBase` leaves `m_Curve` as it
// was.
void TimeMover::Destination(const Vector3& destination, float time, bool local, bool curve)
{
    if (!m_Transform)
        return;
    m_Curve = curve;
    MoverBase::Destination(destination, time, local);
}

Vector3 TimeMover::PositionAt(float t) const
{
    if (!m_Curve)
        return m_Origin + (m_Destination - m_Origin) * t;
    // From (0, 0, 0) to (4, 0, 0) with offset (0, 1.5, 0), the centre is (2, −1.5, 0) and both
    // arms are 2.5 long, so the top of the arc is (2, 1, 0).
    const Vector3 centre = (m_Origin + m_Destination) * 0.5f - m_CurveOffset;
    return centre + SlerpVectors(m_Origin - centre, m_Destination - centre, t);
}

void ArcMover::Prepared()
{
    m_Distance = Length(m_Destination - m_Origin);
    // End points that nearly coincide give a zero direction instead of a division by almost 0.
    const Vector3 travel =
        m_Distance > mc_ArcEpsilon ? (m_Destination - m_Origin) / m_Distance : Vector3(0.0f);
    m_HAxis = AngleAxis(90.0f, Vector3(0.0f, 1.0f, 0.0f)) * travel;
}

Vector3 ArcMover::PositionAt(float t) const
{
    // The sign of `m_HVOffset.x` is dropped; `m_Left` alone picks the side.
    const float sideways = m_Left ? -std::abs(m_HVOffset.x) : std::abs(m_HVOffset.x);
    const Vector3 bend = Vector3(0.0f, 1.0f, 0.0f) * m_HVOffset.y + m_HAxis * sideways;
    // The centre lies opposite the bend, so a larger offset gives a flatter arc. At distance 10
    // with (0, 0.5) it is 5 below the midpoint, the arms are about 7.07 long and the arc rises
    // about 2.07.
    const Vector3 centre = (m_Origin + m_Destination) * 0.5f - bend * m_Distance;
    return centre + SlerpVectors(m_Origin - centre, m_Destination - centre, t);
}

} // namespace Orvane
