#pragma once

#include "engine/base/Diagnostics.h"
#include "engine/base/Event.h"

#include <string>
#include <string_view>

namespace Orvane::Engine
{

enum class LogType
{
    Error,
    Assert,
    Warning,
    Log,
    Exception,
};

/// The engine's own logger, which writes to the standard error stream. Any thread may use it.
class Console
{
public:
    static void Log(std::string_view message) { Write(LogType::Log, message); }
    static void Warning(std::string_view message) { Write(LogType::Warning, message); }
    static void Error(std::string_view message) { Write(LogType::Error, message); }
    static void Exception(const std::exception& error) { Write(LogType::Exception, Describe(error)); }
    static void Write(LogType type, std::string_view message);

    /// A line for whoever watches the terminal, such as a change that the window shows too: written whatever
    /// the switches below say, and never announced, so that no log takes it.
    static void Notice(std::string_view message);

    /// While the console is off, messages are neither written nor announced.
    static bool IsEnabled();
    static void SetEnabled(bool enabled);

    /// While off, plain messages are announced but not written to the terminal; warnings and errors still
    /// are. On at first.
    static bool PrintsPlainMessages();
    static void SetPrintsPlainMessages(bool on);

    /// Announces (message, stack trace, type) for the messages of the main thread. What a listener writes
    /// itself is not announced again.
    static Event<const std::string&, const std::string&, LogType>& MessageReceived();

    /// Reports an exception that nobody else will see. It gets through even while the console is off.
    static void ReportUnhandledException();
};

/// Calls foreign code from the engine: an exception is logged and goes no further.
template <class Function, class... Args>
void RunGuarded(Function&& function, Args&&... args)
{
    try
    {
        std::invoke(std::forward<Function>(function), std::forward<Args>(args)...);
    }
    catch (...)
    {
        Console::ReportUnhandledException();
    }
}

/// Raises an event so that a listener's exception is logged and the other listeners still run.
template <class... Args>
void RaiseGuarded(const Event<Args...>& event, std::type_identity_t<Args>... args)
{
    event.RaiseCatching(&Console::ReportUnhandledException, args...);
}

} // namespace Orvane::Engine
