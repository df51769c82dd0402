#pragma once

#include "kernel/net/tcp/ConnectionState.h"

namespace Orvane
{

/// Reads that take a closed or failing stream as the end of the stream.
class NetworkStreamExtension
{
public:
    /// One read; 0 at the end of the stream, after an I/O error, or on a closed stream.
    static int ReadSafely(Engine::TcpStream& stream, std::span<std::uint8_t> buffer);

    /// Fills `buffer` from its start; false when the stream ends first. True at once for an empty buffer.
    static bool ReadExactly(Engine::TcpStream& stream, std::span<std::uint8_t> buffer);
};

/// The framing and the connection loops of the message TCP classes: each message is its length as 4 bytes,
/// signed and little-endian, from 1 to the maximum message size, and then that many bytes.
class NetThreadUtils
{
public:
    static constexpr int mc_HeaderSize = 4;

    /// The body of a connection's send thread: writes all that is queued in one write each time the signal is
    /// set, until the client is closed or the signal interrupted. Closes the client at the end.
    static void SendLoop(int connectionID, const std::shared_ptr<Engine::TcpStream>& client,
                         NetSendPipe& sendPipe, NetSignal& sendPending);

    /// The body of a connection's receive thread: queues `Connected`, each message as `Data`, and one
    /// `Disconnected` at the end, when it also closes the client. A connection whose events reach
    /// `queueLimit` in the pipe is ended.
    static void ReceiveLoop(int connectionID, const std::shared_ptr<Engine::TcpStream>& client,
                            int maxMessageSize, NetReceivePipe& receivePipe, int queueLimit);

    static bool SendMessagesBlocking(Engine::TcpStream& stream, std::span<const std::uint8_t> payload,
                                     int packetSize);

    /// `payloadBuffer` must hold `maxMessageSize` + 4 bytes. False at the end of the stream and for a length
    /// outside 1 to `maxMessageSize`, which is logged as a warning.
    static bool ReadMessageBlocking(Engine::TcpStream& stream, int maxMessageSize,
                                    std::span<std::uint8_t> headerBuffer,
                                    std::span<std::uint8_t> payloadBuffer, int& size);
};

} // namespace Orvane
