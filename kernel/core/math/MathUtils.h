#pragma once

#include "engine/math/Plane.h"

#include <cstdint>
#include <span>

namespace Orvane
{

/// Easing, wrapping, rounding, lines and segments. All of it is pure, and angles are degrees.
class MathUtils
{
public:
    /// The cubic is clamped, not `t`: beyond 0 to 1 the curve turns back.
    static float Hermite01(float t) { return Engine::Clamp01(t * t * (3.0f - 2.0f * t)); }
    static float Hermite(float start, float end, float t) { return start + (end - start) * Hermite01(t); }
    static float StackHermite(float start, float end, float t, int count);
    static float StackHermite01(float t, int count) { return StackHermite(0.0f, 1.0f, t, count); }
    static float LinearStep(float a, float b, float t) { return Engine::Clamp01((t - a) / (b - a)); }
    static float SmoothStep(float a, float b, float t) { return Hermite01(LinearStep(a, b, t)); }

    /// These three rise from 0 to 1 and fall back to 0.
    static float EaseInOut(float t);
    static float Bounce(float value);
    static float BounceEaseInFastOut(float t);

    static float EaseInElastic(float value, float amplitude = 0.25f, float length = 0.6f);
    static float EaseOutElastic(float value, float amplitude = 0.25f, float length = 0.6f);

    /// Keeps the sign.
    static float Fract(float value) { return value - std::trunc(value); }

    template <glm::length_t Size>
    static Engine::FloatVector<Size> Fract(const Engine::FloatVector<Size>& value)
    {
        return value - glm::trunc(value);
    }

    template <glm::length_t Size>
    static Engine::FloatVector<Size> LerpUnclamped(const Engine::FloatVector<Size>& from,
                                                   const Engine::FloatVector<Size>& to, float amount)
    {
        return Engine::LerpUnclamped(from, to, amount);
    }

    template <glm::length_t Size>
    static Engine::FloatVector<Size> Clamp(Engine::FloatVector<Size> value,
                                           const Engine::FloatVector<Size>& min,
                                           const Engine::FloatVector<Size>& max)
    {
        for (glm::length_t i = 0; i < Size; ++i)
            value[i] = Engine::Clamp(value[i], min[i], max[i]);
        return value;
    }

    static Engine::Vector3 Pow(const Engine::Vector3& v, float p) { return glm::pow(v, Engine::Vector3(p)); }
    static Engine::Vector3 Abs(const Engine::Vector3& v) { return glm::abs(v); }
    /// 0 counts as positive.
    static Engine::Vector3 Sign(const Engine::Vector3& v);

    /// Counter-clockwise.
    static Engine::Vector2 RotatePoint(const Engine::Vector2& point, float degrees);
    static Engine::Vector2 RotatePoint(const Engine::Vector2& point, const Engine::Vector2& around,
                                       float degrees);

    /// Loops `value` into the range, which leaves `max` out. An empty range gives NaN, or the same integer.
    static double Wrap(double value, double min, double max);
    static float Wrap(float value, float min, float max);
    static int Wrap(int value, int min, int max);

    /// Clamps an angle to an arc. Negative angles come back as their positive twins.
    static float ClampWrapAngle(float angle, float min, float max);

    /// How many decimals, from 0 to 15, it takes to show that difference.
    static int GetNumberOfDecimalsForMinimumDifference(double minDifference);
    static double RoundBasedOnMinimumDifference(double valueToRound, double minDifference);
    /// Keeps about five significant digits.
    static double DiscardLeastSignificantDecimal(double v);

    /// FNV-1a with a final mix.
    static int ComputeByteArrayHash(std::span<const std::uint8_t> data);

    /// A Catmull-Rom spline from the first point at 0 to the last at 1. Throws for an empty path.
    static Engine::Vector3 InterpolatePoints(std::span<const Engine::Vector3> path, float t);

    /// To the endless line, in the x-y plane.
    static float PointDistanceToLine(const Engine::Vector3& point, const Engine::Vector3& a,
                                     const Engine::Vector3& b);

    /// Whether two segments cross or touch; parallel ones never do. A miss sets `intersection` to zero.
    static bool LineIntersectsLine(const Engine::Vector2& a1, const Engine::Vector2& a2,
                                   const Engine::Vector2& b1, const Engine::Vector2& b2,
                                   Engine::Vector2& intersection);

    /// Throws for parallel lines.
    static Engine::Vector2 InfiniteLineIntersect(const Engine::Vector2& ps1, const Engine::Vector2& pe1,
                                                 const Engine::Vector2& ps2, const Engine::Vector2& pe2);

    /// The distance between the two origins, times the cosine between the normal and the line.
    static float LineDistToPlane(const Engine::Vector3& planeOrigin, const Engine::Vector3& planeNormal,
                                 const Engine::Vector3& lineOrigin,
                                 const Engine::Vector3& lineDirectionNormalized);

    /// Negative for a plane behind the ray, and 0 for a parallel one.
    static float RayDistToPlane(const Engine::Ray& ray, const Engine::Plane& plane);

    static Engine::Vector3 PointToSegmentClosestPoint(const Engine::Vector3& point,
                                                      const Engine::Vector3& lineStart,
                                                      const Engine::Vector3& lineEnd);
    static float PointToSegmentDistanceSq(const Engine::Vector3& point, const Engine::Vector3& lineStart,
                                          const Engine::Vector3& lineEnd);
};

} // namespace Orvane
