/*
 * Builds two-key curves and reads a value at a given time from the pair of keys around it.
 */
#include "engine/math/Curve.h"

#include <algorithm>
#include <cmath>

namespace Orvane::Engine
{

namespace
{

float Hermite(const Keyframe& from, const Keyframe& to, float time)
{
    if (std::isinf(from.outTangent) || std::isinf(to.inTangent))
        return from.value;

    const float span = to.time - from.time;
    const float done = (time - from.time) / span;
    const float left = 1.0f - done;
    const float blend = done * done * (3.0f - 2.0f * done);
    // Zero at both ends, so the curve meets its keys exactly; span turns slopes per unit of time
    // into values.
    const float bend = span * done * left * (from.outTangent * left - to.inTangent * done);
    return from.value + (to.value - from.value) * blend + bend;
}

} // namespace

Curve Curve::Linear(float startTime, float startValue, float endTime, float endValue)
{
    const float slope = startTime == endTime ? 0.0f : (endValue - startValue) / (endTime - startTime);
    return {{{startTime, startValue, 0.0f, slope}, {endTime, endValue, slope, 0.0f}}};
}

Curve Curve::EaseInOut(float startTime, float startValue, float endTime, float endValue)
{
    return {{{startTime, startValue}, {endTime, endValue}}};
}

float Curve::Evaluate(float time) const
{
    if (keys.empty())
        return 0.0f;

    // The search is for a strictly later key, so span is above zero even where keys share a time;
    // at that time the last of them wins.
    const auto next = std::ranges::find_if(keys, [time](const Keyframe& key) { return key.time > time; });
    if (next == keys.begin())
        return keys.front().value;
    if (next == keys.end())
        return keys.back().value;
    return Hermite(*std::prev(next), *next, time);
}

} // namespace Orvane::Engine
