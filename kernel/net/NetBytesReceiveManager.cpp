/*
 * Carries frames from connector threads to handlers on the main thread. AddNetBytes finds the
 * connector's queue through the shared slot and appends to it; OnUpdate drains the queues within a
 * time budget, and HandleResponse offers a frame to the receivers until one takes it. The map of
 * queues has one lock and each queue has its own, and neither is held while a handler runs.
 * OnCreate must publish the queues before frames can be added, and OnDestroy withdraws them before
 * it empties them.
 */
#include "kernel/net/NetBytesReceiveManager.h"

#include "engine/base/Clock.h"
#include "engine/base/Immortal.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/log/RepeatedError.h"
#include "kernel/net/NetDataWrapper.h"

#include <algorithm>
#include <atomic>
#include <boost/core/demangle.hpp>
#include <limits>

namespace Orvane
{

using namespace Engine;

struct NetBytesReceiveManager::Queues
{
    // The map lock covers the lookup alone; the shared pointer lets the caller use the queue after
    // the lock is released, even if Exit erases the entry.
    std::shared_ptr<Receiver> Get(int uniqueID)
    {
        const std::scoped_lock guard(lock);
        std::shared_ptr<Receiver>& receiver = handles[uniqueID];
        if (!receiver)
            receiver = std::make_shared<Receiver>();
        return receiver;
    }

    // Unlike Get, makes no queue for an unknown id, so clearing a connector that has received
    // nothing leaves no entry behind.
    std::shared_ptr<Receiver> Find(int uniqueID)
    {
        const std::scoped_lock guard(lock);
        const auto* found = handles.TryGet(uniqueID);
        return found ? *found : nullptr;
    }

    // The copy lets a drain walk the queues while a handler or a connector thread adds a new one,
    // without holding the map lock.
    std::vector<std::shared_ptr<Receiver>> All()
    {
        const std::scoped_lock guard(lock);
        std::vector<std::shared_ptr<Receiver>> all;
        all.reserve(handles.size());
        for (const auto& [uniqueID, receiver] : handles)
            all.push_back(receiver);
        return all;
    }

