#include "kernel/core/log/LogManager.h"

#include "engine/base/Clock.h"
#include "engine/base/Console.h"
#include "engine/base/DateTime.h"
#include "engine/base/Excerpt.h"
#include "engine/base/Immortal.h"
#include "engine/base/Text.h"
#include "kernel/core/config/SystemSwitch.h"
#include "kernel/core/log/ErrorWrittenOnce.h"
#include "kernel/core/log/FunctionName.h"
#include "kernel/core/log/LogWriter.h"
#include "kernel/core/log/RepeatedError.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

namespace Orvane
{

using namespace Engine;

namespace
{

using LogLevel = LogManager::LogLevel;

constexpr int AllLevels = 63;

/// By `LogHideMode`.
constexpr std::array<std::string_view, 5> HideModeWords = {"none", "hidedebug", "hideinfo", "hidewarning",
                                                           "hideerror"};

constinit std::atomic<int> currentLogLevels = AllLevels;

/// Set while a message goes to the console that the log already has.
thread_local bool t_WrittenOnce = false;

class CurrentWriter
{
public:
    CurrentWriter() { std::atexit(LogManager::Release); }

    /// The writer is made, and its file named, with the first line after the start or a renewal.
    std::shared_ptr<LogWriter> Get()
    {
        const std::scoped_lock lock(m_Locker);
        if (!m_Writer)
            m_Writer = std::make_shared<LogWriter>();
        return m_Writer;
    }

    void Renew()
    {
        std::shared_ptr<LogWriter> previous;
        const std::scoped_lock lock(m_Locker);
        previous.swap(m_Writer);
    }

    void Dispose()
    {
        std::shared_ptr<LogWriter> writer;
        {
            const std::scoped_lock lock(m_Locker);
            writer = m_Writer;
        }
        if (writer)
            writer->Dispose();
    }

private:
    std::mutex m_Locker;
    std::shared_ptr<LogWriter> m_Writer;
};

void HideLevelsUpTo(LogHideMode mode)
{
    currentLogLevels = (AllLevels << static_cast<int>(mode)) & AllLevels;
}

bool HidesSomething(LogHideMode mode)
{
    return mode >= LogHideMode::Debug && mode <= LogHideMode::Error;
}

void WriteWithCaller(LogLevel level, std::string_view tag, std::string_view message, bool showStack,
                     const LogManager::Caller& caller)
{
    // A warning's copy from the console carries the stack; the console's plain copy of a line would only
    // repeat it, and so would that of a warning whose caller wants no stack.
    if (level == LogLevel::WARNING)
    {
        t_WrittenOnce = !showStack;
        Console::Write(LogType::Warning, message);
        t_WrittenOnce = false;
    }
    else
    {
        t_WrittenOnce = true;
        Console::Write(LogType::Log, message);
        t_WrittenOnce = false;
    }
    LogManager::Log(fmt::format("{}{}{}", tag, showStack ? LogManager::GetStackInfo(caller) : "", message));
}

/// Warnings that come in floods from one call site, such as one for each message sent to a peer that has
/// gone: the warnings of each site are a `RepeatRun`. The first few of a run go to the engine's console,
/// whose copy into the file carries the symbolised call stack, so that a handful of different warnings from
/// one place are each seen; the lines that count the repeats after them go to the file alone. For every
/// thread.
class RepeatedWarnings
{
public:
    /// `message` is made only for a line that is written: a warning that is only counted costs no formatting.
    /// The line that counts the last repeats of a run repeats the text of the run's last line.
    void Write(FunctionRef<std::string()> message, bool showStack, const LogManager::Caller& caller)
    {
        const double now = Clock::Seconds();
        int repeats = 0;
        {
            const std::scoped_lock lock(m_Lock);
            Site& site = m_Sites[Key(caller)];
            if (site.run.Counts(now))
                return;
            repeats = site.run.Written(now);
        }
        const std::string text = message();
        {
            const std::scoped_lock lock(m_Lock);
            Site& site = m_Sites[Key(caller)];
            site.message = text;
            site.showStack = showStack;
            site.caller = caller;
        }
        if (repeats == 0)
            return WriteWithCaller(LogLevel::WARNING, mc_Tag, text, showStack, caller);
        LogManager::Log(fmt::format("{}{}{} ( and {} more like it since the last line )", mc_Tag,
                                    showStack ? LogManager::GetStackInfo(caller) : "", text, repeats));
    }

