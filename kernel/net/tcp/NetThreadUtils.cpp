/*
 * Holds the blocking loops that client and server run on their threads, one to send and one to
 * receive per connection. SendLoop sleeps on a signal and writes what has gathered in the send
 * pipe; ReceiveLoop reads a length header, then the payload, and queues the result for Tick. Both
 * close the shared stream when they end, so the end of one also brings down the other. The receive
 * loop brackets its data with one Connected and one Disconnected event.
 */
#include "kernel/net/tcp/NetThreadUtils.h"

#include "kernel/core/log/LogManager.h"

#include <array>

namespace Orvane
{
namespace
{

// The lowest byte comes first: 01 02 00 00 gives 1 + 2 * 256 = 513. A length with the top bit set
// turns negative in the cast, and ReadMessageBlocking refuses it through its size > 0 check.
int ReadLittleEndian(std::span<const std::uint8_t> bytes)
{
    std::uint32_t value = 0;
    for (int index = 0; index < NetThreadUtils::mc_HeaderSize; ++index)
        value |= static_cast<std::uint32_t>(bytes[static_cast<std::size_t>(index)]) << (8 * index);
    return static_cast<int>(value);
}

} // namespace

int NetworkStreamExtension::ReadSafely(Engine::TcpStream& stream, std::span<std::uint8_t> buffer)
{
    try
    {
        return static_cast<int>(stream.Read(buffer));
    }
    catch (const Engine::TcpError&)
    {
        // A failed read looks like the end of the stream, so callers need to test for 0 only.
        return 0;
    }
}

bool NetworkStreamExtension::ReadExactly(Engine::TcpStream& stream, std::span<std::uint8_t> buffer)
{
    std::size_t read = 0;
    while (read < buffer.size())
    {
        // TCP may deliver fewer bytes than asked for: a 10-byte buffer can fill with 4 and then 6.
        // An empty buffer returns true without a read, and after false the buffer may be partly
        // filled.
        const int count = ReadSafely(stream, buffer.subspan(read));
        if (count <= 0)
            return false;
        read += static_cast<std::size_t>(count);
    }
    return true;
}

void NetThreadUtils::SendLoop(int connectionID, const std::shared_ptr<Engine::TcpStream>& client,
                              NetSendPipe& sendPipe, NetSignal& sendPending)
{
    try
    {
        std::vector<std::uint8_t> payload;
        while (client->IsConnected())
        {
            // Reset comes before the drain. In the other order, a message queued between drain and
            // reset would lose its signal and lie in the pipe until the next Send.
            sendPending.Reset();
            int packetSize = 0;
            if (sendPipe.DequeueAndSerializeAll(payload, packetSize) &&
                !SendMessagesBlocking(*client, payload, packetSize))
                break;
            // Reached after a successful write and also when the pipe was empty. A false result
            // ends the loop.
            if (!sendPending.Wait())
                break;
        }
    }
    catch (const std::exception& error)
    {
        LogManager::Info("Send loop exception: connectionID=" + std::to_string(connectionID) +
                         " reason: " + error.what());
    }
    client->Close();
}

void NetThreadUtils::ReceiveLoop(int connectionID, const std::shared_ptr<Engine::TcpStream>& client,
                                 int maxMessageSize, NetReceivePipe& receivePipe, int queueLimit)
{
    try
    {
        // ReadMessageBlocking insists on exactly this size, maximum plus header, although the
        // payload is stored from index 0.
        std::vector<std::uint8_t> payload(static_cast<std::size_t>(maxMessageSize) + mc_HeaderSize);
        std::array<std::uint8_t, mc_HeaderSize> header{};
        receivePipe.Enqueue(connectionID, NetEventType::Connected);
        int size = 0;
        while (ReadMessageBlocking(*client, maxMessageSize, header, payload, size))
        {
            receivePipe.Enqueue(connectionID, NetEventType::Data,
                                std::span(payload).first(static_cast<std::size_t>(size)));
            // Checked after queuing, so the message that reaches the limit is still in the pipe.
            // The count is per connection, so a busy client does not use up the allowance of the
            // others.
            if (receivePipe.Count(connectionID) >= queueLimit)
            {
                LogManager::FormatWarning("Receive pipe reached limit of {0} for connectionID {1}. This can "
                                          "happen if network messages "
                                          "come in way faster than we manage to process them. Disconnecting "
                                          "this connection for load "
                                          "balancing.",
                                          queueLimit, connectionID);
                break;
            }
        }
    }
    catch (const std::exception& error)
    {
        LogManager::Info("Receive loop: finished receive function for connectionID=" +
                         std::to_string(connectionID) + " reason: " + error.what());
    }
    // Closed before the event is queued, so the owner learns of the end when the stream is already
    // shut.
    client->Close();
    receivePipe.Enqueue(connectionID, NetEventType::Disconnected);
}

bool NetThreadUtils::SendMessagesBlocking(Engine::TcpStream& stream, std::span<const std::uint8_t> payload,
                                          int packetSize)
{
    try
    {
        // packetSize marks the bytes of this batch; anything behind it in the payload is not sent.
        stream.Write(payload.first(static_cast<std::size_t>(packetSize)));
        return true;
    }
    catch (const std::exception& error)
    {
        LogManager::Info(std::string("Send messages exception: ") + error.what());
        return false;
    }
}

bool NetThreadUtils::ReadMessageBlocking(Engine::TcpStream& stream, int maxMessageSize,
                                         std::span<std::uint8_t> headerBuffer,
                                         std::span<std::uint8_t> payloadBuffer, int& size)
{
    size = 0;
    const std::size_t expected = static_cast<std::size_t>(maxMessageSize) + mc_HeaderSize;
    if (payloadBuffer.size() != expected)
    {
        LogManager::FormatError("Read message error: payloadBuffer needs to be of size = {0} instead of {1}",
                                expected, payloadBuffer.size());
        return false;
    }
    if (!NetworkStreamExtension::ReadExactly(stream, headerBuffer.first(mc_HeaderSize)))
        return false;
    size = ReadLittleEndian(headerBuffer);
    // Checked before the payload is read, so a length from the peer cannot reach past the buffer.
    // With a maximum of 1000, a header of 1000 is read, while 0 and 1001 end the connection. On
    // false, size may hold the refused length and must not be used.
    if (size > 0 && size <= maxMessageSize)
        return NetworkStreamExtension::ReadExactly(stream,
                                                   payloadBuffer.first(static_cast<std::size_t>(size)));
    LogManager::Warning(
        "Read message warning: possible header attack with a header of: " + std::to_string(size) + " bytes.");
    return false;
}

} // namespace Orvane
