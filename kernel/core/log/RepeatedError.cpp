/*
 * Thins out a flood of errors: `Write` asks the run whether a message gets a line or is counted,
 * and `Flush` tells a count that no later message has told. With a burst of 1, messages at 0.0,
 * 0.3, 0.6 and 1.2 seconds give a line at 0.0 and one at 1.2 that tells 2 repeats.
 */
#include "kernel/core/log/RepeatedError.h"

#include "engine/base/Clock.h"
#include "kernel/core/log/ErrorWrittenOnce.h"
#include "kernel/core/log/LogManager.h"

#include <fmt/format.h>

namespace Orvane
{

bool RepeatRun::Counts(double now)
{
    if (Idle(now))
        m_Lines = 0;
    if (m_Lines < m_Burst)
        return false;
    ++m_Repeats;
    return true;
}

int RepeatRun::Written(double now)
{
    const int repeats = m_Repeats;
    ++m_Lines;
    m_LastLine = now;
    m_Repeats = 0;
    return repeats;
}

void RepeatedError::Write(std::string_view message)
{
    const double now = Engine::Clock::Seconds();
    if (m_Run.Counts(now))
    {
        // Kept for `Flush`, which has no message of its own.
        m_LastMessage = message;
        return;
    }
    const int repeats = m_Run.Written(now);
    if (repeats == 0)
        ErrorWrittenOnce(message, LogManager::mc_ShowStack);
    else
        ErrorWrittenOnce(fmt::format("{} ( and {} more like it since the last line )", message, repeats),
                         false);
}

void RepeatedError::Flush()
{
    const double now = Engine::Clock::Seconds();
    if (!m_Run.FlushDue(now))
        return;
    const int repeats = m_Run.Written(now);
    ErrorWrittenOnce(fmt::format("{} ( {} like it since the last line )", m_LastMessage, repeats), false);
}

} // namespace Orvane
