/*
 * Sends a message two ways: as a prefixed line on stderr, and as text with a stack trace to one
 * recorder and then to the listeners of an event. The two ways are independent, so a plain message
 * kept off the terminal still reaches a log. The switches, the recorder and the event live in one
 * process-wide object. Two flags keep a recorder or listener that logs from being called again by
 * its own message.
 */
#include "engine/base/Console.h"

#include "engine/base/ConsoleRecorder.h"

#include "engine/base/Excerpt.h"
#include "engine/base/Immortal.h"
#include "engine/base/MainThread.h"

#include <atomic>
#include <cstdio>
#include <fmt/format.h>

namespace Orvane::Engine
{
namespace
{

struct ConsoleState
{
    std::atomic<bool> enabled = true;
    std::atomic<bool> printsPlainMessages = true;
    // Needs no atomic: `Announce` reads and sets it only after it has found itself on the main
    // thread.
    bool announcing = false;
    Event<const std::string&, const std::string&, LogType> messageReceived;
    std::atomic<ConsoleRecorder> recorder = nullptr;
};

/// Set on a thread while the recorder runs on it.
thread_local bool t_Recording = false;

std::string_view Prefix(LogType type)
{
    switch (type)
    {
    case LogType::Log:
        return "";
    case LogType::Warning:
        return "warning: ";
    case LogType::Exception:
        return "exception: ";
    default:
        return "error: ";
    }
}

void Print(LogType type, std::string_view message)
{
    // What a peer sent reaches many lines; none of it may drive the terminal.
    const std::string line = fmt::format("{}{}\n", Prefix(type), Printable(message));
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void Announce(LogType type, std::string_view message)
{
    auto& state = Immortal<ConsoleState>();
    const ConsoleRecorder recorder = t_Recording ? nullptr : state.recorder.load();
    // The thread test comes first, so that other threads touch neither the flag nor the event.
    const bool raises = MainThread::IsCurrent() && !state.announcing && !state.messageReceived.IsEmpty();
    if (!recorder && !raises)
        return;

    const std::string text = Printable(message);
    const std::string stack = type == LogType::Log ? "" : fmt::to_string(fmt::join(CallStack(2), "\n"));
    if (recorder)
    {
        // `RunGuarded` lets no exception out, so the flag is cleared again. A failing recorder is
        // reported while the flag is still set, so that the report does not go back to it.
        t_Recording = true;
        RunGuarded([&] { recorder(text, stack, type); });
        t_Recording = false;
    }
    if (!raises)
        return;
    state.announcing = true;
    RunGuarded([&] { state.messageReceived.Raise(text, stack, type); });
    state.announcing = false;
}

} // namespace

void Console::Write(LogType type, std::string_view message)
{
    if (!IsEnabled())
        return;
    if (type != LogType::Log || PrintsPlainMessages())
        Print(type, message);
    Announce(type, message);
}

void Console::Notice(std::string_view message)
{
    Print(LogType::Log, message);
}

bool Console::IsEnabled()
{
    return Immortal<ConsoleState>().enabled;
}

void Console::SetEnabled(bool enabled)
{
    Immortal<ConsoleState>().enabled = enabled;
}

bool Console::PrintsPlainMessages()
{
    return Immortal<ConsoleState>().printsPlainMessages;
}

void Console::SetPrintsPlainMessages(bool on)
{
    Immortal<ConsoleState>().printsPlainMessages = on;
}

Event<const std::string&, const std::string&, LogType>& Console::MessageReceived()
{
    return Immortal<ConsoleState>().messageReceived;
}

void SetConsoleRecorder(ConsoleRecorder recorder)
{
    Immortal<ConsoleState>().recorder = recorder;
}

// Goes round `Write`, and so past both switches.
void Console::ReportUnhandledException()
{
    const std::string message = DescribeCurrentException();
    Print(LogType::Exception, message);
    Announce(LogType::Exception, message);
}

} // namespace Orvane::Engine
