#pragma once

#include "engine/base/Type.h"

#include <vector>

namespace Orvane::Engine
{

struct Keyframe
{
    float time = 0.0f;
    float value = 0.0f;
    /// The slopes before and after the key. An infinite one makes that stretch a step.
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    bool operator==(const Keyframe&) const = default;
};

/// A value over time: cubic stretches between keys.
struct Curve
{
    /// In ascending order of time.
    std::vector<Keyframe> keys;

    static Curve Linear(float startTime, float startValue, float endTime, float endValue);
    static Curve EaseInOut(float startTime, float startValue, float endTime, float endValue);

    /// Holds the first and the last value beyond the keys; 0 without keys.
    float Evaluate(float time) const;

    /// The time of the last key, or 0.
    float EndTime() const { return keys.empty() ? 0.0f : keys.back().time; }

    bool operator==(const Curve&) const = default;
};

ORVANE_EXTERNAL_TYPE(Keyframe, time, value, inTangent, outTangent)
ORVANE_EXTERNAL_TYPE(Curve, keys)

} // namespace Orvane::Engine
