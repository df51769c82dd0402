#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace Orvane::Sample
{

/// One service that the sample server offers on its socket port. The server cuts the byte stream of every
/// connection into whole net frames and hands them over; all calls come from the server's one service thread,
/// so a service needs no lock of its own.
class SocketService
{
public:
    using Frame = std::vector<std::uint8_t>;

    /// Queues one whole net frame for a client. Frames sent to a client that is gone are dropped.
    using Send = std::function<void(Frame frame)>;

    /// Ends a client's connection, with the reason that the server logs; its departure follows.
    using Close = std::function<void(std::string_view reason)>;

    virtual ~SocketService() = default;

    virtual void Connected(int client, Send send, Close close) = 0;
    virtual void Disconnected(int client) = 0;

    /// One whole net frame, header included, as the client sent it.
    virtual void Received(int client, std::span<const std::uint8_t> frame) = 0;

    /// Whether the service has taken the client in, as the play field does a client that joins it. Asked
    /// after each of the client's frames until some service says yes: the server closes a connection that
    /// none takes in within a few seconds, and makes room for a new one by closing the oldest of those.
    virtual bool Admits(int /*client*/) const { return false; }

    /// Called about every 10 ms with the seconds since the server started.
    virtual void Tick(double seconds) = 0;
};

} // namespace Orvane::Sample
