#pragma once

#include "engine/base/OrderedMap.h"
#include "engine/scene/Component.h"
#include "kernel/net/NetBytesBaseReceiver.h"

#include <mutex>
#include <typeindex>
#include <vector>

namespace Orvane
{

/// Hands the net frames that connectors cut on their threads over to the main thread. Frames queue per
/// connector; once a frame the main thread drains the queues in the order of their connectors' first frames
/// and offers each frame to the receivers, in the order of their adding, until one takes it.
///
/// A handler may add or remove receivers, queue frames, empty its queue or pause the manager: what it is
/// running on stays alive until it returns. While paused, frames queue and wait.
class NetBytesReceiveManager final : public Engine::Component
{
public:
    /// One connector's queue of frames. The main thread takes the frames out under its lock and runs the
    /// handlers outside it, in the order in which the frames were queued; frames queued meanwhile, by a
    /// handler or by another thread, are handled in the same drain. A handler that throws ends the drain, and
    /// the frames after its own wait for the next one.
    class Receiver
    {
    public:
        /// Drops frames of 5 bytes or less and heartbeat frames. Any thread.
        void Add(NetBytes netBytes);
        void Tick();
        /// Drains until `deadline`, in seconds of `Engine::Clock`, has passed; at least one frame is handled,
        /// and the rest wait for the next drain.
        void Tick(double deadline);
        void Clear();
        std::size_t Count() const;

    private:
        mutable std::mutex m_Locker;
        /// What the connectors queued since the main thread last took the queue over.
        std::vector<NetBytes> m_NetBytes;
        /// The queue that the main thread took over, handled up to `m_HeldNext`; it comes before
        /// `m_NetBytes`. A drain that ends early leaves the rest here, so a long queue is moved once, not
        /// once a drain.
        std::vector<NetBytes> m_Held;
        std::size_t m_HeldNext = 0;
    };

    /// The live component, or null.
    static Engine::Ref<NetBytesReceiveManager> Instance();

    /// Any thread: queues one whole frame that connector `uniqueID` received.
    static void AddNetBytes(int uniqueID, NetBytes netBytes);

    /// Offers one frame to the receivers; true when one took it.
    static bool HandleResponse(const NetBytes& netBytes);

    /// The ids of the frames that the receivers take, each once, in order: what a peer can hand the main
    /// thread, for a walk over every kind of message that arrives.
    static std::vector<std::uint16_t> NetIDs();

    /// A handler failed on a frame: the failures are one run of lines, at most one a second, which the drains
    /// end once a second has gone by without one. For the main thread.
    static void WriteFailure(std::string_view message);

    template <std::derived_from<INetBytesReceiver> T>
    static void AddReceiver()
    {
        AddReceiver(typeid(T), []() -> std::shared_ptr<INetBytesReceiver> { return std::make_shared<T>(); });
    }

    template <std::derived_from<INetBytesReceiver> T>
    static void RemoveReceiver()
    {
        RemoveReceiver(typeid(T));
    }

    static bool IsPause();
    static void PauseOn();
    static void PauseOff();

    /// Drops what connector `uniqueID` has queued.
    static void ClearNetMessage(int uniqueID);

    void Initialize() {}
    void Exit();
    void Clear();

    /// The queue of connector `uniqueID`, made on first use.
    std::shared_ptr<Receiver> GetReceiver(int uniqueID);

    /// One drain of every queue, which ends when it has taken the drain budget.
    void HandleNetBytes();

    /// The seconds that one drain may take; a backlog beyond it is handled in the next frames.
    static double DrainBudget();
    static void SetDrainBudget(double seconds);

    /// The queues of every connector, which connector threads reach without the component.
    struct Queues;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    static void AddReceiver(const std::type_index& type, std::shared_ptr<INetBytesReceiver> (*create)());
    static void RemoveReceiver(const std::type_index& type);
    void SyncReceivers();

    bool m_Pause = false;
    Engine::OrderedMap<std::type_index, std::shared_ptr<INetBytesReceiver>> m_Receivers;
    std::vector<std::shared_ptr<INetBytesReceiver>> m_ReceiverList;
    std::shared_ptr<Queues> m_Queues;

    ORVANE_TYPE(NetBytesReceiveManager, Engine::Component)
};

} // namespace Orvane
