#pragma once

#include "kernel/net/INetConnector.h"
#include "kernel/net/NetDataWrapper.h"

namespace Orvane
{

/// A TCP path of its own for protocol-buffer messages in simple frames (body length, 32-bit id, body), with
/// one send thread and one receive thread. Received frames are cut whole from the stream and handed to
/// `SimpleReceiveManager`. The operations are for the main thread.
class SimpleSocketSender
{
public:
    static constexpr int mc_SendSleepTime = 50;
    static constexpr int mc_ReceiveSleepTime = 50;
    static constexpr int mc_MaxBufferSize = 4096;

    /// Starts the two threads.
    static void Initialize();

    /// Ends the threads, then disconnects.
    static void Exit();

    /// Connects, blocking; `connected` runs on the main thread at the next timer tick. While a socket is
    /// held, also after a failed connect, it throws "SimpleSocketSender socket was not released".
    static void Connect(const std::string& ip, int port, NetworkConnected connected = {});
    static void Disconnect();
    static bool IsConnected();

    template <class T>
    static void Send(int netProtocol, const T& data)
    {
        if (netProtocol <= 0)
            return LogManager::Error("SimpleSocketSender send parameter is invalid: " +
                                     std::to_string(netProtocol));
        SendBytes(NetDataWrapper::SimpleEncode(netProtocol, data));
    }

    static void SendBytes(const NetBytes& bytes);

private:
    static void SendThread();
    static void ReceiveThread();
    static void SendPass();
    static void ReceivePass();
};

} // namespace Orvane
