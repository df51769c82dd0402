#pragma once

#include "kernel/data/tables/NetConnectType.h"
#include "kernel/net/INetConnector.h"
#include "kernel/net/json/NetSendData.h"

#include <memory>
#include <string>
#include <string_view>

namespace Orvane
{

/// The registry of the client's connectors. Each has an id, a connect type that decides its class, and a
/// range of message ids; a message goes to the first connector, in the order of registration, whose range
/// holds its id. Main thread only; the connectors' own threads never call in.
///
/// Failures are logged and change nothing. A send to a connector that is not connected is dropped after a
/// warning: nothing is kept for later.
class NetConnectorManager
{
public:
    /// The registration of one connector. Its range runs from `m_NetMinID` up to, not including,
    /// `m_NetMaxID`.
    class ConnectorElement
    {
    public:
        /// Bounds given the wrong way round are swapped.
        ConnectorElement(NetConnectType type, int uniqueID, int minProtocol, int maxProtocol,
                         std::string name);

        int ID() const { return m_UniqueID; }
        NetConnectType Type() const { return m_Type; }
        const std::string& Name() const { return m_Name; }

        bool InRange(int netProtocol) const { return m_NetMinID <= netProtocol && netProtocol < m_NetMaxID; }

    private:
        NetConnectType m_Type;
        int m_UniqueID;
        int m_NetMinID;
        int m_NetMaxID;
        std::string m_Name;
    };

    /// A negative id is ignored; a repeated one is logged and keeps the first registration. The connector is
    /// created and initialised at once; a type without a connector class keeps its record, whose range then
    /// captures its ids without delivering them.
    static void Register(int uniqueID, NetConnectType connectType, int minProtocol, int maxProtocol,
                         std::string_view name);
    static void Initialize() {}

    /// Ends every connector and forgets every registration; the special text and the heartbeat stay.
    static void Exit();

    static NetConnectType GetConnectType(int uniqueID);
    static std::shared_ptr<INetConnector> GetConnector(int uniqueID);
    static bool FindConnector(int uniqueID, std::shared_ptr<INetConnector>& connector);
    static bool FindUniqueID(NetConnectType connectType, int& uniqueID);
    static bool FindElement(int netProtocol, int& uniqueID, NetConnectType& connectType);

    static bool IsConnected(int uniqueID);
    static void Connect(int uniqueID, const NetArguments& args);
    static void Disconnect(int uniqueID);
    static void DelayReconnect(int uniqueID, std::uint32_t millisecond);
    static void IgnoreConnectError(int uniqueID);

    /// Hands `args` to the connector's `Send` as they are, without a test or a log line.
    static void ManualSend(int uniqueID, const NetArguments& args);

    static void RegisterNetworkNotReachable(int uniqueID, NetworkNotReachable func);
    static void UnregisterNetworkNotReachable(int uniqueID);
    static void ResetConnectedEvent(int uniqueID);
    static void SetConnectedEvent(int uniqueID, NetworkConnected func);

    static void ResetDisconnectedEvent(int uniqueID);
    static void SetDisconnectedEvent(int uniqueID, NetworkDisconnected func);
    static void AddDisconnectedEvent(int uniqueID, NetworkDisconnected func);
    static void RemoveDisconnectedEvent(int uniqueID, NetworkDisconnected func);
    static void ResetReconnectBeginEvent(int uniqueID);
    static void SetReconnectBeginEvent(int uniqueID, NetworkReconnectBegin func);
    static void AddReconnectBeginEvent(int uniqueID, NetworkReconnectBegin func);
    static void RemoveReconnectBeginEvent(int uniqueID, NetworkReconnectBegin func);
    static void ResetReconnectEndEvent(int uniqueID);
    static void SetReconnectEndEvent(int uniqueID, NetworkReconnectEnd func);
    static void AddReconnectEndEvent(int uniqueID, NetworkReconnectEnd func);
    static void RemoveReconnectEndEvent(int uniqueID, NetworkReconnectEnd func);
    static void ResetReconnectErrorEvent(int uniqueID);
    static void SetReconnectErrorEvent(int uniqueID, NetworkReconnectError func);
    static void AddReconnectErrorEvent(int uniqueID, NetworkReconnectError func);
    static void RemoveReconnectErrorEvent(int uniqueID, NetworkReconnectError func);
    static void ResetConnectErrorEvent(int uniqueID);
    static void SetConnectErrorEvent(int uniqueID, NetworkConnectError func);
    static void AddConnectErrorEvent(int uniqueID, NetworkConnectError func);
    static void RemoveConnectErrorEvent(int uniqueID, NetworkConnectError func);

    /// `bytes` is a whole net frame.
    static void Send(int netProtocol, const NetBytes& bytes);
    static void Send(int netProtocol, const std::string& json);
    static void SendToSelf(int netProtocol, const NetBytes& bytes);
    static void SendToSelf(int netProtocol, const std::string& json);

    /// Sends the message's compact JSON text with the key "ID" added for the id.
    static void Send(int netProtocol, NetSendData data);
    static void SendToSelf(int netProtocol, NetSendData data);

    /// Sends to one connector, under a message id or under a path.
    static void SendBytes(int uniqueID, int netProtocol, const NetBytes& data);
    static void SendBytes(int uniqueID, const std::string& message, const NetBytes& data);
    static void SendText(int uniqueID, int netProtocol, const std::string& json);
    static void SendText(int uniqueID, const std::string& message, const std::string& json);

    /// Delivers into the connector's own receive path, connected or not.
    static void SendBytesToSelf(int uniqueID, int netProtocol, const NetBytes& data);
    static void SendBytesToSelf(int uniqueID, const std::string& message, const NetBytes& data);
    static void SendTextToSelf(int uniqueID, int netProtocol, const std::string& json);
    static void SendTextToSelf(int uniqueID, const std::string& message, const std::string& json);

    /// Through the first connector of type `Http` (text) or `HttpBytes` (bytes), by path.
    static void HttpSend(const std::string& message, const std::string& json);
    static void HttpSend(const std::string& message, const NetBytes& bytes);
    static void HttpSendToSelf(const std::string& message, const std::string& json);
    static void HttpSendToSelf(const std::string& message, const NetBytes& bytes);
    static void ManualHttpSendText(const NetArguments& args);
    static void ManualHttpSendBytes(const NetArguments& args);

    /// The access token that the HTTP connectors send as "Authorization". It never reaches the log.
    static void SetSpecial(std::string special);
    static const std::string& GetSpecial();
    static bool ExistSpecial() { return !GetSpecial().empty(); }

    /// The heartbeat frame 02 00 00 00 10 27, made once and shared. Do not change it.
    static const NetBytes& Heartbeat();

private:
    static void AddConnector(int uniqueID, NetConnectType connectType);
    static void ManualHttpSend(NetConnectType connectType, const NetArguments& args);
};

} // namespace Orvane
