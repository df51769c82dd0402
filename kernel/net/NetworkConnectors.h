#pragma once

#include "kernel/core/log/LogManager.h"
#include "kernel/net/NetConnectorManager.h"
#include "kernel/net/NetDataWrapper.h"

namespace Orvane
{

/// The facade through which game code sends messages, and which sets up the connectors from their table.
/// Main thread only.
///
///     NetworkConnectors::Send(msg::ID_SyncTrapState_C2S, state);
///
/// A message goes as a net frame to the connector whose range holds its id. Failures are logged.
class NetworkConnectors
{
public:
    static constexpr int HTTP_ID = 1;
    static constexpr int SOCKET_ID = 2;
    static constexpr std::string_view mc_HttpPrefix = "http://";
    static constexpr std::string_view mc_HttpsPrefix = "https://";
    static constexpr std::string_view mc_HttpPostfix = "/api_auth/p";
    static constexpr std::string_view mc_ChargePostfix = "/api_auth/ReqPay";

    /// The development server of the older address table, and the bucket of head images.
    static constexpr std::string_view mc_DevelopmentHttpURL = "http://127.0.0.1:2003";
    static constexpr std::string_view mc_HeadImageUrl = "http://127.0.0.1:4000/heads/";

    enum class LoginServerMode
    {
        Intranet = 0,
        Audit = 1,
        Online = 2,
    };

    /// Registers one connector for each row of `NetConnectorsSOConfig`, in table order, once the table has
    /// loaded, and then picks the login server mode from the switches.
    static void Initialize();
    static void Exit() {}

    /// Computes the addresses of the mode and connects the HTTP connector to them.
    static void ChangeLoginMode(LoginServerMode mode);

    /// Id 0 is refused.
    template <class T>
    static void Send(std::uint16_t netProtocol, const T& data)
    {
        if (netProtocol == 0)
            return LogManager::Error("Network send parameter is invalid: " + std::to_string(netProtocol));
        NetConnectorManager::Send(netProtocol, NetDataWrapper::Encode(netProtocol, data));
    }

    /// Sends one JSON text message under the id. Id 0 is refused.
    static void SendJson(std::uint16_t netProtocol, const NetSendData& data);

    /// Delivers the message into the receive path of the connector that owns its id, as if the server had
    /// sent it.
    template <class T>
    static void ServerSendToSelf(std::uint16_t netProtocol, const T& data)
    {
        if (netProtocol == 0)
            return LogManager::Error("Network send to self parameter is invalid: " +
                                     std::to_string(netProtocol));
        NetConnectorManager::SendToSelf(netProtocol, NetDataWrapper::Encode(netProtocol, data));
    }

    /// The same as a net frame with error id.
    template <class T>
    static void ServerHttpSendToSelf(std::uint16_t netProtocol, const T& data, std::uint16_t errorID)
    {
        if (netProtocol == 0)
            return LogManager::Error("Network http send to self parameter is invalid: " +
                                     std::to_string(netProtocol));
        NetConnectorManager::SendToSelf(netProtocol,
                                        NetDataWrapper::EncodeHttpToSelf(netProtocol, errorID, data));
    }

    static const std::string& HttpURL();
    static const std::string& WebSocketURL();
    static const std::string& SocketIP();
    static int SocketPort();
    static const std::string& ChargeURL();
    static const std::string& OldHttpURL();
    static const std::string& OldSocketIP();
    static int OldSocketPort();
    static const std::string& HeadImageUrl();

private:
    static void AutoLoginServerMode();
    static void RefreshHttpConnector();
};
ORVANE_ENUM(NetworkConnectors::LoginServerMode, Intranet, Audit, Online)

} // namespace Orvane
