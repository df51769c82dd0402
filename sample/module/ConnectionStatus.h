#pragma once

#include "engine/base/Action.h"

#include <string>

namespace Orvane
{

/// A banner at the top of the screen while the field's connection to the game server is lost, with what the
/// connector reported; it goes when the connection is back. While it is shown, the reconnect action runs
/// every few seconds. Main thread only; the connector's events may come from any thread.
class ConnectionStatus
{
public:
    static constexpr std::uint32_t mc_ReconnectInterval = 3000;
    /// Rows of the language table.
    static constexpr int mc_LostText = 1001;
    /// The connector's message, in the system's words, follows it on a line of its own.
    static constexpr int mc_UnreachableText = 1002;
    /// What the terminal hears once the connection is back.
    static constexpr int mc_BackText = 1006;

    ConnectionStatus() = delete;

    /// Listens to the connector's connections, losses and failures. `connected` runs at every connection;
    /// `reconnect` may be empty.
    static void Watch(int connector, Engine::Action<> connected, Engine::Action<> reconnect);

    /// The banner's text, empty while none is shown.
    static std::string Text();

    /// Stops listening and takes the banner away.
    static void Exit();

private:
    static void Show(std::string text);
    /// The connector forgets its connected event once it has called it.
    static void ListenForConnection();
    static void Connected();
};

} // namespace Orvane
