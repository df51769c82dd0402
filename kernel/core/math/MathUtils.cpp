/*
 * Eases, wraps, rounds and measures numbers, angles and points without keeping any state. The
 * float and double `Wrap` share one template, while the integer one has its own arithmetic. The
 * segment functions rest on determinants, or on a projection that is clamped to the segment.
 */
#include "kernel/core/math/MathUtils.h"

#include "kernel/core/math/CurveUtils.h"
#include "kernel/core/math/VectorUtils.h"

#include <stdexcept>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr float FullTurn = 360.0f;
constexpr float Negligible = 1e-6f;
constexpr int MostDecimals = 15;

template <std::floating_point Float>
Float WrapFloat(Float value, Float min, Float max)
{
    const Float range = std::abs(max - min);
    if (!(min < max))
    {
        const Float laps = std::abs(value / range);
        return value < min ? value + range * std::ceil(laps) : value - range * std::floor(laps);
    }
    if (value >= min && value < max)
        return value;

    // `fmod` keeps the sign of its first operand: -30 in 0 to 360 leaves -30, and adding the range
    // gives 330.
    const Float remainder = std::fmod(value - min, range);
    const Float wrapped = min + (remainder < 0 ? remainder + range : remainder);
    // A tiny negative remainder plus the range can round up to the range itself, which would let
    // `max` out.
    return wrapped >= max ? min : wrapped;
}

// Angles from 0 up pass unchanged, even beyond 360. Below 0, -450 leaves -90 and becomes 270,
// while -360 becomes 360 and not 0.
float PositiveAngle(float angle)
{
    return angle < 0.0f ? std::fmod(angle, FullTurn) + FullTurn : angle;
}

// Outside the arc the nearer end wins, measured round the circle, and a tie goes to `max`. With
// -30 to 60, an angle of 200 is 140 past the upper end but 130 from the lower one, so it becomes
// -30.
float ClampToArc(float angle, float min, float max)
{
    const float beyondMax = Repeat(angle - min, FullTurn) - (max - min);
    if (!(beyondMax > 0.0f))
        return angle;
    return beyondMax <= Repeat(min - angle, FullTurn) ? max : min;
}

double RoundToDecimals(double value, int decimals, double (*round)(double))
{
    constexpr double AlwaysWhole = 1e16;
    const double scale = std::pow(10.0, decimals);
    return std::abs(value) < AlwaysWhole ? round(value * scale) / scale : value;
}

// The comparisons are strict, so boxes that merely touch are not apart and segments that meet at
// an end still count.
bool BoxesAreApart(const Vector2& a1, const Vector2& a2, const Vector2& b1, const Vector2& b2)
{
    return glm::any(glm::lessThan(glm::max(a1, a2), glm::min(b1, b2))) ||
           glm::any(glm::lessThan(glm::max(b1, b2), glm::min(a1, a2)));
}

} // namespace

// Each pass feeds its result back in as `t`, which steepens the middle: from 0 to 1, 0.25 becomes
// 0.156 and then 0.066. A count of 0 returns `t` as it is.
float MathUtils::StackHermite(float start, float end, float t, int count)
{
    for (int i = 0; i < count; ++i)
        t = Hermite(start, end, t);
    return t;
}

float MathUtils::EaseInOut(float t)
{
    return Hermite01(1.0f - std::abs(2.0f * Clamp01(t) - 1.0f));
}

float MathUtils::Bounce(float value)
{
    return std::abs(std::sin(Pi * Fract(value)));
}

float MathUtils::BounceEaseInFastOut(float t)
{
    return 0.5f - 0.5f * std::cos(2.0f * Pi * (t * t));
}

float MathUtils::EaseInElastic(float value, float amplitude, float length)
{
    constexpr float RiseSpeed = 7.5f;
    constexpr float SwingSpeed = 23.0f;
    const float t = Clamp01(value);
    // The rise is complete at 1 / 7.5, about 0.13, and from there only the swing moves the value
    // around 1. At 0 the swing is -1, and the terms cancel to 0 whatever the amplitude.
    const float rise = Hermite01(Clamp01(RiseSpeed * t));
    // The cap at 0.5 holds the sine at its peak; without it a `length` below 0.5 would let the
    // swing grow again near the end.
    const float envelope = 1.0f - std::sin(Pi * std::min(t * (1.0f - length), 0.5f));
    const float swing = std::cos(SwingSpeed * t + Pi);
    return 1.0f + envelope * envelope * (amplitude * swing + (amplitude - 1.0f) * (1.0f - rise));
}

