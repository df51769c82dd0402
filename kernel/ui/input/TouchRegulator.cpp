/*
 * Limits how often a detection may succeed by remembering the earliest game time for the next one.
 * IsReady both asks and spends, so call it only when a true answer will be used.
 */
#include "kernel/ui/input/TouchRegulator.h"

#include "engine/scene/FrameTime.h"
#include "kernel/core/runtime/Utils.h"

#include <cmath>

namespace Orvane
{

using namespace Engine;

TouchRegulator::TouchRegulator(float period)
{
    SetPeriod(period);
    Reset();
}

void TouchRegulator::SetPeriod(float period)
{
    if (std::isnan(period))
        return;
    m_Period = period > 0.0f ? period : (period < 0.0f ? -1.0f : 0.0f);
}

void TouchRegulator::Reset()
{
    m_NextTime = FrameTime::Now();
}

bool TouchRegulator::IsReady()
{
    if (Utils::IsEqual(m_Period, 0.0f))
        return true;
    if (m_Period < 0.0f)
        return false;

    const float now = FrameTime::Now();
    if (now < m_NextTime)
        return false;
    // Counted from now, so waiting saves up no credit.
    m_NextTime = now + m_Period;
    return true;
}

} // namespace Orvane
