#pragma once

#include "engine/base/Action.h"
#include "sample/module/FieldContent.h"

#include <string>

namespace Orvane
{

/// A banner at the top of the screen while the field's connection to the game server is lost, with what the
/// connector reported; it goes when the server answers a connection again. While it is shown, the reconnect
/// action runs every few seconds. A server whose every unit is held says so: the banner then says that the
/// client waits for a place, the connection's ends and returns while it waits are not told, and it goes once
/// the server gives the client a player. Main thread only; the connector's events may come from any thread.
class ConnectionStatus
{
public:
    static constexpr std::uint32_t mc_ReconnectInterval = 3000;
    /// Rows of the language table.
    static constexpr int mc_LostText = Sample::FieldContent::mc_LostText;
    /// The connector's message, in the system's words, follows it on a line of its own.
    static constexpr int mc_UnreachableText = Sample::FieldContent::mc_UnreachableText;
    /// What the terminal hears once the connection is back.
    static constexpr int mc_BackText = Sample::FieldContent::mc_BackText;
    static constexpr int mc_FullText = Sample::FieldContent::mc_FullText;
    /// What the terminal hears once a client that waited for a place has joined.
    static constexpr int mc_JoinedText = Sample::FieldContent::mc_JoinedText;

    ConnectionStatus() = delete;

    /// Listens to the connector's connections, losses and failures. `connected` runs at every connection and
    /// `lost` once at every loss, on the main thread, also at the end of a connection that a connect takes
    /// the place of before the connector's check has found it, which the connector does not tell: the
    /// connection is looked at every frame. `reconnect` may be empty.
    static void Watch(int connector, Engine::Action<> connected, Engine::Action<> lost,
                      Engine::Action<> reconnect);

    /// The banner's text, empty while none is shown.
    static std::string Text();

    /// The server has no free unit for the client, which waits for one; it ends the connection on purpose.
    static void WaitForPlace();
    /// The server gave the client a player: it no longer waits, and the terminal hears that it joined, or,
    /// after a loss, that the connection is back.
    static void Joined();

    /// Stops listening and takes the banner away.
    static void Exit();

private:
    static void Show(std::string text);
    /// The connector forgets its connected event once it has called it.
    static void ListenForConnection();
    static void Connected();
};

} // namespace Orvane
