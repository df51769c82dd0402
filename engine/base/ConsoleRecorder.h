#pragma once

#include "engine/base/Console.h"

namespace Orvane::Engine
{

/// Hears (message, stack trace, type) for the console's messages of every thread, on the thread that writes
/// them and before `Console::MessageReceived` does: a record such as a log file thus keeps them in the order
/// they were written. It must be safe to call from any thread; what it writes itself is not handed to it
/// again.
using ConsoleRecorder = void (*)(const std::string& message, const std::string& stack, LogType type);

/// Replaces the recorder; null stops recording.
void SetConsoleRecorder(ConsoleRecorder recorder);

} // namespace Orvane::Engine