    std::mutex lock;
    OrderedMap<int, std::shared_ptr<Receiver>> handles;
};

namespace
{

constexpr double mc_DefaultDrainBudget = 0.004;

struct Slot
{
    Ref<NetBytesReceiveManager> instance;
    // Atomic because connector threads load it while the main thread creates or destroys the
    // component; a loaded pointer keeps the queues alive for its holder.
    std::atomic<std::shared_ptr<NetBytesReceiveManager::Queues>> queues;
    double drainBudget = mc_DefaultDrainBudget;
    /// A peer that sends frames of unknown ids sends many of them, and so does one that sends frames that a
    /// handler cannot take.
    RepeatedError unknownFrames;
    RepeatedError failedFrames;
};

Slot& Current()
{
    return Immortal<Slot>();
}

void LogNoInstance()
{
    LogManager::Error("NetBytesReceiveManager instance is null!");
}

std::uint16_t NetIDOf(std::span<const std::uint8_t> netBytes)
{
    std::uint16_t netID = 0;
    NetDataWrapper::DecodeNetID(netBytes, netID, false);
    return netID;
}

} // namespace

// The frame must not be null, which AddNetBytes checks. Its id and length are read before the
// move, since the log line needs them afterwards.
void NetBytesReceiveManager::Receiver::Add(NetBytes netBytes)
{
    if (netBytes->size() <= 5)
        return;
    const std::uint16_t netID = NetIDOf(*netBytes);
    if (netID == NetDataWrapper::mc_HeartbeatID)
        return;
    const std::size_t length = netBytes->size();
    {
        const std::scoped_lock guard(m_Locker);
        m_NetBytes.push_back(std::move(netBytes));
    }
    LogManager::FormatDebug("Net <<= Bytes( {0} <=> {1} )", netID, length);
}

void NetBytesReceiveManager::Receiver::Tick()
{
    // No time is later than infinity, so this drain ends only when the queue is empty, a handler
    // throws or the manager is paused at the start.
    Tick(std::numeric_limits<double>::infinity());
}

void NetBytesReceiveManager::Receiver::Tick(double deadline)
{
    // Asked again for each queue, since a handler of an earlier queue may have paused or destroyed
    // the manager.
    if (IsPause())
        return;
    // Each frame is taken out under the lock and handled outside it, so that a handler may queue, clear or
    // wait for a connector thread that queues, and that thread is never kept waiting by a handler.
    for (;;)
    {
        NetBytes frame;
        {
            const std::scoped_lock guard(m_Locker);
            if (m_HeldNext == m_Held.size())
            {
                if (m_NetBytes.empty())
                    return;
                // The handled slots must go before the swap, or their moved-out, null frames would
                // land back in `m_NetBytes`. With 3 of 3 held frames handled and 2 queued, the
                // swap leaves 2 held, none queued and the next index at 0.
                m_Held.clear();
                m_Held.swap(m_NetBytes);
                m_HeldNext = 0;
            }
            frame = std::move(m_Held[m_HeldNext]);
            // Advanced before the handler runs, so a frame whose handler throws is not handled
            // again.
            ++m_HeldNext;
        }
        try
        {
            if (!HandleResponse(frame))
                Current().unknownFrames.Write(
                    fmt::format("NetUnknown <<= Bytes( {0} <=> {1} )", NetIDOf(*frame), frame->size()));
        }
        catch (...)
        {
            // NetBytesBaseReceiver catches what its handlers throw, so this serves receivers that
            // implement TryResponse another way.
            LogManager::Except(std::current_exception());
            return;
        }
        // What is left past the budget waits, in order, for the next drain.
        if (Clock::Seconds() > deadline)
            return;
    }
}

void NetBytesReceiveManager::Receiver::Clear()
{
    const std::scoped_lock guard(m_Locker);
    m_NetBytes.clear();
    m_Held.clear();
    m_HeldNext = 0;
}

std::size_t NetBytesReceiveManager::Receiver::Count() const
{
    const std::scoped_lock guard(m_Locker);
    // With 2 frames queued and 3 of 5 held ones already taken, the count is 2 + (5 - 3) = 4.
    return m_NetBytes.size() + (m_Held.size() - m_HeldNext);
}

Ref<NetBytesReceiveManager> NetBytesReceiveManager::Instance()
{
    return Current().instance;
}

void NetBytesReceiveManager::AddNetBytes(int uniqueID, NetBytes netBytes)
{
    if (!netBytes || netBytes->empty())
        return LogManager::Error("NetBytesReceiveManager add net null bytes!");
    // Connector threads go through the slot's queues and never touch the component, which belongs
    // to the main thread.
    const std::shared_ptr<Queues> queues = Current().queues.load();
    if (!queues)
        return LogNoInstance();
    queues->Get(uniqueID)->Add(std::move(netBytes));
}

bool NetBytesReceiveManager::HandleResponse(const NetBytes& netBytes)
{
    const Ref<NetBytesReceiveManager> manager = Instance();
    if (!netBytes || netBytes->empty() || !manager)
        return false;
    // A handler may destroy the manager or rebuild the list, so the manager is tested again on
    // each pass, the list is read by index, and the copied pointer keeps the receiver alive during
    // its call.
    for (std::size_t i = 0; manager && i < manager->m_ReceiverList.size(); ++i)
    {
        const std::shared_ptr<INetBytesReceiver> receiver = manager->m_ReceiverList[i];
        if (receiver->TryResponse(netBytes))
            return true;
    }
    return false;
}

std::vector<std::uint16_t> NetBytesReceiveManager::NetIDs()
{
    std::vector<std::uint16_t> ids;
    const Ref<NetBytesReceiveManager> manager = Instance();
    if (!manager)
        return ids;
    for (const std::shared_ptr<INetBytesReceiver>& receiver : manager->m_ReceiverList)
    {
        // Only receivers built on NetBytesBaseReceiver can list their ids; others add nothing
        // here.
        if (const auto* const routed = dynamic_cast<const NetBytesBaseReceiver*>(receiver.get()))
        {
            for (const std::uint16_t netID : routed->NetIDs())
                ids.push_back(netID);
        }
    }
    // `unique` drops only neighbouring repeats, so the sort must come first: 7, 3, 7 becomes 3, 7,
    // 7 and then 3, 7.
    std::ranges::sort(ids);
    const auto [first, last] = std::ranges::unique(ids);
    ids.erase(first, last);
    return ids;
}

void NetBytesReceiveManager::AddReceiver(const std::type_index& type,
                                         std::shared_ptr<INetBytesReceiver> (*create)())
{
    const Ref<NetBytesReceiveManager> manager = Instance();
    if (!manager)
        return LogNoInstance();
    if (manager->m_Receivers.contains(type))
        return LogManager::FormatError("NetBytesReceiveManager add receiver( {0} ) allready existed!",
                                       boost::core::demangle(type.name()));
    const std::shared_ptr<INetBytesReceiver> receiver = create();
    manager->m_Receivers.try_emplace(type, receiver);
    manager->SyncReceivers();
    receiver->Initialize();
}

void NetBytesReceiveManager::RemoveReceiver(const std::type_index& type)
{
    const Ref<NetBytesReceiveManager> manager = Instance();
    if (!manager)
        return LogNoInstance();
    const auto* found = manager->m_Receivers.TryGet(type);
    if (!found)
        return LogManager::FormatError("NetBytesReceiveManager remove receiver( {0} ) not existed!",
                                       boost::core::demangle(type.name()));
    // `found` points into the map, so the receiver is copied out before the erase and lives until
    // this method returns.
    const std::shared_ptr<INetBytesReceiver> receiver = *found;
    receiver->Exit();
    manager->m_Receivers.erase(type);
    manager->SyncReceivers();
}

bool NetBytesReceiveManager::IsPause()
{
    // No manager counts as paused, so a queue that outlives its component handles nothing.
    const Ref<NetBytesReceiveManager> manager = Instance();
    return !manager || manager->m_Pause;
}

void NetBytesReceiveManager::PauseOn()
{
    const Ref<NetBytesReceiveManager> manager = Instance();
    if (!manager)
        return LogNoInstance();
    manager->m_Pause = true;
    LogManager::Info("NetBytesReceiveManager pause on");
}

void NetBytesReceiveManager::PauseOff()
{
    const Ref<NetBytesReceiveManager> manager = Instance();
    if (!manager)
        return LogNoInstance();
    manager->m_Pause = false;
    LogManager::Info("NetBytesReceiveManager pause off");
}

void NetBytesReceiveManager::ClearNetMessage(int uniqueID)
{
    const Ref<NetBytesReceiveManager> manager = Instance();
    if (!manager)
        return;
    if (const std::shared_ptr<Receiver> receiver = manager->m_Queues->Find(uniqueID))
        receiver->Clear();
}

void NetBytesReceiveManager::Exit()
{
    // The queues are emptied as well as erased, because others may still hold pointers to them.
    // Clear takes the map lock itself, so it must run before the guard below.
    Clear();
    m_ReceiverList.clear();
    m_Receivers.clear();
    const std::scoped_lock guard(m_Queues->lock);
    m_Queues->handles.clear();
}

void NetBytesReceiveManager::Clear()
{
    for (const std::shared_ptr<Receiver>& receiver : m_Queues->All())
        receiver->Clear();
}

std::shared_ptr<NetBytesReceiveManager::Receiver> NetBytesReceiveManager::GetReceiver(int uniqueID)
{
    return m_Queues->Get(uniqueID);
}

void NetBytesReceiveManager::HandleNetBytes()
{
    if (m_Pause)
        return;
    // One deadline serves the whole drain: begun at 10.000 with the default budget it is 10.004,
    // and if the first queue runs until 10.010, the second still handles one frame and stops.
    const double deadline = Clock::Seconds() + DrainBudget();
    // Every queue moves by at least one frame, so that one connector's flood cannot hold the others up.
    for (const std::shared_ptr<Receiver>& receiver : m_Queues->All())
        receiver->Tick(deadline);
    Current().unknownFrames.Flush();
    Current().failedFrames.Flush();
}

void NetBytesReceiveManager::WriteFailure(std::string_view message)
{
    Current().failedFrames.Write(message);
}

double NetBytesReceiveManager::DrainBudget()
{
    return Current().drainBudget;
}

void NetBytesReceiveManager::SetDrainBudget(double seconds)
{
    // Zero, a negative number and NaN all fail the comparison and restore the default of 0.004.
    Current().drainBudget = seconds > 0.0 ? seconds : mc_DefaultDrainBudget;
}

void NetBytesReceiveManager::SyncReceivers()
{
    // Must follow each change of `m_Receivers`, since HandleResponse and NetIDs read only this
    // list.
    m_ReceiverList.clear();
    for (const auto& [type, receiver] : m_Receivers)
        m_ReceiverList.push_back(receiver);
}

void NetBytesReceiveManager::OnCreate()
{
    m_Queues = std::make_shared<Queues>();
    Slot& slot = Current();
    slot.instance = this;
    slot.queues.store(m_Queues);
}

void NetBytesReceiveManager::OnUpdate()
{
    HandleNetBytes();
}

void NetBytesReceiveManager::OnDestroy()
{
    Slot& slot = Current();
    // A newer component may have taken the slot over in OnCreate; the old one then leaves it alone
    // and empties only its own queues.
    if (slot.instance.Get() == this)
    {
        // Withdrawn before Exit, so that later calls of AddNetBytes find no queues and log an
        // error instead of filling ones being emptied.
        slot.queues.store(nullptr);
        slot.instance = nullptr;
        // The repeats counted were of this manager's frames; the next manager starts a run of its own.
        slot.unknownFrames = RepeatedError();
        slot.failedFrames = RepeatedError();
    }
    Exit();
}

} // namespace Orvane
