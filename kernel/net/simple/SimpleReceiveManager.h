#pragma once

#include "engine/base/OrderedMap.h"
#include "engine/scene/SceneObject.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/net/NetArguments.h"
#include "kernel/net/NetBytesBaseReceiver.h"

#include <deque>
#include <mutex>
#include <typeindex>

namespace Orvane
{

/// Queues the simple frames that `SimpleSocketSender` receives, from any thread, and offers them once a
/// frame on the main thread to the receivers in the order they were added, until one takes them. A handler
/// may pause the manager, add, remove or clear while it runs.
class SimpleReceiveManager final : public Component
{
public:
    static Ref<SimpleReceiveManager> Instance() { return ms_Instance; }

    /// One whole simple frame. Any thread. Heartbeats are dropped.
    static void AddNetBytes(const NetBytes& netBytes);

    template <std::derived_from<INetBytesReceiver> T>
    static void AddReceiver()
    {
        if (!HasInstance())
            return;
        const std::type_index type(typeid(T));
        if (ms_Instance->m_Receivers.contains(type))
            return LogManager::FormatError("SimpleReceiveManager add receiver( {0} ) allready existed!",
                                           type.name());
        const auto receiver = std::make_shared<T>();
        ms_Instance->m_Receivers.insert_or_assign(type, receiver);
        ms_Instance->RebuildList();
        receiver->Initialize();
    }

    template <std::derived_from<INetBytesReceiver> T>
    static void RemoveReceiver()
    {
        if (!HasInstance())
            return;
        const std::type_index type(typeid(T));
        const auto found = ms_Instance->m_Receivers.find(type);
        if (found == ms_Instance->m_Receivers.end())
            return LogManager::FormatError("SimpleReceiveManager remove receiver( {0} ) not existed!",
                                           type.name());
        const std::shared_ptr<INetBytesReceiver> receiver = found->second;
        receiver->Exit();
        ms_Instance->m_Receivers.erase(type);
        ms_Instance->RebuildList();
    }

    static void PauseOn();
    static void PauseOff();

    void Initialize() {}
    void ClearNetMessage();

    /// Empties the queue and forgets the receivers without their `Exit`.
    void Exit();

private:
    static bool HasInstance();
    void RebuildList();
    void OnCreate() override { ms_Instance = Ref<SimpleReceiveManager>(this); }
    void OnUpdate() override;
    void OnDestroy() override { Exit(); }

    static inline Ref<SimpleReceiveManager> ms_Instance;

    bool m_Pause = false;
    std::recursive_mutex m_Locker;
    std::deque<NetBytes> m_NetBytes;
    OrderedMap<std::type_index, std::shared_ptr<INetBytesReceiver>> m_Receivers;
    std::vector<std::shared_ptr<INetBytesReceiver>> m_ReceiverList;

    ORVANE_TYPE(SimpleReceiveManager, Component)
};

} // namespace Orvane
