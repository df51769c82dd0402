#pragma once

#include "engine/base/Console.h"
#include "engine/base/FunctionRef.h"
#include "kernel/core/log/LogFormat.h"

#include <exception>
#include <string>
#include <string_view>

namespace Orvane
{

/// The highest level that is kept out of the log.
enum class LogHideMode
{
    None = 0,
    Debug = 1,
    Info = 2,
    Warning = 3,
    Error = 4,
};

/// The one logger. What passes its mask goes to the console and, as a line with the time, to this run's file
/// in the logs folder. Any thread may log; none waits for the file, and no file problem reaches the caller.
///
///     LogManager::Error("The table is missing!");
///     LogManager::FormatInfo("Loaded {0} rows of {1}", count, name);
///
/// The `Format` operations format nothing while their level is masked, and write bools as True and False.
class LogManager
{
public:
    using Caller = std::source_location;

    /// The bits of the mask.
    enum class LogLevel
    {
        NONE = 0,
        DEBUG = 1,
        INFO = 2,
        WARNING = 4,
        ERROR = 8,
        EXCEPT = 16,
        CRITICAL = 32,
    };

    static constexpr bool mc_ShowStack = true;

    /// With `showStack`, the line names the calling function.
    static void Debug(std::string_view message, bool showStack = mc_ShowStack,
                      Caller caller = Caller::current());
    static void Info(std::string_view message, bool showStack = mc_ShowStack,
                     Caller caller = Caller::current());
    static void Warning(std::string_view message, bool showStack = mc_ShowStack,
                        Caller caller = Caller::current());
    /// `message` makes the text, when a line is written.
    static void DeferredWarning(Engine::FunctionRef<std::string()> message, bool showStack, Caller caller);

    /// With `showStack`, the call stack follows the message.
    static void Error(std::string_view message, bool showStack = mc_ShowStack);
    static void Error(const std::exception& error, bool showStack = mc_ShowStack);
    static void Critical(std::string_view message, bool showStack = mc_ShowStack);

    /// The stack that is written is the handler's. In online mode the console is left out.
    static void Except(const std::exception& error, std::string_view message = {});

    /// For a `catch (...)`: `LogManager::Except(std::current_exception())`.
    static void Except(const std::exception_ptr& error, std::string_view message = {});

    template <class... Args>
    static void FormatDebug(LogFormat<Args...> format, const Args&... args)
    {
        if (IsShown(LogLevel::DEBUG))
            Debug(format.Apply(args...), mc_ShowStack, format.caller);
    }

    template <class... Args>
    static void FormatInfo(LogFormat<Args...> format, const Args&... args)
    {
        if (IsShown(LogLevel::INFO))
            Info(format.Apply(args...), mc_ShowStack, format.caller);
    }

    /// A warning that the flood gate only counts is not formatted at all.
    template <class... Args>
    static void FormatWarning(LogFormat<Args...> format, const Args&... args)
    {
        if (IsShown(LogLevel::WARNING))
            DeferredWarning([&] { return format.Apply(args...); }, mc_ShowStack, format.caller);
    }

    template <class... Args>
    static void FormatError(LogFormat<Args...> format, const Args&... args)
    {
        if (IsShown(LogLevel::ERROR))
            Error(format.Apply(args...));
    }

    template <class... Args>
    static void FormatCritical(LogFormat<Args...> format, const Args&... args)
    {
        if (IsShown(LogLevel::CRITICAL))
            Critical(format.Apply(args...));
    }

    template <class... Args>
    static void FormatExcept(const std::exception& error, LogFormat<Args...> format, const Args&... args)
    {
        if (IsShown(LogLevel::EXCEPT))
            Except(error, format.Apply(args...));
    }

    /// Runs `body`. An exception that leaves it goes to `Except` and gives false.
    template <class Body>
    static bool Guard(Body&& body)
    {
        try
        {
            body();
            return true;
        }
        catch (...)
        {
            Except(std::current_exception());
            return false;
        }
    }

    /// Writes the time and `text` to the file, whatever the mask.
    static void Log(std::string_view text);

    /// Whether `level` passes the mask.
    static bool IsShown(LogLevel level);

    static void LevelShowAll();
    static void LevelHideDebug();
    static void LevelHideInfo();
    static void LevelHideWarning();
    static void LevelHideError();
    static void ShowEngineLogger();
    static void HideEngineLogger();

    /// Sets the mask, and leaves the console on only for `Debug`. `None` and unknown words change nothing.
    static void HideLog(LogHideMode mode);
    static void HideLog(std::string_view mode);

    static std::string ConvertHideMode(LogHideMode mode);
    static LogHideMode ConvertHideMode(std::string_view text);

    /// Writes what is queued and closes the file. Later lines are dropped.
    static void Release();

    /// Between these two the file is closed, so that the logs folder can be zipped, and lines are dropped.
    static void UploadLogsBegin();
    static void UploadLogsEnd();

    /// The caller as "Class.Method(): ".
    static std::string GetStackInfo(Caller caller = Caller::current());

    /// The call stack without the logger's own frames, one frame a line.
    static std::string GetStacksInfo();

    /// True for the logger's own class.
    static bool IgnoreInfo(std::string_view className);

    /// Copies a line, error, warning or exception of the console into the file, on the thread that wrote it.
    static void ProcessExceptionCallback(const std::string& message, const std::string& stackTrace,
                                         Engine::LogType type);

private:
    static void LogWithStack(std::string_view tag, std::string_view message, bool showStack);
};

} // namespace Orvane
