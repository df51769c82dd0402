/*
 * Holds the server addresses and points the HTTP connector at them. Control starts when the
 * connector table arrives: its rows become connectors, the switches pick a login mode, the mode's
 * addresses are written into one shared record, and the HTTP connector is connected to the result.
 * The getters hand out references into that record, so a later change of mode shows through a
 * string reference already held.
 */
#include "kernel/net/NetworkConnectors.h"

#include "engine/base/Immortal.h"
#include "kernel/core/config/ClientConfig.h"
#include "kernel/core/config/SystemParameter.h"
#include "kernel/core/config/SystemSwitch.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/NetConnectorsSOConfig.h"
#include "kernel/data/tables/SwitchDataSOConfig.h"

namespace Orvane
{

using namespace Engine;

namespace
{

// These values stand until a mode is chosen. A mode change overwrites six of them; the old socket
// IP, the old socket port and the head image address keep their defaults.
struct Addresses
{
    std::string httpURL = "http://127.0.0.1:1000/api_auth/p";
    std::string webSocketURL = "127.0.0.1:3000";
    std::string socketIP = "127.0.0.1";
    int socketPort = 2000;
    std::string chargeURL = "http://127.0.0.1:1000/api_auth/ReqPay";
    std::string oldHttpURL = std::string(NetworkConnectors::mc_DevelopmentHttpURL);
    std::string oldSocketIP = "127.0.0.1";
    int oldSocketPort = 5000;
    std::string headImageUrl = std::string(NetworkConnectors::mc_HeadImageUrl);
};

Addresses& Current()
{
    return Immortal<Addresses>();
}

/// The common row of the switch table, or null.
const SwitchDataSOData* Switches()
{
    const SwitchDataSOConfig* table = DataSOManager::Get<SwitchDataSOConfig>();
    return table ? table->Common() : nullptr;
}

} // namespace

void NetworkConnectors::Initialize()
{
    DataSOManager::AsyncGet<NetConnectorsSOConfig>([](const NetConnectorsSOConfig& table) {
        for (const auto& row : table.datas)
        {
            if (row)
                NetConnectorManager::Register(row->id, row->connectType, row->minProtocol, row->maxProtocol,
                                              row->connectName);
        }
        // Comes after the loop because it ends in a connect of `HTTP_ID`, whose connector is
        // registered from a row of this table.
        AutoLoginServerMode();
    });
}

void NetworkConnectors::SendJson(std::uint16_t netProtocol, const NetSendData& data)
{
    if (netProtocol == 0)
        return LogManager::Error("Network send json parameter is invalid: " + std::to_string(netProtocol));
    NetConnectorManager::Send(netProtocol, data);
}

void NetworkConnectors::AutoLoginServerMode()
{
    UpgradeMode linkMode = SystemSwitch::GetUpgradeMode();
    // The table's mode counts only while `useLink` is set; without a row, or with it off, the
    // system's upgrade mode stands.
    if (const SwitchDataSOData* switches = Switches(); switches && switches->useLink)
        linkMode = switches->linkMode;
    switch (linkMode)
    {
    case UpgradeMode::Middle:
        return ChangeLoginMode(LoginServerMode::Audit);
    case UpgradeMode::Online:
        return ChangeLoginMode(LoginServerMode::Online);
    default:
        return ChangeLoginMode(LoginServerMode::Intranet);
    }
}

void NetworkConnectors::ChangeLoginMode(LoginServerMode mode)
{
    // Each mode has two neighbouring keys, the first for HTTP and charging, the next for the
    // sockets, and a separate key for the old HTTP address. Audit, for example, reads 3 for HTTP,
    // 4 for the web socket and the socket IP, and 8 for `oldHttpURL`.
    int serverKey = 0;
    int developmentKey = 0;
    std::string_view scheme = mc_HttpsPrefix;
    switch (mode)
    {
    case LoginServerMode::Intranet:
        serverKey = 1;
        developmentKey = 7;
        scheme = SystemParameter::GetParameter(2) ? mc_HttpsPrefix : mc_HttpPrefix;
        break;
    case LoginServerMode::Audit:
        serverKey = 3;
        developmentKey = 8;
        break;
    case LoginServerMode::Online:
        serverKey = 5;
        developmentKey = 9;
        break;
    default:
        // A value outside the enum leaves the addresses alone but still reconnects.
        return RefreshHttpConnector();
    }
    Addresses& addresses = Current();
    addresses.httpURL = ClientConfig::GetURL(serverKey, 1, scheme, mc_HttpPostfix);
    addresses.chargeURL = ClientConfig::GetURL(serverKey, 1, scheme, mc_ChargePostfix);
    addresses.webSocketURL = ClientConfig::GetURL(serverKey + 1, 3);
    addresses.socketIP = ClientConfig::GetIP(serverKey + 1);
    addresses.socketPort = ClientConfig::GetPort(2);
    addresses.oldHttpURL = ClientConfig::GetURL(developmentKey, 5, scheme);
    RefreshHttpConnector();
}

void NetworkConnectors::RefreshHttpConnector()
{
    std::string url = Current().httpURL;
    // When a row has `useLink` off and `httpIP` filled, that IP replaces the mode's address and
    // goes over plain HTTP, whatever the mode. Only the local `url` changes, so `HttpURL()` goes
    // on returning the mode's address.
    if (const SwitchDataSOData* switches = Switches();
        switches && !switches->useLink && !switches->httpIP.empty())
        url = std::string(mc_HttpPrefix) + switches->httpIP + ":" + std::to_string(ClientConfig::GetPort(1)) +
              std::string(mc_HttpPostfix);
    NetConnectorManager::Connect(HTTP_ID, {url, url});
}

const std::string& NetworkConnectors::HttpURL()
{
    return Current().httpURL;
}

const std::string& NetworkConnectors::WebSocketURL()
{
    return Current().webSocketURL;
}

const std::string& NetworkConnectors::SocketIP()
{
    return Current().socketIP;
}

int NetworkConnectors::SocketPort()
{
    return Current().socketPort;
}

const std::string& NetworkConnectors::ChargeURL()
{
    return Current().chargeURL;
}

const std::string& NetworkConnectors::OldHttpURL()
{
    return Current().oldHttpURL;
}

const std::string& NetworkConnectors::OldSocketIP()
{
    return Current().oldSocketIP;
}

int NetworkConnectors::OldSocketPort()
{
    return Current().oldSocketPort;
}

const std::string& NetworkConnectors::HeadImageUrl()
{
    return Current().headImageUrl;
}

} // namespace Orvane
