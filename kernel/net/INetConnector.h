#pragma once

#include "engine/base/Action.h"
#include "kernel/net/NetArguments.h"

#include <cstdint>
#include <string>

namespace Orvane
{

/// The connection callbacks that the game installs on a connector. They run on the main thread.
using NetworkConnected = Engine::Action<>;
using NetworkDisconnected = Engine::Action<>;
using NetworkReconnectBegin = Engine::Action<>;
using NetworkReconnectEnd = Engine::Action<>;
using NetworkReconnectError = Engine::Action<>;
using NetworkNotReachable = Engine::Action<>;

/// Hears the text of a failed connect or request, and sets its answer (false unless it sets one): whether
/// the connector should go on trying, for the connectors that ask.
using NetworkConnectError = Engine::Action<const std::string&, bool&>;

/// A connector as the registry holds it.
class INetConnector
{
public:
    virtual ~INetConnector() = default;

    virtual void Initialize() = 0;
    virtual void Exit() = 0;
    virtual void IgnoreError() = 0;
    virtual bool IsConnected() const = 0;
    virtual void Connect(const NetArguments& args) = 0;
    virtual void Disconnect() = 0;
    virtual void DelayReconnect(std::uint32_t millisecond) = 0;
    virtual void Send(const NetArguments& args) = 0;
    virtual void SendToSelf(const NetArguments& args) = 0;

    virtual void RegisterNetworkNotReachable(NetworkNotReachable func) = 0;
    virtual void UnregisterNetworkNotReachable() = 0;
    virtual void ResetConnectedEvent() = 0;
    virtual void SetConnectedEvent(NetworkConnected func) = 0;

    virtual void ResetDisconnectedEvent() = 0;
    virtual void SetDisconnectedEvent(NetworkDisconnected func) = 0;
    virtual void AddDisconnectedEvent(NetworkDisconnected func) = 0;
    virtual void RemoveDisconnectedEvent(NetworkDisconnected func) = 0;

    virtual void ResetReconnectBeginEvent() = 0;
    virtual void SetReconnectBeginEvent(NetworkReconnectBegin func) = 0;
    virtual void AddReconnectBeginEvent(NetworkReconnectBegin func) = 0;
    virtual void RemoveReconnectBeginEvent(NetworkReconnectBegin func) = 0;

    virtual void ResetReconnectEndEvent() = 0;
    virtual void SetReconnectEndEvent(NetworkReconnectEnd func) = 0;
    virtual void AddReconnectEndEvent(NetworkReconnectEnd func) = 0;
    virtual void RemoveReconnectEndEvent(NetworkReconnectEnd func) = 0;

    virtual void ResetReconnectErrorEvent() = 0;
    virtual void SetReconnectErrorEvent(NetworkReconnectError func) = 0;
    virtual void AddReconnectErrorEvent(NetworkReconnectError func) = 0;
    virtual void RemoveReconnectErrorEvent(NetworkReconnectError func) = 0;

    virtual void ResetConnectErrorEvent() = 0;
    virtual void SetConnectErrorEvent(NetworkConnectError func) = 0;
    virtual void AddConnectErrorEvent(NetworkConnectError func) = 0;
    virtual void RemoveConnectErrorEvent(NetworkConnectError func) = 0;
};

} // namespace Orvane
