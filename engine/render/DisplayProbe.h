#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace Orvane::Engine
{

/// What an X display said to the opening of a connection.
struct XDisplayAnswer
{
    /// Whether it answered within the limit, taking the connection or turning it away.
    bool answered = false;
    /// Why it turned the connection away, in its own words, made fit for one line; empty when it took the
    /// connection or gave no reason.
    std::string refusal;
};

/// Asks the X display that `address` names (as DISPLAY gives it: "[host]:number[.screen]") to open a
/// connection, within `limit`. A display without a host, or with the host "unix", is local: its abstract
/// socket is tried, then its socket file in "/tmp/.X11-unix"; one with a host name is reached over TCP. The
/// connection brings the cookie that the window system's own would bring from the authority file
/// (XAUTHORITY, else ~/.Xauthority), so that a refusal is the one that the window system gets. The video
/// driver's own connection waits for the answer without a limit. A signal that interrupts the wait ends it
/// with no answer.
XDisplayAnswer AskXDisplay(std::string_view address, std::chrono::milliseconds limit);

} // namespace Orvane::Engine
