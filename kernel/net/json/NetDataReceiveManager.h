#pragma once

#include "engine/scene/SceneObject.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/net/NetReceiverSet.h"
#include "kernel/net/json/NetDataReceivers.h"

#include <deque>
#include <mutex>

namespace Orvane
{

/// Queues received JSON text messages, and byte messages, from any thread, and offers them once a frame on
/// the main thread to the receivers in the order they were added, until one takes them. Messages with the
/// heartbeat id are dropped. A handler may pause the manager, add, remove or clear while it runs.
class NetDataReceiveManager final : public Engine::Component
{
public:
    static Engine::Ref<NetDataReceiveManager> Instance() { return ms_Instance; }

    /// A JSON object, or an array of them, each one message with an integer "ID". Any thread. Text that is
    /// not JSON, or an element without an id, throws `JsonError`; the elements before it stay queued.
    static void AddNetData(std::string_view netJson);
    static void AddNetData(std::shared_ptr<const NetReceiveData> netData);
    static void AddNetBytes(const NetBytes& netBytes);

    template <class T>
    static void AddReceiver()
    {
        if (HasInstance())
            ms_Instance->m_Receivers.Add<T>("NetDataReceiveManager");
    }

    template <class T>
    static void RemoveReceiver()
    {
        if (HasInstance())
            ms_Instance->m_Receivers.Remove<T>("NetDataReceiveManager");
    }

    static void PauseOn();
    static void PauseOff();

    void Initialize() {}

    /// Empties both queues and forgets the receivers without their `Exit`.
    void Exit();
    void ClearNetMessage();

private:
    static bool HasInstance();
    void Enqueue(std::shared_ptr<const NetReceiveData> netData);
    void HandleNetDatas();
    void HandleNetBytes();

    void OnCreate() override { ms_Instance = Engine::Ref<NetDataReceiveManager>(this); }
    void OnUpdate() override;
    void OnDestroy() override { Exit(); }

    static inline Engine::Ref<NetDataReceiveManager> ms_Instance;

    bool m_Pause = false;
    std::recursive_mutex m_DatasLocker;
    std::deque<std::shared_ptr<const NetReceiveData>> m_NetDatas;
    std::recursive_mutex m_BytesLocker;
    std::deque<NetBytes> m_NetBytes;
    NetReceiverSet<INetDataReceiver> m_Receivers;

    ORVANE_TYPE(NetDataReceiveManager, Engine::Component)
};

} // namespace Orvane
