#pragma once

#include <chrono>
#include <string_view>

namespace Orvane::Engine
{

/// Whether the X display that `address` names (as DISPLAY gives it: "[host]:number[.screen]") answers the
/// opening of a connection within `limit`. A display without a host, or with the host "unix", is local: its
/// abstract socket is tried, then its socket file in "/tmp/.X11-unix"; one with a host name is reached over
/// TCP. The video driver's own connection waits for that answer without a
/// limit. A signal that interrupts the wait ends it with false.
bool XDisplayAnswers(std::string_view address, std::chrono::milliseconds limit);

} // namespace Orvane::Engine
