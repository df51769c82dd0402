#include "kernel/core/log/RepeatedError.h"

#include "engine/base/Clock.h"
#include "kernel/core/log/ErrorWrittenOnce.h"
#include "kernel/core/log/LogManager.h"

#include <fmt/format.h>

namespace Orvane
{

void RepeatedError::Write(std::string_view message)
{
    const double now = Engine::Clock::Seconds();
    if (now - m_LastLine < mc_LineInterval)
    {
        ++m_Repeats;
        m_LastMessage = message;
        return;
    }
    const bool runBegins = m_Repeats == 0;
    if (runBegins)
        ErrorWrittenOnce(message, LogManager::mc_ShowStack);
    else
        ErrorWrittenOnce(fmt::format("{} ( and {} more like it since the last line )", message, m_Repeats),
                         false);
    m_LastLine = now;
    m_Repeats = 0;
}

void RepeatedError::Flush()
{
    const double now = Engine::Clock::Seconds();
    if (m_Repeats == 0 || now - m_LastLine < mc_LineInterval)
        return;
    ErrorWrittenOnce(fmt::format("{} ( {} like it since the last line )", m_LastMessage, m_Repeats), false);
    m_LastLine = now;
    m_Repeats = 0;
}

} // namespace Orvane
