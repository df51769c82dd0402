#pragma once

#include "kernel/net/INetConnector.h"
#include "kernel/net/NetCallbackList.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

namespace Orvane
{

/// The base of every connector: its id, the connection callbacks, and a default for each operation.
///
/// The callbacks stay installed across disconnects and reconnects, except the connected callback, which its
/// first successful call uses up. A callback that throws is logged and never breaks the connector; the
/// callbacks after it in the same list are not called for that event.
class NetBaseConnector : public INetConnector
{
public:
    explicit NetBaseConnector(int uniqueID) : m_ID(uniqueID) {}

    int ID() const { return m_ID; }

    void Initialize() override {}
    void Exit() override {}
    void IgnoreError() override {}
    bool IsConnected() const override { return true; }
    void Connect(const NetArguments& args) override;
    void Disconnect() override { TriggerDisconnectedEvent(); }
    void DelayReconnect(std::uint32_t) override {}
    void Send(const NetArguments& args) override;
    void SendToSelf(const NetArguments&) override {}

    /// A send that was dropped because the connector was offline, counted for the line that ends the outage.
    /// The first of an outage that no line has told yet begins it: in the connector's own sentence of the
    /// loss when it has one, and then false; true when it has none (it was never connected, or the game
    /// ended the connection), and the caller tells the drop itself. A drop after a close that the connector
    /// was told to expect is no outage: false, and nothing is counted.
    bool CountUnsent(std::size_t bytes);

    /// The server is about to end the current connection on purpose: its end is told as an info line and
    /// begins no outage. The next connect forgets it.
    virtual void ExpectClose() {}

    void RegisterNetworkNotReachable(NetworkNotReachable func) final { m_NotReachableFunc = std::move(func); }
    void UnregisterNetworkNotReachable() final { m_NotReachableFunc = nullptr; }
    void ResetConnectedEvent() final { m_ConnectedFunc = nullptr; }
    void SetConnectedEvent(NetworkConnected func) final { m_ConnectedFunc = std::move(func); }

    void ResetDisconnectedEvent() final { m_DisconnectedFunc.Reset(); }
    void SetDisconnectedEvent(NetworkDisconnected func) final { m_DisconnectedFunc.Set(std::move(func)); }
    void AddDisconnectedEvent(NetworkDisconnected func) final { m_DisconnectedFunc.Add(func); }
    void RemoveDisconnectedEvent(NetworkDisconnected func) final { m_DisconnectedFunc.Remove(func); }

    void ResetReconnectBeginEvent() final { m_ReconnectBeginFunc.Reset(); }
    void SetReconnectBeginEvent(NetworkReconnectBegin func) final
    {
        m_ReconnectBeginFunc.Set(std::move(func));
    }
    void AddReconnectBeginEvent(NetworkReconnectBegin func) final { m_ReconnectBeginFunc.Add(func); }
    void RemoveReconnectBeginEvent(NetworkReconnectBegin func) final { m_ReconnectBeginFunc.Remove(func); }

    void ResetReconnectEndEvent() final { m_ReconnectEndFunc.Reset(); }
    void SetReconnectEndEvent(NetworkReconnectEnd func) final { m_ReconnectEndFunc.Set(std::move(func)); }
    void AddReconnectEndEvent(NetworkReconnectEnd func) final { m_ReconnectEndFunc.Add(func); }
    void RemoveReconnectEndEvent(NetworkReconnectEnd func) final { m_ReconnectEndFunc.Remove(func); }

    void ResetReconnectErrorEvent() final { m_ReconnectErrorFunc.Reset(); }
    void SetReconnectErrorEvent(NetworkReconnectError func) final
    {
        m_ReconnectErrorFunc.Set(std::move(func));
    }
    void AddReconnectErrorEvent(NetworkReconnectError func) final { m_ReconnectErrorFunc.Add(func); }
    void RemoveReconnectErrorEvent(NetworkReconnectError func) final { m_ReconnectErrorFunc.Remove(func); }

    void ResetConnectErrorEvent() final { m_ConnectErrorFunc.Reset(); }
    void SetConnectErrorEvent(NetworkConnectError func) final { m_ConnectErrorFunc.Set(std::move(func)); }
    void AddConnectErrorEvent(NetworkConnectError func) final { m_ConnectErrorFunc.Add(func); }
    void RemoveConnectErrorEvent(NetworkConnectError func) final { m_ConnectErrorFunc.Remove(func); }

protected:
    /// Calls the connected callback, and forgets it once it has returned normally.
    void TriggerConnectedEvent();
    void TriggerDisconnectedEvent() const;
    void TriggerReconnectBeginEvent() const;
    void TriggerReconnectEndEvent() const;
    void TriggerReconnectErrorEvent() const;

    /// The answer of the last callback; false when there is none or one throws.
    bool TriggerConnectErrorEvent(const std::string& message) const;

    void CallNetworkNotReachable() const;

    /// The connection is down: `line` is written, once for the outage, as a warning without a stack, since an
    /// outage that the connector comes back from is no fault of the program. Any thread.
    void BeginOutage(std::string_view line);
    bool InOutage() const;
    /// Frames that a lost connection never took, counted with the outage that is open; none is, and they
    /// belong to no outage.
    void CountUnsentOfLoss(std::size_t sends, std::size_t bytes);
    /// The connection is up again: `line` is written, with how much was not sent meanwhile.
    void EndOutage(std::string_view line);

    /// What a send that is dropped while no outage is open says of the connection: that its end was
    /// expected, or the sentence of its loss, which begins the outage; neither when there was no connection
    /// to lose.
    struct DroppedSend
    {
        bool expected = false; ///< The connection's end was expected.
        std::string loss;
    };
    virtual DroppedSend OnDroppedSend() const { return {}; }

    int m_ID = -1;

private:
    struct Outage
    {
        bool open = false;
        std::size_t sends = 0;
        std::size_t bytes = 0;
    };

    mutable std::mutex m_OutageLocker;
    Outage m_Outage;

    NetworkNotReachable m_NotReachableFunc;
    NetworkConnected m_ConnectedFunc;
    NetCallbackList<> m_DisconnectedFunc;
    NetCallbackList<> m_ReconnectBeginFunc;
    NetCallbackList<> m_ReconnectEndFunc;
    NetCallbackList<> m_ReconnectErrorFunc;
    NetCallbackList<const std::string&, bool&> m_ConnectErrorFunc;
};

} // namespace Orvane
