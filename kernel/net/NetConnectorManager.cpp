/*
 * Keeps the registered connectors in one shared registry and passes calls on to them by id,
 * protocol number or connect type. Registration comes first: it records a protocol range, then
 * creates and initializes the connector. A send by protocol number searches the ranges for an id,
 * an HTTP send by message takes the id held for its connect type, and both end in the methods that
 * take an id. Those drop and count data while the connector is offline, whereas sends to self skip
 * that test. A call forwarded to an id without a connector is logged and goes no further.
 */
#include "kernel/net/NetConnectorManager.h"

#include "engine/base/Immortal.h"
#include "engine/base/OrderedMap.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/net/NetBaseConnector.h"
#include "kernel/net/NetDataWrapper.h"
#include "kernel/net/NetProtocolManager.h"
#include "kernel/net/NetSocketBaseConnector.h"
#include "kernel/net/http/NetHttpBaseConnector.h"
#include "kernel/net/websocket/NetWebSocketBaseConnector.h"

namespace Orvane
{

using namespace Engine;

namespace
{

// `elements` holds the protocol ranges and `connectors` the live objects, both by id, while
// `types` gives for a connect type the one id that HTTP sends by message use.
struct State
{
    NetBytes heartbeat;
    std::string special;
    OrderedMap<NetConnectType, int> types;
    OrderedMap<int, std::shared_ptr<INetConnector>> connectors;
    OrderedMap<int, NetConnectorManager::ConnectorElement> elements;
};

// The methods that need the registry reach it through this accessor, so they all work on the same
// State.
State& Registry()
{
    return Immortal<State>();
}

/// The connector class of each connect type; a type without one gives null.
std::shared_ptr<INetConnector> CreateConnector(NetConnectType connectType, int uniqueID)
{
    switch (connectType)
    {
    case NetConnectType::Http:
        return std::make_shared<HttpTextConnector>(uniqueID);
    case NetConnectType::HttpBytes:
        return std::make_shared<HttpBytesConnector>(uniqueID);
    case NetConnectType::WebSocket:
        return std::make_shared<WebSocketTextConnector>(uniqueID);
    case NetConnectType::WebSocketBytes:
        return std::make_shared<WebSocketBytesConnector>(uniqueID);
    case NetConnectType::Socket:
        return std::make_shared<SocketBytesConnector>(uniqueID);
    default:
        return nullptr;
    }
}

bool Filtered(int netProtocol)
{
    // Decides only whether a send is logged; the data goes out either way.
    return NetProtocolManager::IgnoreProtocolLog(netProtocol);
}

/// A send dropped while the connector is offline: true when the caller tells it in the log, which is for the
/// first of an outage that the connector has no sentence of its own for; the rest are counted for the line
/// that ends the outage.
bool FirstUnsent(INetConnector& connector, std::size_t bytes)
{
    // A connector that is not built on NetBaseConnector has no counter, so each send it drops is
    // told in the log.
    auto* const counting = dynamic_cast<NetBaseConnector*>(&connector);
    return !counting || counting->CountUnsent(bytes);
}

std::size_t SizeOf(const NetBytes& bytes)
{
    // A null pointer counts as 0 bytes, which lets the senders treat null and empty data alike.
    return bytes ? bytes->size() : 0;
}

} // namespace

// The bounds may come in either order: 200 and 100 are kept as minimum 100 and maximum 200.
NetConnectorManager::ConnectorElement::ConnectorElement(NetConnectType type, int uniqueID, int minProtocol,
                                                        int maxProtocol, std::string name)
    : m_Type(type), m_UniqueID(uniqueID), m_NetMinID(std::min(minProtocol, maxProtocol)),
      m_NetMaxID(std::max(minProtocol, maxProtocol)), m_Name(std::move(name))
{
}

void NetConnectorManager::Register(int uniqueID, NetConnectType connectType, int minProtocol, int maxProtocol,
                                   std::string_view name)
{
    // A negative id is turned away without a log line; the lookups give -1 when they find no id.
    if (uniqueID < 0)
        return;
    State& registry = Registry();
    // The first registration of an id wins: a repeat is logged and leaves the range and the
    // connector as they were.
    if (registry.elements.contains(uniqueID))
        return LogManager::Error("NetConnectorManager repeated registration connector: " +
                                 std::to_string(uniqueID));
    registry.elements.try_emplace(uniqueID, connectType, uniqueID, minProtocol, maxProtocol,
                                  std::string(name));
    // The element is stored before this call, so the range can already be found while the
    // connector initializes.
    AddConnector(uniqueID, connectType);
}

void NetConnectorManager::AddConnector(int uniqueID, NetConnectType connectType)
{
    State& registry = Registry();
    // An id that has a connector keeps it, and that connector is not initialized a second time.
    if (registry.connectors.contains(uniqueID))
        return;
    std::shared_ptr<INetConnector> connector = CreateConnector(connectType, uniqueID);
    if (!connector)
        return LogManager::FormatError("NetConnectorManager unknown connector type: {0}", connectType);
    // The connector enters the map before Initialize runs, so code called from there can already
    // find it by its id. Its connect type is recorded only afterwards.
    registry.connectors.try_emplace(uniqueID, connector);
    connector->Initialize();
    // An earlier entry is kept, so the first connector of a type remains the one found by type. If
    // ids 3 and 7 are both Http and 3 came first, HTTP text goes to 3, and 7 is reached by its id
    // or its protocol range.
    registry.types.try_emplace(connectType, uniqueID);
}

void NetConnectorManager::Exit()
{
    State& registry = Registry();
    // A connector's exit may raise callbacks that call back in, so the maps are emptied only afterwards.
    const auto connectors = registry.connectors;
    // The loop runs over a copy, so a callback that changes the registry cannot disturb it, and
    // the copied pointers keep each connector alive until the end of this method.
    for (const auto& [uniqueID, connector] : connectors)
        connector->Exit();
    // Only the three maps are emptied: the special text and the cached heartbeat stay as they are
    // after an Exit.
    registry.types.clear();
    registry.connectors.clear();
    registry.elements.clear();
}

// An unknown id is logged and answered with Http, so the result alone does not tell a missing
// registration from an HTTP connector.
NetConnectType NetConnectorManager::GetConnectType(int uniqueID)
{
    if (const ConnectorElement* element = uniqueID < 0 ? nullptr : Registry().elements.TryGet(uniqueID))
        return element->Type();
    LogManager::Error("NetConnectorManager no registration connector id: " + std::to_string(uniqueID));
    return NetConnectType::Http;
}

// Gives null for an unknown id, which FindConnector has logged by then.
std::shared_ptr<INetConnector> NetConnectorManager::GetConnector(int uniqueID)
{
    std::shared_ptr<INetConnector> connector;
    FindConnector(uniqueID, connector);
    return connector;
}

bool NetConnectorManager::FindConnector(int uniqueID, std::shared_ptr<INetConnector>& connector)
{
    const auto* found = uniqueID < 0 ? nullptr : Registry().connectors.TryGet(uniqueID);
    // The output is overwritten on failure too, so a caller that reuses its variable is not left
    // with the connector of an earlier lookup. On success the caller shares ownership.
    connector = found ? *found : nullptr;
    if (!connector)
        LogManager::Error("NetConnectorManager no registration connector id: " + std::to_string(uniqueID));
    return connector != nullptr;
}

bool NetConnectorManager::FindUniqueID(NetConnectType connectType, int& uniqueID)
{
    const int* found = Registry().types.TryGet(connectType);
    // Success is told by the return value; the -1 written on failure is an id that Register does
    // not accept.
    uniqueID = found ? *found : -1;
    if (!found)
        LogManager::FormatError("NetConnectorManager no registration connector type: {0}", connectType);
    return found != nullptr;
}

// Tries the ranges one by one and stops at the first that takes the protocol, so where ranges
// overlap, the element that comes first in the map gets it. A miss is not logged here, because the
// senders below report it with wording of their own.
bool NetConnectorManager::FindElement(int netProtocol, int& uniqueID, NetConnectType& connectType)
{
    for (const auto& [id, element] : Registry().elements)
    {
        if (element.InRange(netProtocol))
        {
            uniqueID = element.ID();
            connectType = element.Type();
            return true;
        }
    }
    uniqueID = -1;
    connectType = NetConnectType::Http;
    return false;
}

bool NetConnectorManager::IsConnected(int uniqueID)
{
    std::shared_ptr<INetConnector> connector;
    // The lookup has to come first: for an unknown id it logs and returns false, and the null
    // pointer is not touched.
    return FindConnector(uniqueID, connector) && connector->IsConnected();
}

namespace
{

/// Runs `call` on the connector of the id, after the lookup that logs a missing one.
template <class Call>
void WithConnector(int uniqueID, Call call)
{
    // This local pointer shares ownership, so the connector lives until `call` returns, even if
    // the call leads to Exit and the maps are emptied meanwhile.
    std::shared_ptr<INetConnector> connector;
    if (NetConnectorManager::FindConnector(uniqueID, connector))
        call(*connector);
}

void Forward(int uniqueID, void (INetConnector::*operation)())
{
    // Serves the operations without arguments; those that take values go through WithConnector
    // with a lambda of their own or through ForwardCallback.
    WithConnector(uniqueID, [&](INetConnector& connector) { (connector.*operation)(); });
}

/// The lookup comes first, so that an unknown id is logged also for an empty callback.
template <class Func>
void ForwardCallback(int uniqueID, void (INetConnector::*operation)(Func), Func func)
{
    WithConnector(uniqueID, [&](INetConnector& connector) {
        // An empty callback stops here, so passing one to a Set method leaves the connector's
        // event untouched. `Func` is deduced from the operation and from the argument alike, so
        // the operation must take its callback by value.
        if (func)
            (connector.*operation)(std::move(func));
    });
}

} // namespace

void NetConnectorManager::Connect(int uniqueID, const NetArguments& args)
{
    // The arguments are handed over unchecked, an empty list included.
    WithConnector(uniqueID, [&](INetConnector& connector) { connector.Connect(args); });
}

void NetConnectorManager::Disconnect(int uniqueID)
{
    Forward(uniqueID, &INetConnector::Disconnect);
}

void NetConnectorManager::DelayReconnect(int uniqueID, std::uint32_t millisecond)
{
    // The delay is passed on as given, 0 included.
    WithConnector(uniqueID, [&](INetConnector& connector) { connector.DelayReconnect(millisecond); });
}

void NetConnectorManager::IgnoreConnectError(int uniqueID)
{
    Forward(uniqueID, &INetConnector::IgnoreError);
}

// Hands the arguments straight to the connector, with no online test, no log line for the send and
// no count of dropped data, unlike the SendBytes and SendText methods.
void NetConnectorManager::ManualSend(int uniqueID, const NetArguments& args)
{
    WithConnector(uniqueID, [&](INetConnector& connector) { connector.Send(args); });
}

void NetConnectorManager::RegisterNetworkNotReachable(int uniqueID, NetworkNotReachable func)
{
    // This does not go through ForwardCallback, so an empty `func` reaches the connector as well.
    WithConnector(uniqueID, [&](INetConnector& connector) { connector.RegisterNetworkNotReachable(func); });
}

void NetConnectorManager::UnregisterNetworkNotReachable(int uniqueID)
{
    Forward(uniqueID, &INetConnector::UnregisterNetworkNotReachable);
}

void NetConnectorManager::ResetConnectedEvent(int uniqueID)
{
    Forward(uniqueID, &INetConnector::ResetConnectedEvent);
}

void NetConnectorManager::SetConnectedEvent(int uniqueID, NetworkConnected func)
{
    // The callback arrives by value and is moved on from here, so forwarding it takes no further
    // copy in this class.
    ForwardCallback(uniqueID, &INetConnector::SetConnectedEvent, std::move(func));
}

void NetConnectorManager::ResetDisconnectedEvent(int uniqueID)
{
    Forward(uniqueID, &INetConnector::ResetDisconnectedEvent);
}

void NetConnectorManager::SetDisconnectedEvent(int uniqueID, NetworkDisconnected func)
{
    ForwardCallback(uniqueID, &INetConnector::SetDisconnectedEvent, std::move(func));
}

// The connected event can only be reset and set through this class, while this event and the ones
// that follow can also have callbacks added and removed.
void NetConnectorManager::AddDisconnectedEvent(int uniqueID, NetworkDisconnected func)
{
    ForwardCallback(uniqueID, &INetConnector::AddDisconnectedEvent, std::move(func));
}

void NetConnectorManager::RemoveDisconnectedEvent(int uniqueID, NetworkDisconnected func)
{
    ForwardCallback(uniqueID, &INetConnector::RemoveDisconnectedEvent, std::move(func));
}

void NetConnectorManager::ResetReconnectBeginEvent(int uniqueID)
{
    Forward(uniqueID, &INetConnector::ResetReconnectBeginEvent);
}

void NetConnectorManager::SetReconnectBeginEvent(int uniqueID, NetworkReconnectBegin func)
{
    ForwardCallback(uniqueID, &INetConnector::SetReconnectBeginEvent, std::move(func));
}

void NetConnectorManager::AddReconnectBeginEvent(int uniqueID, NetworkReconnectBegin func)
{
    ForwardCallback(uniqueID, &INetConnector::AddReconnectBeginEvent, std::move(func));
}

void NetConnectorManager::RemoveReconnectBeginEvent(int uniqueID, NetworkReconnectBegin func)
{
    ForwardCallback(uniqueID, &INetConnector::RemoveReconnectBeginEvent, std::move(func));
}

void NetConnectorManager::ResetReconnectEndEvent(int uniqueID)
{
    Forward(uniqueID, &INetConnector::ResetReconnectEndEvent);
}

void NetConnectorManager::SetReconnectEndEvent(int uniqueID, NetworkReconnectEnd func)
{
    ForwardCallback(uniqueID, &INetConnector::SetReconnectEndEvent, std::move(func));
}

void NetConnectorManager::AddReconnectEndEvent(int uniqueID, NetworkReconnectEnd func)
{
    ForwardCallback(uniqueID, &INetConnector::AddReconnectEndEvent, std::move(func));
}

void NetConnectorManager::RemoveReconnectEndEvent(int uniqueID, NetworkReconnectEnd func)
{
    ForwardCallback(uniqueID, &INetConnector::RemoveReconnectEndEvent, std::move(func));
}

void NetConnectorManager::ResetReconnectErrorEvent(int uniqueID)
{
    Forward(uniqueID, &INetConnector::ResetReconnectErrorEvent);
}

void NetConnectorManager::SetReconnectErrorEvent(int uniqueID, NetworkReconnectError func)
{
    ForwardCallback(uniqueID, &INetConnector::SetReconnectErrorEvent, std::move(func));
}

void NetConnectorManager::AddReconnectErrorEvent(int uniqueID, NetworkReconnectError func)
{
    ForwardCallback(uniqueID, &INetConnector::AddReconnectErrorEvent, std::move(func));
}

void NetConnectorManager::RemoveReconnectErrorEvent(int uniqueID, NetworkReconnectError func)
{
    // An empty `func` causes no more than the lookup, so it asks the connector to remove nothing.
    ForwardCallback(uniqueID, &INetConnector::RemoveReconnectErrorEvent, std::move(func));
}

void NetConnectorManager::ResetConnectErrorEvent(int uniqueID)
{
    Forward(uniqueID, &INetConnector::ResetConnectErrorEvent);
}

void NetConnectorManager::SetConnectErrorEvent(int uniqueID, NetworkConnectError func)
{
    ForwardCallback(uniqueID, &INetConnector::SetConnectErrorEvent, std::move(func));
}

void NetConnectorManager::AddConnectErrorEvent(int uniqueID, NetworkConnectError func)
{
    ForwardCallback(uniqueID, &INetConnector::AddConnectErrorEvent, std::move(func));
}

void NetConnectorManager::RemoveConnectErrorEvent(int uniqueID, NetworkConnectError func)
{
    ForwardCallback(uniqueID, &INetConnector::RemoveConnectErrorEvent, std::move(func));
}

void NetConnectorManager::Send(int netProtocol, const NetBytes& bytes)
{
    // Null and empty data are refused before the range search, so this is the error logged even
    // when the protocol has no range either.
    if (SizeOf(bytes) == 0)
        return LogManager::Error("NetConnectorManager send null data: " + std::to_string(netProtocol));
    int uniqueID = -1;
    // FindElement needs somewhere to put the type, but the id alone decides where the data goes.
    NetConnectType connectType{};
    if (!FindElement(netProtocol, uniqueID, connectType))
        return LogManager::Error("NetConnectorManager send data is outside the range of registration: " +
                                 std::to_string(netProtocol));
    // A range can be registered without a connector when its connect type has no class; the lookup
    // in SendBytes then logs the id.
    SendBytes(uniqueID, netProtocol, bytes);
}

// Unlike the bytes overload this has no test for emptiness, so an empty string is sent on like
// other text.
void NetConnectorManager::Send(int netProtocol, const std::string& json)
{
    int uniqueID = -1;
    NetConnectType connectType{};
    if (!FindElement(netProtocol, uniqueID, connectType))
        return LogManager::Error("NetConnectorManager send data is outside the range of registration: " +
                                 std::to_string(netProtocol));
    SendText(uniqueID, netProtocol, json);
}

void NetConnectorManager::SendToSelf(int netProtocol, const NetBytes& bytes)
{
    if (SizeOf(bytes) == 0)
        return LogManager::Error("NetConnectorManager send to self null data: " +
                                 std::to_string(netProtocol));
    int uniqueID = -1;
    NetConnectType connectType{};
    if (!FindElement(netProtocol, uniqueID, connectType))
        return LogManager::Error(
            "NetConnectorManager send to self data is outside the range of registration: " +
            std::to_string(netProtocol));
    // The range search is the same as for a real send, so data sent to self ends at the connector
    // that would have sent it.
    SendBytesToSelf(uniqueID, netProtocol, bytes);
}

void NetConnectorManager::SendToSelf(int netProtocol, const std::string& json)
{
    int uniqueID = -1;
    NetConnectType connectType{};
    if (!FindElement(netProtocol, uniqueID, connectType))
        return LogManager::Error(
            "NetConnectorManager send to self data is outside the range of registration: " +
            std::to_string(netProtocol));
    SendTextToSelf(uniqueID, netProtocol, json);
}

void NetConnectorManager::Send(int netProtocol, NetSendData data)
{
    // The id has to be added before Json() is asked for the text. From there on this is an
    // ordinary text send.
    data.AddNetID(netProtocol);
    Send(netProtocol, data.Json());
}

void NetConnectorManager::SendToSelf(int netProtocol, NetSendData data)
{
    // The same steps as in Send, but ending on the route that needs no connection.
    data.AddNetID(netProtocol);
    SendToSelf(netProtocol, data.Json());
}

void NetConnectorManager::SendBytes(int uniqueID, int netProtocol, const NetBytes& data)
{
    WithConnector(uniqueID, [&](INetConnector& connector) {
        // Data for an offline connector is dropped, not queued here, and the caller gets no return
        // value that tells. The protocol filter has no say in this warning.
        if (!connector.IsConnected())
        {
            if (FirstUnsent(connector, SizeOf(data)))
                LogManager::Warning(fmt::format("Offline( {0} ) SendBytes( {1} ) =>> {2}", uniqueID,
                                                netProtocol, SizeOf(data)),
                                    false);
            return;
        }
        // Bytes are logged by their count only, where the text senders write out the whole text.
        if (!Filtered(netProtocol))
            LogManager::FormatInfo("Network( {0} ) SendBytes( {1} ) =>> {2}", uniqueID, netProtocol,
                                   SizeOf(data));
        // The payload comes first and its protocol number or message second; the senders that
        // build the arguments themselves all keep this order.
        connector.Send({data, netProtocol});
    });
}

// The log filter works on protocol numbers, so a send by message is logged each time it goes out.
void NetConnectorManager::SendBytes(int uniqueID, const std::string& message, const NetBytes& data)
{
    WithConnector(uniqueID, [&](INetConnector& connector) {
        if (!connector.IsConnected())
        {
            if (FirstUnsent(connector, SizeOf(data)))
                LogManager::Warning(
                    fmt::format("Offline( {0} ) SendBytesM( {1} ) =>> {2}", uniqueID, message, SizeOf(data)),
                    false);
            return;
        }
        LogManager::FormatInfo("Network( {0} ) SendBytesM( {1} ) =>> {2}", uniqueID, message, SizeOf(data));
        connector.Send({data, message});
    });
}

void NetConnectorManager::SendText(int uniqueID, int netProtocol, const std::string& json)
{
    WithConnector(uniqueID, [&](INetConnector& connector) {
        if (!connector.IsConnected())
        {
            // The size in bytes goes into the outage count, while the warning shows the text
            // itself.
            if (FirstUnsent(connector, json.size()))
                LogManager::Warning(
                    fmt::format("Offline( {0} ) SendText( {1} ) =>> {2}", uniqueID, netProtocol, json),
                    false);
            return;
        }
        if (!Filtered(netProtocol))
            LogManager::FormatInfo("Network( {0} ) SendText( {1} ) =>> {2}", uniqueID, netProtocol, json);
        connector.Send({json, netProtocol});
    });
}

void NetConnectorManager::SendText(int uniqueID, const std::string& message, const std::string& json)
{
    WithConnector(uniqueID, [&](INetConnector& connector) {
        if (!connector.IsConnected())
        {
            // As in the other senders, the first drop may be worded here, and the later ones of
            // the outage are only counted.
            if (FirstUnsent(connector, json.size()))
                LogManager::Warning(
                    fmt::format("Offline( {0} ) SendTextM( {1} ) =>> {2}", uniqueID, message, json), false);
            return;
        }
        LogManager::FormatInfo("Network( {0} ) SendTextM( {1} ) =>> {2}", uniqueID, message, json);
        connector.Send({json, message});
    });
}

void NetConnectorManager::SendBytesToSelf(int uniqueID, int netProtocol, const NetBytes& data)
{
    // There is no online test on the way to self, so this also works while the connector is
    // offline, and nothing is added to the outage count.
    WithConnector(uniqueID, [&](INetConnector& connector) {
        if (!Filtered(netProtocol))
            LogManager::FormatInfo("Network( {0} ) SendBytesToSelf( {1} ) =>> {2}", uniqueID, netProtocol,
                                   SizeOf(data));
        connector.SendToSelf({data, netProtocol});
    });
}

void NetConnectorManager::SendBytesToSelf(int uniqueID, const std::string& message, const NetBytes& data)
{
    WithConnector(uniqueID, [&](INetConnector& connector) {
        // Without a protocol number there is nothing to filter by, so this line is written for
        // each call that finds its connector.
        LogManager::FormatInfo("Network( {0} ) SendBytesMToSelf( {1} ) =>> {2}", uniqueID, message,
                               SizeOf(data));
        connector.SendToSelf({data, message});
    });
}

void NetConnectorManager::SendTextToSelf(int uniqueID, int netProtocol, const std::string& json)
{
    WithConnector(uniqueID, [&](INetConnector& connector) {
        // The filter hides the whole line, text included, but the call below still runs.
        if (!Filtered(netProtocol))
            LogManager::FormatInfo("Network( {0} ) SendTextToSelf( {1} ) =>> {2}", uniqueID, netProtocol,
                                   json);
        connector.SendToSelf({json, netProtocol});
    });
}

void NetConnectorManager::SendTextToSelf(int uniqueID, const std::string& message, const std::string& json)
{
    WithConnector(uniqueID, [&](INetConnector& connector) {
        LogManager::FormatInfo("Network( {0} ) SendTextMToSelf( {1} ) =>> {2}", uniqueID, message, json);
        // SendToSelf gets its arguments in the same order as Send: payload, then message.
        connector.SendToSelf({json, message});
    });
}

void NetConnectorManager::HttpSend(const std::string& message, const std::string& json)
{
    // The message is what names an HTTP send, so an empty one is refused before a connector is
    // looked for; the payload may be empty.
    if (message.empty())
        return LogManager::Error("NetConnectorManager http send data is null message!");
    if (int uniqueID = -1; FindUniqueID(NetConnectType::Http, uniqueID))
        SendText(uniqueID, message, json);
}

void NetConnectorManager::HttpSend(const std::string& message, const NetBytes& bytes)
{
    if (message.empty())
        return LogManager::Error("NetConnectorManager http send data is null message!");
    // Bytes and text belong to different connect types, so registering an Http connector alone
    // does not serve this overload: FindUniqueID then logs the missing HttpBytes and nothing is
    // sent.
    if (int uniqueID = -1; FindUniqueID(NetConnectType::HttpBytes, uniqueID))
        SendBytes(uniqueID, message, bytes);
}

void NetConnectorManager::HttpSendToSelf(const std::string& message, const std::string& json)
{
    if (message.empty())
        return LogManager::Error("NetConnectorManager http send to self data is null message!");
    // `uniqueID` lives only inside this statement, and the send runs only when FindUniqueID has
    // filled it with a registered id.
    if (int uniqueID = -1; FindUniqueID(NetConnectType::Http, uniqueID))
        SendTextToSelf(uniqueID, message, json);
}

void NetConnectorManager::HttpSendToSelf(const std::string& message, const NetBytes& bytes)
{
    if (message.empty())
        return LogManager::Error("NetConnectorManager http send to self data is null message!");
    // Needs an HttpBytes connector to be registered, but not to be connected.
    if (int uniqueID = -1; FindUniqueID(NetConnectType::HttpBytes, uniqueID))
        SendBytesToSelf(uniqueID, message, bytes);
}

void NetConnectorManager::ManualHttpSendText(const NetArguments& args)
{
    ManualHttpSend(NetConnectType::Http, args);
}

void NetConnectorManager::ManualHttpSendBytes(const NetArguments& args)
{
    ManualHttpSend(NetConnectType::HttpBytes, args);
}

// Finds the connector by type and then goes through ManualSend, so the online test and the send
// log of HttpSend do not apply.
void NetConnectorManager::ManualHttpSend(NetConnectType connectType, const NetArguments& args)
{
    // Only a list without entries is refused; what the entries hold is left to the connector.
    if (args.empty())
        return LogManager::Error("NetConnectorManager http send null data!");
    if (int uniqueID = -1; FindUniqueID(connectType, uniqueID))
        ManualSend(uniqueID, args);
}

void NetConnectorManager::SetSpecial(std::string special)
{
    Registry().special = std::move(special);
}

// The reference leads into the registry, so a later SetSpecial changes what a caller that kept it
// will read.
const std::string& NetConnectorManager::GetSpecial()
{
    return Registry().special;
}

const NetBytes& NetConnectorManager::Heartbeat()
{
    NetBytes& heartbeat = Registry().heartbeat;
    // The message is encoded on the first call and kept, so later calls return the same bytes
    // without encoding again. The reference is to the shared copy in the registry.
    if (!heartbeat)
        heartbeat = NetDataWrapper::Encode(NetDataWrapper::mc_HeartbeatID, ProtobufUtils::NullMessage);
    return heartbeat;
}

} // namespace Orvane
