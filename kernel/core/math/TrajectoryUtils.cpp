/*
 * Finds aim points for moving targets, evaluates quadratic curves and walks along lines of points.
 * The four line and clip functions all rest on `Walk`, which returns a `Stop`, and that `Stop` is
 * then turned into an index, a position and, for clips, a rotation. The looped pair goes through
 * `WalkLooped`, which first takes off whole laps and puts the last point in place of a failed
 * walk. Nothing is kept between calls, so the caller carries index and place along.
 */
#include "kernel/core/math/TrajectoryUtils.h"

#include "engine/math/Rotation.h"
#include "engine/scene/FrameTime.h"
#include "kernel/core/log/LogManager.h"

#include <optional>
#include <stdexcept>

namespace Orvane
{

using namespace Engine;

namespace
{

/// Where a walk ended: on the way to point `next`.
struct Stop
{
    int next = 0;
    /// The walk is still on its way to the first point that it aimed at.
    bool isFirstSegment = false;
    /// Nothing once `next` is reached.
    std::optional<float> fraction;

    // A walk from index -1 that ends before point 0 gives -1, so callers must not use the result
    // as an index unchecked.
    int Index() const { return fraction ? next - 1 : next; }

    Vector3 Position(const Vector3& start, std::span<const Vector3> positions) const
    {
        // A fraction is below 1 but not bounded below: a negative distance gives a negative one,
        // and the unclamped blend then lands behind the start.
        return fraction ? LerpUnclamped(Behind(start, positions), positions[next], *fraction)
                        : positions[next];
    }

    Quaternion Rotation(const Quaternion& start, std::span<const Quaternion> rotations) const
    {
        // Checking `next` covers `next - 1` too, so this one test guards both reads below.
        if (next >= std::ssize(rotations))
            throw std::out_of_range("The line has fewer rotations than points.");
        return fraction ? SlerpUnclamped(Behind(start, rotations), rotations[next], *fraction)
                        : rotations[next];
    }

