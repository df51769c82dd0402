#pragma once

#include "engine/base/Action.h"
#include "kernel/core/runtime/SingletonBehaviour.h"
#include "kernel/net/NetCmd.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>

namespace Orvane
{

/// The state of a command client.
enum class NetState
{
    Disconnect = 0,
    Connected = 1,
    Error = 2,
};
ORVANE_ENUM(NetState, Disconnect, Connected, Error)

/// The network client of the command protocol.
class INetClient
{
public:
    virtual ~INetClient() = default;

    virtual bool IsConnected() const = 0;
    virtual bool Connect(const std::string& ip, int port, bool thread, Engine::Action<> connectSucceed,
                         Engine::Action<> connectFailure) = 0;
    virtual void Disconnect() = 0;
    virtual void Send(const SendCmdPack& pack) = 0;
    virtual void Send(const NetCmdBase& cmd) = 0;
    /// A typed command, which names `type`.
    virtual void SendByType(const NetCmdBase& cmd, const Engine::Type& type) = 0;
    virtual void Tick() = 0;
    virtual void ClearSends() = 0;
};

/// Handles received command packs that it can take.
class INetCmdHandler
{
public:
    virtual ~INetCmdHandler() = default;

    virtual bool CanHandle() = 0;
    virtual bool Handle(const NetCmdPack& pack) = 0;
    virtual void StateChanged(NetState state) = 0;
};

/// A listener of one command pair. Its target names its owner.
struct NetCmdListener
{
    std::uint16_t mainID = 0;
    std::uint16_t subID = 0;
    int eventID = 0;
    const void* target = nullptr;
    Engine::Action<const void*, const NetCmdPack&> callBack;
};

/// Sends commands through its client and dispatches the packs that the client hands back, once a frame on
/// the main thread: to the oldest reply callback waiting for the command, to the listeners of its pair in
/// the order they were added, and to the handlers from the last registered to the first. A heartbeat (main
/// 0, sub 1) is answered at once and goes no further.
class SimpleSocketManager final : public SingletonBehaviour<SimpleSocketManager>
{
public:
    using ProtocolFunc = Engine::Action<const NetCmdPack*>;

    static constexpr std::uint32_t mc_DataFlag = NetCmdPack::mc_DataFlag;
    static constexpr std::uint32_t mc_MaxSpan = 1000;

    Engine::Action<NetState, int> onStateChanged;

    /// Replaces the client with a new one and answers its `Connect`, which connects on a thread of its own;
    /// `connectSucceed` or `connectFailure` runs on the main thread in a later frame.
    bool Connect(const std::string& ip, int port, Engine::Action<> connectSucceed = {},
                 Engine::Action<> connectFailure = {});
    void Disconnect();
    bool IsConnected() const { return m_NetClient && m_NetClient->IsConnected(); }
    bool IsValid() const { return !m_Closed && IsConnected(); }

    void Send(std::span<const std::uint8_t> data);
    void Send(const NetCmdBase& cmd);

    /// `func` waits for the reply to `protocol`; when nothing can be sent it is answered at once with null.
    void SendProtocol(int protocol, const NetCmdBase& cmd, ProtocolFunc func);
    void SendCommand(int mainID, int subID);
    void SendData(int mainID, int subID, std::span<const std::uint8_t> data);
    void SendByType(int mainID, int subID, NetCmdBase cmd, const Engine::Type& type);

    void ClearPacks();
    void ClearSends();

    void RegisterHandler(const std::shared_ptr<INetCmdHandler>& handler);
    void UnregisterHandler(const std::shared_ptr<INetCmdHandler>& handler);

    bool AddListener(const void* target, Engine::Action<const void*, const NetCmdPack&> callBack,
                     std::uint16_t mainID, std::uint16_t subID);
    bool RemoveListener(const void* target, std::uint16_t mainID, std::uint16_t subID);
    bool RemoveListenerByTarget(const void* target);

    /// For the client, from the thread it chooses.
    void StateChanged(NetState state, int errorCode);
    bool Handle(std::span<const std::uint8_t> data, std::uint32_t offset, std::uint32_t length);
    bool Handle(int version, int checkCode, std::span<const std::uint8_t> body);

private:
    static constexpr int mc_ListenerEvent = 4;

    bool Queue(NetCmdPack pack);
    void Dispatch(NetCmdPack& pack);

    void OnUpdate() override;
    void OnDestroy() override;

    bool m_Closed = false;
    std::unique_ptr<INetClient> m_NetClient;
    std::vector<std::shared_ptr<INetCmdHandler>> m_Handlers;
    std::vector<NetCmdListener> m_Listeners;
    std::recursive_mutex m_PacksLock;
    std::deque<NetCmdPack> m_Packs;
    std::map<std::uint32_t, std::deque<ProtocolFunc>> m_ProtocolFunc;

    ORVANE_TYPE(SimpleSocketManager, SingletonBehaviour<SimpleSocketManager>)
};

} // namespace Orvane
