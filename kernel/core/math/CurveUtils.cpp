/*
 * Shapes values with easing curves, evaluates cubic Bezier curves, and finds control points that
 * lead a smooth curve through given knots. The easing functions pass their result through
 * `Saturated`, and the Bezier functions clamp `t` before they call the shared templates. Open
 * curves of three or more knots are solved as a tridiagonal system in linear time. Looped curves
 * reuse that solver on a list of knots that is extended past the seam.
 */
#include "kernel/core/math/CurveUtils.h"

#include <stdexcept>
#include <vector>

namespace Orvane
{

using namespace Engine;

namespace
{

float Saturated(double value)
{
    // NaN is caught before the clamp and gives 1, as for `Sigmoid(0, -1)`, which divides zero by
    // zero.
    return std::isnan(value) ? 1.0f : static_cast<float>(Clamp(value, 0.0, 1.0));
}

template <class Point>
Point BezierPoint(float t, const Point& p0, const Point& p1, const Point& p2, const Point& p3)
{
    const float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

template <class Point>
Point BezierSlope(float t, const Point& p0, const Point& p1, const Point& p2, const Point& p3)
{
    // The derivative of `BezierPoint` by `t`, not normalised: 3 * (p1 - p0) at 0 and 3 * (p3 - p2)
    // at 1.
    return 3.0f * p1 - 3.0f * p0 + t * (6.0f * p0 - 12.0f * p1 + 6.0f * p2) +
           t * t * (9.0f * p1 - 3.0f * p0 - 9.0f * p2 + 3.0f * p3);
}

void RequireRoom(std::size_t segments, std::span<Vector4> ctrl1, std::span<Vector4> ctrl2)
{
    if (ctrl1.size() < segments || ctrl2.size() < segments)
        throw std::invalid_argument(fmt::format("The control point arrays need {} elements.", segments));
}

/// One equation of a tridiagonal system whose upper diagonal is 1.
struct Row
{
    float lower;
    float diagonal;
    Vector4 result;
};

/// Makes slope and curvature agree at the inner knots, and the curve straight at both ends.
void SolveControlPoints(std::span<const Vector4> knot, std::span<Vector4> ctrl1, std::span<Vector4> ctrl2)
{
    // The index of the last segment. The caller makes sure of three knots or more, so there are at
    // least two rows and the subtraction cannot wrap.
    const std::size_t last = knot.size() - 2;
    std::vector<Row> rows{{0.0f, 2.0f, knot[0] + 2.0f * knot[1]}};
    for (std::size_t i = 1; i <= last; ++i)
    {
        const Row row = i < last ? Row{1.0f, 4.0f, 4.0f * knot[i] + 2.0f * knot[i + 1]}
                                 : Row{2.0f, 7.0f, 8.0f * knot[i] + knot[i + 1]};
        // Taking `factor` times the row above clears the lower entry, and as that row's upper
        // entry is 1, the diagonal shrinks by `factor` itself. The diagonals stay at 2 or more, so
        // the divisions are sound.
        const float factor = row.lower / rows.back().diagonal;
        rows.push_back({0.0f, row.diagonal - factor, row.result - factor * rows.back().result});
    }

    // The last row holds one unknown, so solving starts there and runs backwards. Knots 0, 1, 2
    // leave 8 / 6 here, and the control points come out as 0.33 and 0.67, then 1.33 and 1.67: an
    // even straight line.
    ctrl1[last] = rows[last].result / rows[last].diagonal;
    ctrl2[last] = (knot[last + 1] + ctrl1[last]) * 0.5f;
    // The test comes before the decrement, so the unsigned index runs from `last - 1` down to 0.
    for (std::size_t i = last; i-- > 0;)
    {
        ctrl1[i] = (rows[i].result - ctrl1[i + 1]) / rows[i].diagonal;
        // Mirrors the next segment's first control point in the shared knot, which makes the
        // slopes on both sides equal.
        ctrl2[i] = 2.0f * knot[i + 1] - ctrl1[i + 1];
    }
}

} // namespace

float CurveUtils::Exponential(float x, float power)
{
    return Saturated(std::pow(double{x}, power));
}

float CurveUtils::Linear(float x, float slope)
{
    return Saturated(x * slope);
}

float CurveUtils::Decay(float t, float mag)
{
    // The arguments swap roles: `mag` is the base and `t` the exponent, so a `mag` of 0.5 gives
    // 0.25 at `t` = 2.
    return Exponential(mag, t);
}

float CurveUtils::Sigmoid(float t, float k)
{
    return Saturated(t * k / (k - t + 1.0f));
}

float CurveUtils::RaiseFastToSlow(float t, float k)
{
    return Saturated(1.0 - std::pow(double{t - 1.0f}, k));
}

float CurveUtils::Bezier1(float t, float p0, float p1, float p2, float p3)
{
    return BezierPoint(Clamp01(t), p0, p1, p2, p3);
}

float CurveUtils::BezierTangent1(float t, float p0, float p1, float p2, float p3)
{
    return BezierSlope(Clamp01(t), p0, p1, p2, p3);
}

Vector3 CurveUtils::Bezier3(float t, const Vector3& p0, const Vector3& p1, const Vector3& p2,
                            const Vector3& p3)
{
    return BezierPoint(Clamp01(t), p0, p1, p2, p3);
}

Vector3 CurveUtils::BezierTangent3(float t, const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                   const Vector3& p3)
{
    return BezierSlope(Clamp01(t), p0, p1, p2, p3);
}

void CurveUtils::CalculateSmoothControlPoints(std::span<const Vector4> knot, std::span<Vector4> ctrl1,
                                              std::span<Vector4> ctrl2)
{
    if (knot.empty())
        return;
    // A single knot has no segment but still fills one element of each array, hence the minimum of
    // 1.
    RequireRoom(std::max<std::size_t>(knot.size() - 1, 1), ctrl1, ctrl2);
    if (knot.size() > 2)
        return SolveControlPoints(knot, ctrl1, ctrl2);

    // Control points at about a third and two thirds keep the segment straight; for a single knot
    // both fall on it.
    ctrl1[0] = LerpUnclamped(knot.front(), knot.back(), 0.33333f);
    ctrl2[0] = LerpUnclamped(knot.front(), knot.back(), 0.66666f);
}

void CurveUtils::CalculateSmoothControlPointsLooped(std::span<const Vector4> knot, std::span<Vector4> ctrl1,
                                                    std::span<Vector4> ctrl2)
{
    if (knot.empty())
        return;
    RequireRoom(knot.size(), ctrl1, ctrl2);

    // A knot's pull fades so fast that a few from around the seam stand in for the whole loop.
    constexpr std::size_t MostOverlap = 4;
    const std::size_t overlap = std::min(knot.size() - 1, MostOverlap);
    std::vector<Vector4> extended;
    // Knots A, B, C have an overlap of 2 and become B C A B C A B, so the segment from C back to A
    // has neighbours on both sides.
    for (const auto part : {knot.last(overlap), knot, knot.first(overlap)})
        extended.insert(extended.end(), part.begin(), part.end());

    std::vector<Vector4> first(extended.size());
    std::vector<Vector4> second(extended.size());
    CalculateSmoothControlPoints(extended, first, second);
    // Skips the leading overlap and takes one segment for each knot, the last of them closing the
    // loop. The straight ends of the open solution stay in the parts left out.
    std::copy_n(&first[overlap], knot.size(), ctrl1.begin());
    std::copy_n(&second[overlap], knot.size(), ctrl2.begin());
}

} // namespace Orvane