    // The first segment begins at the caller's own place, not at point `currentIndex`. That also
    // keeps a walk from index -1 from reading `values[-1]`.
    template <class T>
    const T& Behind(const T& start, std::span<const T> values) const
    {
        return isFirstSegment ? start : values[next - 1];
    }
};

// With points at x = 0, 10 and 30, a walk of 8 from x = 4 after point 0 uses 6 to reach point 1.
// The remaining 2 of the next 20 give `next` 2 and a fraction of 0.1, which is x = 12 at index 1.
std::optional<Stop> Walk(float distance, int currentIndex, Vector3 position,
                         std::span<const Vector3> positions)
{
    if (currentIndex < -1)
        throw std::out_of_range("The index lies before the line.");

    // The signed cast makes this -1 for an empty line, so the loop is skipped and nothing is
    // returned.
    const int last = static_cast<int>(positions.size()) - 1;
    for (int passed = currentIndex; passed < last; ++passed)
    {
        const int next = passed + 1;
        const float length = Distance(position, positions[next]);
        // The last segment always ends the walk, whatever distance is left; a surplus yields no
        // fraction, which means that the last point is reached.
        if (distance <= length || next == last)
        {
            // Guards the division below. The negated test also rejects a NaN length.
            if (!(length > 0.0f))
                break;
            return Stop{next, passed == currentIndex,
                        distance < length ? std::optional(distance / length) : std::nullopt};
        }
        position = positions[next];
        distance -= length;
    }
    return std::nullopt;
}

Stop WalkLooped(float distance, float lineLength, const Vector3& position, std::span<const Vector3> positions)
{
    if (positions.empty())
        throw std::invalid_argument("The line has no points.");
    // Truncation keeps the sign: on a line of 10, a distance of 25 becomes 5 and -25 becomes -5. A
    // length of 0 or less turns the wrapping off.
    if (lineLength > 0.0f)
        distance -= std::trunc(distance / lineLength) * lineLength;
    // Starting at index 0 makes point 1 the first target. A line of one point therefore has no
    // walk and stops at that point.
    return Walk(distance, 0, position, positions)
        .value_or(Stop{.next = static_cast<int>(positions.size()) - 1});
}

} // namespace

Vector3 TrajectoryUtils::CalculateBezierPoint(const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                              float t)
{
    const float u = 1.0f - t;
    // The three weights add up to 1 for any `t`; at 0.5 they are 0.25, 0.5 and 0.25.
    return u * u * p0 + 2.0f * u * t * p1 + t * t * p2;
}

// Solves |distance + velocity * t| = speed * t as a quadratic in t. A target 10 away that recedes
// at 3 from a shot of speed 5 gives a = -16, b = 60 and c = 100, so the time is 200 / (100 - 60) =
// 5.
float TrajectoryUtils::CalculateMoveTime(const Vector3& distance, const Vector3& velocity, float speed)
{
    const float a = LengthSquared(velocity) - speed * speed;
    const float b = 2.0f * Dot(velocity, distance);
    const float c = LengthSquared(distance);
    const float discriminant = b * b - 4.0f * a * c;
    // Dividing by root minus b, not by 2a, keeps equal speeds solvable, where a is 0. A zero
    // offset leaves the discriminant at 0 and so yields -1.
    const float divisor = discriminant > 0.0f ? std::sqrt(discriminant) - b : 0.0f;
    return divisor == 0.0f ? -1.0f : 2.0f * c / divisor;
}

Vector3 TrajectoryUtils::CalculatePredict(const Vector3& srcPos, const Vector3& destCurPos,
                                          const Vector3& destLastPos, float srcSpeed, float deltaTime)
{
    if (deltaTime <= 0.0f)
        return destCurPos;
    const Vector3 velocity = (destCurPos - destLastPos) / deltaTime;
    const float time = CalculateMoveTime(destCurPos - srcPos, velocity, srcSpeed);
    return time > 0.0f ? destCurPos + velocity * time : destCurPos;
}

// `destLastPos` has to be the target's place one frame earlier, because the displacement is
// divided by that frame's time step.
Vector3 TrajectoryUtils::CalculatePredict(const Vector3& srcPos, const Vector3& destCurPos,
                                          const Vector3& destLastPos, float srcSpeed)
{
    return CalculatePredict(srcPos, destCurPos, destLastPos, srcSpeed, FrameTime::Delta());
}

bool TrajectoryUtils::EvaluateLineIndex(float distance, int currentIndex, const Vector3& transPos,
                                        std::span<const Vector3> positions, int& index, Vector3& lerpPos)
{
    const std::optional<Stop> stop = Walk(distance, currentIndex, transPos, positions);
    index = stop ? stop->Index() : 0;
    lerpPos = stop ? stop->Position(transPos, positions) : Vector3();
    return stop.has_value();
}

bool TrajectoryUtils::EvaluateClipIndex(float distance, int currentIndex, const Vector3& pos,
                                        const Quaternion& rot, std::span<const Vector3> positions,
                                        std::span<const Quaternion> rotations, int& index, Vector3& lerpPos,
                                        Quaternion& lerpRot)
{
    const std::optional<Stop> stop = Walk(distance, currentIndex, pos, positions);
    // Comes first because it may throw: with too few rotations, none of the three results has been
    // changed by then.
    lerpRot = stop ? stop->Rotation(rot, rotations) : Quaternion();
    index = stop ? stop->Index() : 0;
    lerpPos = stop ? stop->Position(pos, positions) : Vector3();
    return stop.has_value();
}

void TrajectoryUtils::CalculateLineIndex(float distance, float lineLength, const Vector3& transPos,
                                         std::span<const Vector3> positions, int& index, Vector3& lerpPos)
{
    const Stop stop = WalkLooped(distance, lineLength, transPos, positions);
    index = stop.Index();
    lerpPos = stop.Position(transPos, positions);
}

void TrajectoryUtils::CalculateClipIndex(float distance, float lineLength, const Vector3& pos,
                                         const Quaternion& rot, std::span<const Vector3> positions,
                                         std::span<const Quaternion> rotations, int& index, Vector3& lerpPos,
                                         Quaternion& lerpRot)
{
    const Stop stop = WalkLooped(distance, lineLength, pos, positions);
    // The rotation leads here as well, so a throw leaves all three results as they were.
    lerpRot = stop.Rotation(rot, rotations);
    index = stop.Index();
    lerpPos = stop.Position(pos, positions);
}

float TrajectoryUtils::CalculateLineLength(std::span<const Vector3> points)
{
    // The stretch from the last point back to the first is not counted. Points that all coincide
    // give 0, which `WalkLooped` takes as no wrapping.
    if (points.size() < 2)
        return 1.0f;
    float length = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i)
        length += Distance(points[i - 1], points[i]);
    return length;
}

bool TrajectoryUtils::FillRotates(std::span<const Vector3> points, std::vector<Quaternion>& rotates)
{
    if (points.size() < 2)
    {
        LogManager::Error("TrajectoryUtils fill rotates parameter is invalid!");
        return false;
    }

    // One rotation a point is what `Stop::Rotation` requires of a clip.
    rotates.resize(points.size());
    for (std::size_t i = 1; i < points.size(); ++i)
        rotates[i] = LookRotation(points[i] - points[i - 1]);
    // Must follow the loop, which fills `rotates[1]`; the size check above ensures that this
    // element exists.
    rotates[0] = rotates[1];
    return true;
}

} // namespace Orvane
