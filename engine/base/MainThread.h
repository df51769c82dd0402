#pragma once

#include "engine/base/Action.h"

namespace Orvane::Engine
{

/// The thread that started the process and runs the frames.
class MainThread
{
public:
    static bool IsCurrent();

    /// From any thread: runs `action` at the start of the next frame. Actions run in the order of posting.
    static void Post(Action<> action);

    /// Runs what has been posted so far; what that posts in turn waits for the next call.
    static void RunPosted();

    /// Forgets what has been posted, when no frame will follow.
    static void DropPosted();
};

} // namespace Orvane::Engine
