/*
 * Wraps a stopwatch that exists only if the object was made outside release mode. Each call asks
 * for the mode again, so a later switch to release mode silences a watcher that already has one.
 */
#include "kernel/core/time/TimeWatcher.h"

#include "kernel/core/config/SystemSwitch.h"
#include "kernel/core/log/LogManager.h"

namespace Orvane
{

TimeWatcher::TimeWatcher()
{
    if (!SystemSwitch::ReleaseMode())
        m_Watch.emplace();
}

void TimeWatcher::Begin()
{
    if (m_Watch && IsOn())
        m_Watch->Start();
}

std::int64_t TimeWatcher::End()
{
    if (!m_Watch || !IsOn())
        return -1;
    m_Watch->Stop();
    return m_Watch->ElapsedMilliseconds();
}

void TimeWatcher::Log(int tag) const
{
    Log(std::to_string(tag));
}

void TimeWatcher::Log(std::string_view tag) const
{
    if (m_Watch && IsOn())
        LogManager::FormatInfo("{0} millisecond: {1}", tag, m_Watch->ElapsedMilliseconds());
}

bool TimeWatcher::IsOn() const
{
    return m_Watch && !SystemSwitch::ReleaseMode();
}

} // namespace Orvane
