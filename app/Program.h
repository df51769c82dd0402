#pragma once

#include "app/Options.h"

namespace Orvane
{

/// What sets one of our programs apart from the others.
struct Program
{
    /// Names it in messages and in the window's title.
    std::string name;
    std::string description;
    /// A built-in resource.
    std::string firstScene;
    /// The program runs the game flow, with the update server and the play field, and offers their options.
    bool gameFlow = true;

    /// The whole of a `main`: reads the command line and runs. A failure is one line on the standard error
    /// stream and a result other than 0.
    int Main(int argumentCount, const char* const* arguments) const;

    /// Opens the window, loads the first scene and runs frames until the limit, a request to quit, the
    /// closing of the window, SIGINT or SIGTERM; gives the exit status that the run asked for, or after a
    /// signal that ended the run, 128 and its number, also where a dialog of a failure held the start. The
    /// engine is always shut down in the normal way, also before an exception leaves.
    int Run(const Options& options) const;
};

} // namespace Orvane