float MathUtils::EaseOutElastic(float value, float amplitude, float length)
{
    return 1.0f - EaseInElastic(1.0f - value, amplitude, length);
}

Vector3 MathUtils::Sign(const Vector3& v)
{
    return Vector3(glm::greaterThanEqual(v, Vector3())) * 2.0f - 1.0f;
}

Vector2 MathUtils::RotatePoint(const Vector2& point, float degrees)
{
    const float cosine = std::cos(degrees * DegreesToRadians);
    const float sine = std::sin(degrees * DegreesToRadians);
    return {point.x * cosine - point.y * sine, point.x * sine + point.y * cosine};
}

Vector2 MathUtils::RotatePoint(const Vector2& point, const Vector2& around, float degrees)
{
    return around + RotatePoint(point - around, degrees);
}

double MathUtils::Wrap(double value, double min, double max)
{
    return WrapFloat(value, min, max);
}

float MathUtils::Wrap(float value, float min, float max)
{
    return WrapFloat(value, min, max);
}

int MathUtils::Wrap(int value, int min, int max)
{
    // In 64 bits, because the span between two ints can overflow an int.
    const std::int64_t range = std::abs(std::int64_t{max} - min);
    if (range == 0)
        return value;
    // The second `%` is for remainders that were not negative: in 0 to 10, 13 goes to 3, 13 and 3,
    // while -1 goes to -1, 9 and 9.
    if (min < max)
        return static_cast<int>(min + ((std::int64_t{value} - min) % range + range) % range);

    const std::int64_t laps = std::abs(value / range);
    return static_cast<int>(value < min ? value + range * (laps + 1) : value - range * laps);
}

float MathUtils::ClampWrapAngle(float angle, float min, float max)
{
    // Making the ends positive would turn -30 to 60 into 330 to 60, so an arc across 0 is clamped
    // first and only the result is made positive.
    if (min < 0.0f && max >= 0.0f)
        return PositiveAngle(ClampToArc(angle, min, max));

    const float laps = FullTurn * std::trunc(std::abs(min - max) / FullTurn);
    const float upper = laps + PositiveAngle(max) + (min > max ? FullTurn : 0.0f);
    return Engine::Clamp(laps + PositiveAngle(angle), PositiveAngle(min), upper);
}

int MathUtils::GetNumberOfDecimalsForMinimumDifference(double minDifference)
{
    // 0.02 has a logarithm of about -1.7, which floors to -2 and asks for 2 decimals. A difference
    // of 0 gives minus infinity and ends up with none.
    const float magnitude = std::log10(std::abs(static_cast<float>(minDifference)));
    return std::isfinite(magnitude) ? std::clamp(-FloorToInt(magnitude), 0, MostDecimals) : 0;
}

double MathUtils::RoundBasedOnMinimumDifference(double valueToRound, double minDifference)
{
    if (minDifference == 0.0)
        return DiscardLeastSignificantDecimal(valueToRound);
    const int decimals = GetNumberOfDecimalsForMinimumDifference(minDifference);
    // The cast drops the result to float precision, so a rounded 0.1 comes back as the float
    // nearest to 0.1.
    return static_cast<float>(
        RoundToDecimals(valueToRound, decimals, [](double v) { return std::round(v); }));
}

double MathUtils::DiscardLeastSignificantDecimal(double v)
{
    constexpr double SignificantDigits = 5.0;
    const int decimals = std::max(Saturate<int>(SignificantDigits - std::log10(std::abs(v))), 0);
    return decimals > MostDecimals ? 0.0 : RoundToDecimals(v, decimals, RoundHalfEven<double>);
}

int MathUtils::ComputeByteArrayHash(std::span<const std::uint8_t> data)
{
    constexpr int OffsetBasis = static_cast<int>(0x811C9DC5);
    constexpr int Prime = 16777619;
    int hash = OffsetBasis;
    for (const std::uint8_t byte : data)
        hash = WrappingMultiply(hash ^ byte, Prime);

    hash = WrappingAdd(hash, hash << 13);
    // The right shifts copy the sign bit of a negative hash, so unsigned arithmetic would give
    // other results here.
    hash ^= hash >> 7;
    hash = WrappingAdd(hash, hash << 3);
    hash ^= hash >> 17;
    return WrappingAdd(hash, hash << 5);
}

