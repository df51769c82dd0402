#pragma once

#include "engine/base/OrderedMap.h"
#include "engine/scene/SceneObject.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/net/NetArguments.h"
#include "kernel/net/NetBytesBaseReceiver.h"
#include "kernel/net/NetReceiverSet.h"

#include <deque>
#include <mutex>

namespace Orvane
{

/// Queues the simple frames that `SimpleSocketSender` receives, from any thread, and offers them once a
/// frame on the main thread to the receivers in the order they were added, until one takes them. A handler
/// may pause the manager, add, remove or clear while it runs.
class SimpleReceiveManager final : public Engine::Component
{
public:
    static Engine::Ref<SimpleReceiveManager> Instance() { return ms_Instance; }

    /// One whole simple frame. Any thread. Heartbeats are dropped.
    static void AddNetBytes(const NetBytes& netBytes);

    template <std::derived_from<INetBytesReceiver> T>
    static void AddReceiver()
    {
        if (HasInstance())
            ms_Instance->m_Receivers.Add<T>("SimpleReceiveManager");
    }

    template <std::derived_from<INetBytesReceiver> T>
    static void RemoveReceiver()
    {
        if (HasInstance())
            ms_Instance->m_Receivers.Remove<T>("SimpleReceiveManager");
    }

    static void PauseOn();
    static void PauseOff();

    void Initialize() {}
    void ClearNetMessage();

    /// Empties the queue and forgets the receivers without their `Exit`.
    void Exit();

private:
    static bool HasInstance();
    void OnCreate() override { ms_Instance = Engine::Ref<SimpleReceiveManager>(this); }
    void OnUpdate() override;
    void OnDestroy() override { Exit(); }

    static inline Engine::Ref<SimpleReceiveManager> ms_Instance;

    bool m_Pause = false;
    std::recursive_mutex m_Locker;
    std::deque<NetBytes> m_NetBytes;
    NetReceiverSet<INetBytesReceiver> m_Receivers;

    ORVANE_TYPE(SimpleReceiveManager, Engine::Component)
};

} // namespace Orvane