    /// Writes the counts of the repeats that no line has told yet, and starts every site afresh.
    void Flush()
    {
        std::vector<std::string> lines;
        {
            const std::scoped_lock lock(m_Lock);
            const double now = Clock::Seconds();
            for (auto& [key, site] : m_Sites)
            {
                if (site.run.Pending() > 0)
                    lines.push_back(fmt::format("{}{}{} ( {} like it since the last line )", mc_Tag,
                                                site.showStack ? LogManager::GetStackInfo(site.caller) : "",
                                                site.message, site.run.Written(now)));
            }
            m_Sites.clear();
        }
        for (const std::string& line : lines)
            LogManager::Log(line);
    }

private:
    static constexpr std::string_view mc_Tag = "[Warning]";
    /// The warnings of a site written in full before its repeats are only counted.
    static constexpr int mc_Burst = 5;

    struct Site
    {
        RepeatRun run{mc_Burst};
        std::string message;
        bool showStack = false;
        LogManager::Caller caller;
    };

    using SiteKey = std::tuple<std::uintptr_t, std::uint_least32_t, std::uint_least32_t>;

    static SiteKey Key(const LogManager::Caller& caller)
    {
        return {reinterpret_cast<std::uintptr_t>(caller.file_name()), caller.line(), caller.column()};
    }

