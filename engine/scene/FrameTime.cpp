/*
 * Keeps the clock of the running frame in one shared record. `BeginFrame` moves game and unscaled
 * time on once, then `NextFixedStep` is called until it gives false, letting fixed steps catch up
 * with game time.
 */
#include "engine/scene/FrameTime.h"

#include "engine/base/Console.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Orvane::Engine
{
namespace
{

struct Times
{
    int count = 0;
    double now = 0;
    double unscaledNow = 0;
    double lastFixedStep = 0;
    float delta = 0;
    float unscaledDelta = 0;
    float scale = 1;
    float fixedDelta = 0.02f;
    bool inFixedStep = false;
};

constinit Times times;

} // namespace

void FrameTime::Restart()
{
    times = Times{};
}

int FrameTime::Count()
{
    return times.count;
}

double FrameTime::NowPrecise()
{
    return times.now;
}

double FrameTime::UnscaledNowPrecise()
{
    return times.unscaledNow;
}

float FrameTime::Delta()
{
    return times.inFixedStep ? times.fixedDelta : times.delta;
}

float FrameTime::UnscaledDelta()
{
    return times.unscaledDelta;
}

float FrameTime::Scale()
{
    return times.scale;
}

void FrameTime::SetScale(float scale)
{
    if (scale >= 0.0f && std::isfinite(scale))
        times.scale = scale;
    else
        Console::Error(fmt::format("The time scale cannot be {}.", scale));
}

float FrameTime::FixedDelta()
{
    return times.fixedDelta;
}

void FrameTime::SetFixedDelta(float step)
{
    // NaN fails the comparison, and a step within the tolerance of `HasReached` is refused as
    // well.
    if (step > mc_Tolerance && std::isfinite(step))
        times.fixedDelta = step;
    else
        Console::Error(fmt::format("The fixed step cannot be {}.", step));
}

void FrameTime::BeginFrame(double unscaledDelta, double longestDelta)
{
    // The limit and the scale touch game time only: 2 seconds with a limit of 1/3 and a scale of
    // 0.5 add 1/6 to game time and 2 to unscaled time.
    const double delta = std::min(unscaledDelta, longestDelta) * times.scale;
    ++times.count;
    times.now += delta;
    times.unscaledNow += unscaledDelta;
    times.delta = static_cast<float>(delta);
    times.unscaledDelta = static_cast<float>(unscaledDelta);
}

bool FrameTime::NextFixedStep()
{
    // With a step of 0.02, a first frame of 0.05 gives steps at 0.02 and 0.04; the remaining 0.01
    // counts towards the next frame.
    times.inFixedStep = HasReached(times.lastFixedStep + times.fixedDelta);
    if (times.inFixedStep)
        times.lastFixedStep += times.fixedDelta;
    return times.inFixedStep;
}

} // namespace Orvane::Engine
