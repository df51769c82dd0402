/*
 * Owns the connection's client and spreads the received commands over the main thread's code. The
 * client's receive thread enters through `Handle`, which parses a frame and queues the pack under
 * a lock; `OnUpdate` first lets the client report its state changes, then empties the queue
 * through `Dispatch`. There a pack goes to a function waiting for its type, then to the listeners
 * of its ids, then to the handlers. The sending methods do nothing without a connection, except
 * that `SendProtocol` then calls its function with null.
 */
#include "kernel/net/simple/SimpleSocketManager.h"

#include "engine/base/Clock.h"
#include "kernel/net/NetCmdUtils.h"
#include "kernel/net/simple/SimpleNetClient.h"

namespace Orvane
{

using namespace Engine;

namespace
{

// Clears the top bit of a pack's type, which leaves the main id from bit 16 up and the sub id
// below it: 0x80020005 gives 0x00020005, main 2 and sub 5.
constexpr std::uint32_t mc_CommandBits = 0x7FFFFFFFu;
constexpr std::uint32_t mc_Heartbeat = 1;

std::uint32_t NowMilliseconds()
{
    return static_cast<std::uint32_t>(Clock::Elapsed().Ticks() / TimeSpan::mc_TicksPerMillisecond);
}

} // namespace

bool SimpleSocketManager::Connect(const std::string& ip, int port, Action<> connectSucceed,
                                  Action<> connectFailure)
{
    m_Closed = false;
    if (m_NetClient)
        m_NetClient->Disconnect();
    m_NetClient = std::make_unique<SimpleNetClient>(*this);
    // True means only that the attempt began; the outcome comes in a later `OnUpdate`.
    return m_NetClient->Connect(ip, port, true, std::move(connectSucceed), std::move(connectFailure));
}

void SimpleSocketManager::Disconnect()
{
    m_Closed = true;
    if (m_NetClient)
        m_NetClient->Disconnect();
    m_NetClient.reset();
}

void SimpleSocketManager::Send(std::span<const std::uint8_t> data)
{
    if (!data.empty() && IsConnected())
        m_NetClient->Send(SendCmdPack{.data = {data.begin(), data.end()}});
}

void SimpleSocketManager::Send(const NetCmdBase& cmd)
{
    if (IsConnected())
        m_NetClient->Send(cmd);
}

void SimpleSocketManager::SendProtocol(int protocol, const NetCmdBase& cmd, ProtocolFunc func)
{
    if (!IsConnected())
        return func(nullptr);
    // Replies are matched by their whole type number alone, oldest request first: of two requests
    // for protocol 7, the first pack of type 7 answers the first. `cmd` is sent as it is, without
    // the number.
    if (func)
        m_ProtocolFunc[static_cast<std::uint32_t>(protocol)].push_back(std::move(func));
    m_NetClient->Send(cmd);
}

void SimpleSocketManager::SendCommand(int mainID, int subID)
{
    if (!IsConnected())
        return;
    NetCmdBase cmd;
    cmd.SetCmd(mainID, subID);
    m_NetClient->SendByType(cmd, TypeOf<NetCmdBase>());
}

void SimpleSocketManager::SendData(int mainID, int subID, std::span<const std::uint8_t> data)
{
    if (data.empty() || !IsConnected())
        return;
    NetCmdBase cmd;
    cmd.SetCmd(mainID, subID);
    // Main 2 and sub 5 make 131077 before the flag. A sub id above 65535 would spill into the main
    // id.
    const std::uint32_t type =
        (static_cast<std::uint32_t>(subID) + static_cast<std::uint32_t>(mainID) * 65536u) | mc_DataFlag;
    m_NetClient->Send(
        SendCmdPack{.type = static_cast<int>(type), .hash = 0, .data = NetCmdUtils::CmdToByte(cmd, data)});
}

void SimpleSocketManager::SendByType(int mainID, int subID, NetCmdBase cmd, const Type& type)
{
    if (!IsConnected())
        return;
    cmd.SetCmd(mainID, subID);
    m_NetClient->SendByType(cmd, type);
}

// Packs already queued outlast their connection, so they are still dispatched after a `Disconnect`
// unless this is called.
void SimpleSocketManager::ClearPacks()
{
    const std::lock_guard guard(m_PacksLock);
    m_Packs.clear();
}

void SimpleSocketManager::ClearSends()
{
    if (m_NetClient)
        m_NetClient->ClearSends();
}

void SimpleSocketManager::RegisterHandler(const std::shared_ptr<INetCmdHandler>& handler)
{
    if (!handler)
        return;
    if (std::ranges::find(m_Handlers, handler) != m_Handlers.end())
        return LogManager::FormatError("Duplicate register net cmd handler: {0}",
                                       static_cast<const void*>(handler.get()));
    m_Handlers.push_back(handler);
}

void SimpleSocketManager::UnregisterHandler(const std::shared_ptr<INetCmdHandler>& handler)
{
    const auto found = std::ranges::find(m_Handlers, handler);
    if (found == m_Handlers.end())
        return LogManager::FormatError("Remove unregistered net cmd handler: {0}",
                                       static_cast<const void*>(handler.get()));
    m_Handlers.erase(found);
}

bool SimpleSocketManager::AddListener(const void* target, Action<const void*, const NetCmdPack&> callBack,
                                      std::uint16_t mainID, std::uint16_t subID)
{
    if (!target || !callBack)
        return false;
    const bool repeated = std::ranges::any_of(m_Listeners, [&](const NetCmdListener& listener) {
        return listener.target == target && listener.mainID == mainID && listener.subID == subID;
    });
    if (repeated)
    {
        LogManager::Error("Repeat add the net cmd listener: " + std::to_string(mainID) + " <-> " +
                          std::to_string(subID));
        return false;
    }
    // The target is not owned and is handed back to the callback, so its listeners have to be
    // removed before it goes.
    m_Listeners.push_back({mainID, subID, mc_ListenerEvent, target, std::move(callBack)});
    return true;
}

bool SimpleSocketManager::RemoveListener(const void* target, std::uint16_t mainID, std::uint16_t subID)
{
    for (auto listener = m_Listeners.rbegin(); listener != m_Listeners.rend(); ++listener)
    {
        if (listener->target == target && listener->mainID == mainID && listener->subID == subID)
        {
            // The base of a reverse iterator lies one past its element, so it is stepped on first:
            // for the element at index 2, `listener.base()` is at 3 and the next one's base at 2.
            m_Listeners.erase(std::next(listener).base());
            return true;
        }
    }
    return false;
}

bool SimpleSocketManager::RemoveListenerByTarget(const void* target)
{
    return std::erase_if(m_Listeners,
                         [&](const NetCmdListener& listener) { return listener.target == target; }) > 0;
}

void SimpleSocketManager::StateChanged(NetState state, int errorCode)
{
    onStateChanged(state, errorCode);
}

bool SimpleSocketManager::Handle(std::span<const std::uint8_t> data, std::uint32_t offset,
                                 std::uint32_t length)
{
    // Compared by subtraction, as the 32-bit sum could wrap: offset 8 and length 4294967295 would
    // add up to 7.
    if (offset > data.size() || length > data.size() - offset)
        return false;
    return Queue(NetCmdUtils::ByteToPack(data.first(offset + length), static_cast<int>(offset)));
}

bool SimpleSocketManager::Handle(int version, int checkCode, std::span<const std::uint8_t> body)
{
    return Queue(NetCmdUtils::ByteToPack(version, checkCode, body));
}

bool SimpleSocketManager::Queue(NetCmdPack pack)
{
    if (!pack.isFull)
        return false;
    // Stamped as the pack is queued, so the span that `Dispatch` reckons from it is the time spent
    // waiting here.
    pack.localTime = NowMilliseconds();
    const std::lock_guard guard(m_PacksLock);
    m_Packs.push_back(std::move(pack));
    return true;
}

void SimpleSocketManager::OnUpdate()
{
    if (m_NetClient)
        m_NetClient->Tick();
    for (;;)
    {
        NetCmdPack pack;
        {
            const std::lock_guard guard(m_PacksLock);
            if (m_Packs.empty())
                return;
            pack = std::move(m_Packs.front());
            m_Packs.pop_front();
        }
        // Runs without the lock, so a callback may call `ClearPacks` and the receive thread can go
        // on queueing.
        Dispatch(pack);
    }
}

void SimpleSocketManager::Dispatch(NetCmdPack& pack)
{
    if (pack.data.empty())
        return;
    const auto type = static_cast<std::uint32_t>(pack.type);
    if (const auto waiting = m_ProtocolFunc.find(type);
        waiting != m_ProtocolFunc.end() && !waiting->second.empty())
    {
        // Taken off the queue before it runs, so that it can request the same protocol again. The
        // pack still goes on to the steps below.
        const ProtocolFunc func = std::move(waiting->second.front());
        waiting->second.pop_front();
        func(&pack);
    }
    // The unsigned difference stays right when the 32-bit milliseconds wrap, after about 49.7
    // days: queued at 4294967290 and dispatched at 10 gives 16.
    pack.span = std::min(NowMilliseconds() - pack.localTime, mc_MaxSpan);

    const std::uint32_t command = type & mc_CommandBits;
    // The same command, main 0 and sub 1, goes back as the answer, and neither listeners nor
    // handlers hear of it.
    if (command == mc_Heartbeat)
        return SendCommand(0, 1);

    const auto mainID = static_cast<std::uint16_t>(command >> 16);
    const auto subID = static_cast<std::uint16_t>(command);
    // A copy, since a callback may add or remove listeners; one removed by an earlier callback
    // still gets this pack.
    const std::vector<NetCmdListener> listeners = m_Listeners;
    for (const NetCmdListener& listener : listeners)
    {
        if (listener.mainID == mainID && listener.subID == subID)
            listener.callBack(listener.target, pack);
    }
    const auto handlers = m_Handlers;
    // The handler registered last goes first, and one that takes the pack does not keep it from
    // the others.
    for (auto handler = handlers.rbegin(); handler != handlers.rend(); ++handler)
    {
        if ((*handler)->CanHandle())
            (*handler)->Handle(pack);
    }
}

void SimpleSocketManager::OnDestroy()
{
    // Joins the client's threads, which call into this manager, before the manager goes.
    Disconnect();
    SingletonBehaviour::OnDestroy();
}

} // namespace Orvane
