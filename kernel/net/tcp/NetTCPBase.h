#pragma once

#include "engine/net/Tcp.h"

#include <functional>

namespace Orvane
{

/// What the message TCP client and server share: their socket settings and the largest message.
class NetTCPBase
{
public:
    bool noDelay = true;

    /// In milliseconds of real time; 0 sets no limit.
    int sendTimeout = 5000;
    int receiveTimeout = 5000;

    int MaxMessageSize() const { return m_MaxMessageSize; }

protected:
    explicit NetTCPBase(int maxMessageSize) : m_MaxMessageSize(maxMessageSize) {}

    Engine::TcpOptions Options() const
    {
        Engine::TcpOptions options;
        options.noDelay = noDelay;
        options.sendTimeout = std::chrono::milliseconds(sendTimeout);
        options.receiveTimeout = std::chrono::milliseconds(receiveTimeout);
        return options;
    }

    const int m_MaxMessageSize;
};

/// Asked before each event that `Tick` delivers; false stops the delivery.
using NetTickCheck = std::function<bool()>;

} // namespace Orvane
