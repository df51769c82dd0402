#pragma once

#include "engine/base/Numeric.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Orvane::Engine
{

inline constexpr float Pi = std::numbers::pi_v<float>;
inline constexpr float DegreesToRadians = Pi / 180.0f;
inline constexpr float RadiansToDegrees = 180.0f / Pi;
inline constexpr float SmallestFloat = std::numeric_limits<float>::denorm_min();

/// Unlike `std::clamp` it allows `min` above `max`; `min` is tested first, and NaN passes through.
template <class T>
constexpr T Clamp(T value, std::type_identity_t<T> min, std::type_identity_t<T> max)
{
    return value < min ? min : value > max ? max : value;
}

constexpr float Clamp01(float value)
{
    return Clamp(value, 0.0f, 1.0f);
}

/// Entity flavour, for numbers, vectors and colours: a factor outside 0 to 1 extrapolates.
template <class T>
requires(!std::is_integral_v<T>) constexpr T LerpUnclamped(const T& from, const T& to, float factor)
{
    return from + (to - from) * factor;
}

/// Scene flavour: the result never leaves the way between the two.
template <class T>
requires(!std::is_integral_v<T>) constexpr T LerpClamped(const T& from, const T& to, float factor)
{
    return LerpUnclamped(from, to, Clamp01(factor));
}

/// Where `value` lies between the two, from 0 to 1; 0 when they are equal.
constexpr float InverseLerp(float from, float to, float value)
{
    return from == to ? 0.0f : Clamp01((value - from) / (to - from));
}

/// Equal but for the last few bits.
inline bool NearlyEqual(float a, float b)
{
    constexpr float RelativeTolerance = 1e-6f;
    return std::abs(b - a) <
           std::max(RelativeTolerance * std::max(std::abs(a), std::abs(b)), SmallestFloat * 8);
}

/// Loops `value` into 0 to `length`.
inline float Repeat(float value, float length)
{
    return Clamp(value - std::floor(value / length) * length, 0.0f, length);
}

/// Runs from 0 to `length` and back as `value` grows.
inline float PingPong(float value, float length)
{
    return length - std::abs(Repeat(value, length * 2.0f) - length);
}

/// The shortest turn between two angles in degrees, above -180 and up to 180.
inline float DeltaAngle(float from, float to)
{
    const float delta = Repeat(to - from, 360.0f);
    return delta > 180.0f ? delta - 360.0f : delta;
}

inline float MoveTowards(float current, float target, float maxStep)
{
    if (std::abs(target - current) <= maxStep)
        return target;
    return target > current ? current + maxStep : current - maxStep;
}

} // namespace Orvane::Engine
