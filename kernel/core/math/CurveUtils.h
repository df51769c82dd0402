#pragma once

#include "engine/math/Vector.h"

#include <span>

namespace Orvane
{

/// Response curves and cubic Bezier curves. All of it is pure.
class CurveUtils
{
public:
    /// The results are clamped to 0 to 1, and NaN becomes 1.
    static float Exponential(float x, float power = 2.0f);
    static float Linear(float x, float slope = 1.0f);
    static float Decay(float t, float mag);
    static float Sigmoid(float t, float k);
    static float RaiseFastToSlow(float t, float k = 4.0f);

    /// `t` is clamped to 0 to 1.
    static float Bezier1(float t, float p0, float p1, float p2, float p3);
    static float BezierTangent1(float t, float p0, float p1, float p2, float p3);
    static Engine::Vector3 Bezier3(float t, const Engine::Vector3& p0, const Engine::Vector3& p1,
                                   const Engine::Vector3& p2, const Engine::Vector3& p3);
    static Engine::Vector3 BezierTangent3(float t, const Engine::Vector3& p0, const Engine::Vector3& p1,
                                          const Engine::Vector3& p2, const Engine::Vector3& p3);

    /// The control points of a smooth curve through the knots: segment i runs from knot i over `ctrl1[i]` and
    /// `ctrl2[i]` to the next knot. Throws `std::invalid_argument` unless both have room for every segment; a
    /// lone knot counts as one.
    static void CalculateSmoothControlPoints(std::span<const Engine::Vector4> knot,
                                             std::span<Engine::Vector4> ctrl1,
                                             std::span<Engine::Vector4> ctrl2);

    /// With one more segment, from the last knot to the first.
    static void CalculateSmoothControlPointsLooped(std::span<const Engine::Vector4> knot,
                                                   std::span<Engine::Vector4> ctrl1,
                                                   std::span<Engine::Vector4> ctrl2);
};

} // namespace Orvane
