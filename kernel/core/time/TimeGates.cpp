/*
 * Two gates that compare a clock with a stored time when they are polled. The regulator sets that
 * time anew with each pass, while the switcher holds back only after a call of `Delay`.
 */
#include "kernel/core/time/TimeGates.h"

#include "engine/base/Clock.h"
#include "engine/math/Scalar.h"
#include "engine/scene/FrameTime.h"

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr float mc_Never = -1.0f;
constexpr float mc_SecondsPerMillisecond = 0.001f;

float Now(bool real)
{
    return real ? static_cast<float>(Clock::Seconds()) : FrameTime::Now();
}

} // namespace

void TimeRegulator::SetPeriodPerSecond(float updatePerSecond)
{
    // A negative value that is nearly 0 means always ready, because that test comes before the one
    // for the sign.
    if (updatePerSecond > 0.0f)
        m_Period = updatePerSecond;
    else if (NearlyEqual(updatePerSecond, 0.0f))
        m_Period = 0.0f;
    else if (updatePerSecond < 0.0f)
        m_Period = mc_Never;
    Reset();
}

void TimeRegulator::SetPeriod(int period)
{
    SetPeriodPerSecond(static_cast<float>(period) * mc_SecondsPerMillisecond);
}

void TimeRegulator::Reset()
{
    m_Next = Now(m_Real);
}

bool TimeRegulator::IsReady()
{
    if (NearlyEqual(m_Period, 0.0f))
        return true;
    const float now = Now(m_Real);
    if (m_Period < 0.0f || now < m_Next)
        return false;
    // Counts from the pass, not from the due time: with a period of 0.5, a pass due at 2.0 but
    // polled at 2.3 puts the next at 2.8.
    m_Next = now + m_Period;
    return true;
}

void TimeSwitcher::Delay(float second)
{
    if (second > 0.0f)
        m_Next = Now(m_Real) + second;
}

bool TimeSwitcher::IsReady()
{
    if (m_Next > 0.0f && Now(m_Real) < m_Next)
        return false;
    // 0 stands for no hold, so later calls pass without reading the clock.
    m_Next = 0.0f;
    return true;
}

} // namespace Orvane