Vector3 MathUtils::InterpolatePoints(std::span<const Vector3> path, float t)
{
    if (path.empty())
        throw std::invalid_argument("The path has no points.");

    const auto count = static_cast<float>(path.size());
    const float place = count * Clamp01(t * (1.0f - 1.0f / count));
    const int segment = FloorToInt(place);
    const float u = place - static_cast<float>(segment);
    // Past either end the end point is repeated, so the outer segments also have the four points
    // that the cubic needs.
    const auto at = [&](int step) {
        return path[std::clamp<std::ptrdiff_t>(segment + step, 0, std::ssize(path) - 1)];
    };
    return 0.5f * (2.0f * at(0) + (at(1) - at(-1)) * u +
                   (2.0f * at(-1) - 5.0f * at(0) + 4.0f * at(1) - at(2)) * (u * u) +
                   (-at(-1) + 3.0f * at(0) - 3.0f * at(1) + at(2)) * (u * u * u));
}

float MathUtils::PointDistanceToLine(const Vector3& point, const Vector3& a, const Vector3& b)
{
    const Vector2 along(b - a);
    // The determinant is the area of a parallelogram, and dividing by its base leaves the height.
    // `a` and `b` must differ in x or y, or this is 0 / 0.
    return std::abs(VectorUtils::Determinant(along, Vector2(a - point))) / Length(along);
}

bool MathUtils::LineIntersectsLine(const Vector2& a1, const Vector2& a2, const Vector2& b1, const Vector2& b2,
                                   Vector2& intersection)
{
    const float crossing = VectorUtils::Determinant(a2 - a1, b2 - b1);
    const float alongA = VectorUtils::Determinant(b1 - a1, b2 - b1) / crossing;
    const float alongB = VectorUtils::Determinant(b1 - a1, a2 - a1) / crossing;
    // For parallel segments the divisions by 0 give infinity or NaN, and neither equals its
    // clamped self, so they need no test of their own.
    const bool meet =
        !BoxesAreApart(a1, a2, b1, b2) && alongA == Clamp01(alongA) && alongB == Clamp01(alongB);
    intersection = meet ? a1 + alongA * (a2 - a1) : Vector2();
    return meet;
}

Vector2 MathUtils::InfiniteLineIntersect(const Vector2& ps1, const Vector2& pe1, const Vector2& ps2,
                                         const Vector2& pe2)
{
    const Vector2 normal1(pe1.y - ps1.y, ps1.x - pe1.x);
    const Vector2 normal2(pe2.y - ps2.y, ps2.x - pe2.x);
    const float crossing = VectorUtils::Determinant(normal1, normal2);
    if (crossing == 0.0f)
        throw std::invalid_argument("Lines are parallel");

    const float offset1 = Dot(normal1, ps1);
    const float offset2 = Dot(normal2, ps2);
    return Vector2(normal2.y * offset1 - normal1.y * offset2, normal1.x * offset2 - normal2.x * offset1) /
           crossing;
}

float MathUtils::LineDistToPlane(const Vector3& planeOrigin, const Vector3& planeNormal,
                                 const Vector3& lineOrigin, const Vector3& lineDirectionNormalized)
{
    return Dot(planeNormal, lineDirectionNormalized) * Distance(lineOrigin, planeOrigin);
}

float MathUtils::RayDistToPlane(const Ray& ray, const Plane& plane)
{
    const float approach = Dot(plane.normal, ray.direction);
    return std::abs(approach) < Negligible ? 0.0f : -plane.SignedDistance(ray.origin) / approach;
}

Vector3 MathUtils::PointToSegmentClosestPoint(const Vector3& point, const Vector3& lineStart,
                                              const Vector3& lineEnd)
{
    const Vector3 along = lineEnd - lineStart;
    const float squared = LengthSquared(along);
    // A segment shorter than about 0.001 counts as a point, which also keeps the division below
    // away from 0.
    if (squared < Negligible)
        return lineStart;
    return lineStart + along * CurveUtils::Linear(Dot(point - lineStart, along) / squared);
}

float MathUtils::PointToSegmentDistanceSq(const Vector3& point, const Vector3& lineStart,
                                          const Vector3& lineEnd)
{
    return DistanceSquared(point, PointToSegmentClosestPoint(point, lineStart, lineEnd));
}

} // namespace Orvane
