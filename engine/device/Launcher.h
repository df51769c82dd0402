#pragma once

#include <memory>
#include <string_view>

namespace Orvane::Engine
{

/// Starts other applications, and does not wait for them. No shell ever sees an argument.
class Launcher
{
public:
    virtual ~Launcher() = default;

    /// The desktop's own, unless a test has put another in its place. Main thread only.
    static Launcher& Current();
    static void SetCurrent(std::unique_ptr<Launcher> launcher);

    /// Hands a URL, a file or a folder to the desktop's opener. False when that cannot be started.
    virtual bool Open(std::string_view target);

    /// False when the program cannot be started.
    virtual bool Start(std::string_view program);
};

} // namespace Orvane::Engine