    std::mutex m_Lock;
    std::map<SiteKey, Site> m_Sites;
};

void LogWithCaller(LogLevel level, std::string_view tag, std::string_view message, bool showStack,
                   const LogManager::Caller& caller)
{
    if (!LogManager::IsShown(level))
        return;
    if (level == LogLevel::WARNING)
        return Immortal<RepeatedWarnings>().Write([message] { return std::string(message); }, showStack,
                                                  caller);
    WriteWithCaller(level, tag, message, showStack, caller);
}

} // namespace

void LogManager::Debug(std::string_view message, bool showStack, Caller caller)
{
    LogWithCaller(LogLevel::DEBUG, "[Debug]", message, showStack, caller);
}

void LogManager::Info(std::string_view message, bool showStack, Caller caller)
{
    LogWithCaller(LogLevel::INFO, "[Info]", message, showStack, caller);
}

void LogManager::Warning(std::string_view message, bool showStack, Caller caller)
{
    LogWithCaller(LogLevel::WARNING, "[Warning]", message, showStack, caller);
}

void LogManager::DeferredWarning(FunctionRef<std::string()> message, bool showStack, Caller caller)
{
    if (IsShown(LogLevel::WARNING))
        Immortal<RepeatedWarnings>().Write(message, showStack, caller);
}

void LogManager::Error(std::string_view message, bool showStack)
{
    if (IsShown(LogLevel::ERROR))
        LogWithStack("[Error]", message, showStack);
}

void LogManager::Error(const std::exception& error, bool showStack)
{
    if (IsShown(LogLevel::ERROR))
        Error(Describe(error), showStack);
}

void ErrorWrittenOnce(std::string_view message, bool showStack)
{
    if (!LogManager::IsShown(LogLevel::ERROR))
        return;
    t_WrittenOnce = true;
    Console::Error(message);
    t_WrittenOnce = false;
    LogManager::Log(
        fmt::format("{}{}\n{}", "[Error]", message, showStack ? LogManager::GetStacksInfo() : ""));
}

void LogManager::Critical(std::string_view message, bool showStack)
{
    if (IsShown(LogLevel::CRITICAL))
        LogWithStack("[Critical]", message, showStack);
}

void LogManager::LogWithStack(std::string_view tag, std::string_view message, bool showStack)
{
    Console::Error(message);
    Log(fmt::format("{}{}\n{}", tag, message, showStack ? GetStacksInfo() : ""));
}

void LogManager::Except(const std::exception& error, std::string_view message)
{
    if (!IsShown(LogLevel::EXCEPT))
        return;
    // Reading the switches may itself fail, and belongs to the main thread, so they are not brought up here.
    if (!SystemSwitch::IsInitialized() || !SystemSwitch::IsOnlineMode())
        Console::Exception(error);
    Log(fmt::format("[Except]{}{}{}{}", message, message.empty() ? "" : "\n", error.what(), GetStacksInfo()));
}

void LogManager::Except(const std::exception_ptr& error, std::string_view message)
{
    try
    {
        if (error)
            std::rethrow_exception(error);
    }
    catch (const std::exception& thrown)
    {
        Except(thrown, message);
    }
    catch (...)
    {
        Except(std::runtime_error(DescribeCurrentException()), message);
    }
}

void LogManager::Log(std::string_view text)
{
    // The file stays plain UTF-8 text whatever a message quotes.
    Immortal<CurrentWriter>().Get()->WriteLog(
        DateTime::Now().ToString("yyyy-MM-dd HH:mm:ss").append(Printable(text)));
}

bool LogManager::IsShown(LogLevel level)
{
    return (currentLogLevels.load(std::memory_order_relaxed) & static_cast<int>(level)) != 0;
}

void LogManager::LevelShowAll()
{
    HideLevelsUpTo(LogHideMode::None);
}

void LogManager::LevelHideDebug()
{
    HideLevelsUpTo(LogHideMode::Debug);
}

void LogManager::LevelHideInfo()
{
    HideLevelsUpTo(LogHideMode::Info);
}

void LogManager::LevelHideWarning()
{
    HideLevelsUpTo(LogHideMode::Warning);
}

void LogManager::LevelHideError()
{
    HideLevelsUpTo(LogHideMode::Error);
}

void LogManager::ShowEngineLogger()
{
    Console::SetEnabled(true);
}

void LogManager::HideEngineLogger()
{
    Console::SetEnabled(false);
}

void LogManager::HideLog(LogHideMode mode)
{
    if (!HidesSomething(mode))
        return;
    HideLevelsUpTo(mode);
    Console::SetEnabled(mode == LogHideMode::Debug);
}

void LogManager::HideLog(std::string_view mode)
{
    HideLog(ConvertHideMode(mode));
}

std::string LogManager::ConvertHideMode(LogHideMode mode)
{
    return std::string(HideModeWords[HidesSomething(mode) ? static_cast<std::size_t>(mode) : 0]);
}

LogHideMode LogManager::ConvertHideMode(std::string_view text)
{
    const auto found = std::ranges::find(HideModeWords, ToLower(Trim(text)));
    return found == HideModeWords.end() ? LogHideMode::None
                                        : static_cast<LogHideMode>(found - HideModeWords.begin());
}

void LogManager::Release()
{
    Immortal<RepeatedWarnings>().Flush();
    Immortal<CurrentWriter>().Dispose();
}

void LogManager::UploadLogsBegin()
{
    Release();
}

void LogManager::UploadLogsEnd()
{
    Immortal<CurrentWriter>().Renew();
}

std::string LogManager::GetStackInfo(Caller caller)
{
    const auto [owner, method] = FunctionName::Parse(caller.function_name());
    return method.empty() ? "" : fmt::format("{}{}{}(): ", owner, owner.empty() ? "" : ".", method);
}

std::string LogManager::GetStacksInfo()
{
    std::string text;
    for (const std::string& frame : CallStack())
    {
        if (!IgnoreInfo(FunctionName::Parse(frame).owner))
            text += fmt::format("  at {}\n", frame);
    }
    return text;
}

bool LogManager::IgnoreInfo(std::string_view className)
{
    return className == "LogManager" || className == "Orvane.LogManager";
}

void LogManager::ProcessExceptionCallback(const std::string& message, const std::string& stackTrace,
                                          LogType type)
{
    if (t_WrittenOnce || LogWriter::OnWorker())
        return;
    const auto copy = [&](LogLevel level, std::string_view name) {
        if (IsShown(level))
            Log(fmt::format("[Sys_{}]{}\n{}", name, message, stackTrace));
    };
    if (type == LogType::Error)
        copy(LogLevel::ERROR, "ERROR");
    else if (type == LogType::Warning)
        copy(LogLevel::WARNING, "WARNING");
    else if (type == LogType::Exception)
        copy(LogLevel::EXCEPT, "EXCEPT");
    else if (type == LogType::Log && IsShown(LogLevel::INFO))
        Log("[Sys_INFO]" + message);
}

} // namespace Orvane
