/*
 * Received messages wait in two queues, one of JSON messages and one of byte frames, each under
 * its own recursive lock, until `OnUpdate` drains them, JSON first. The static entry points refuse
 * empty input, look for the instance and append; JSON text is parsed on the calling thread, before
 * a lock is taken. A drained message goes from receiver to receiver until one returns true, and
 * one that nobody takes is logged as a warning and dropped. A pause stops the draining but not the
 * queueing.
 */
#include "kernel/net/json/NetDataReceiveManager.h"

#include "kernel/net/NetDataWrapper.h"

#include <nlohmann/json.hpp>

namespace Orvane
{
namespace
{

/// Offers queued messages to the receivers until the queue is empty or the manager pauses, then removes the
/// messages taken, and no more than the queue still holds. The queue's lock is held throughout.
template <class Queue, class Offer>
void Drain(std::recursive_mutex& lock, Queue& queue, const bool& pause, Offer offer)
{
    // The lock is recursive, so a handler may add or clear on this thread without a deadlock;
    // other threads that add wait until the drain ends.
    const std::lock_guard guard(lock);
    std::size_t taken = 0;
    try
    {
        while (taken < queue.size() && !pause)
        {
            // Counted before the offer, so a message whose offer throws is removed as well and
            // does not come back at the next update. The copy outlives a handler that clears the
            // queue.
            const auto message = queue[taken++];
            offer(message);
        }
    }
    catch (const std::exception& error)
    {
        LogManager::Except(error);
    }
    // If the handler of the second message clears the queue, `taken` is 2 and the size 0, so
    // nothing is erased; erasing 2 would run past the end.
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(std::min(taken, queue.size())));
}

} // namespace

bool NetDataReceiveManager::HasInstance()
{
    if (ms_Instance)
        return true;
    LogManager::Error("NetDataReceiveManager instance is null!");
    return false;
}

void NetDataReceiveManager::AddNetData(std::string_view netJson)
{
    if (netJson.empty())
        return LogManager::Error("NetDataReceiveManager add net null string!");
    if (!HasInstance())
        return;
    const Engine::Json parsed = Engine::ParseJson(netJson);
    if (!parsed.is_array())
        return ms_Instance->Enqueue(std::make_shared<const NetReceiveData>(parsed));
    // An empty array queues nothing. The lock is taken anew for each element, so messages of other
    // threads may come in between.
    for (const Engine::Json& element : parsed)
        ms_Instance->Enqueue(std::make_shared<const NetReceiveData>(element));
}

void NetDataReceiveManager::AddNetData(std::shared_ptr<const NetReceiveData> netData)
{
    if (!netData)
        return LogManager::Error("NetDataReceiveManager add net null data!");
    if (HasInstance())
        ms_Instance->Enqueue(std::move(netData));
}

void NetDataReceiveManager::Enqueue(std::shared_ptr<const NetReceiveData> netData)
{
    // Byte heartbeats are not filtered like this: `AddNetBytes` does not read the id, so they go
    // on to the receivers.
    if (netData->NetID() == NetDataWrapper::mc_HeartbeatID)
        return;
    const std::lock_guard guard(m_DatasLocker);
    m_NetDatas.push_back(std::move(netData));
}

void NetDataReceiveManager::AddNetBytes(const NetBytes& netBytes)
{
    if (!netBytes || netBytes->empty())
        return LogManager::Error("NetDataReceiveManager add net null bytes!");
    if (!HasInstance())
        return;
    const std::lock_guard guard(ms_Instance->m_BytesLocker);
    ms_Instance->m_NetBytes.push_back(netBytes);
}

void NetDataReceiveManager::PauseOn()
{
    if (!HasInstance())
        return;
    ms_Instance->m_Pause = true;
    LogManager::Info("NetDataReceiveManager pause on");
}

void NetDataReceiveManager::PauseOff()
{
    if (!HasInstance())
        return;
    ms_Instance->m_Pause = false;
    LogManager::Info("NetDataReceiveManager pause off");
}

void NetDataReceiveManager::Exit()
{
    ClearNetMessage();
    m_Receivers.Clear();
}

void NetDataReceiveManager::ClearNetMessage()
{
    {
        // This scope frees the first lock before the second is taken, so the function itself does
        // not hold both.
        const std::lock_guard guard(m_DatasLocker);
        m_NetDatas.clear();
    }
    const std::lock_guard guard(m_BytesLocker);
    m_NetBytes.clear();
}

void NetDataReceiveManager::OnUpdate()
{
    if (m_Pause)
        return;
    // If a JSON handler pauses the manager, `HandleNetBytes` is still called, but its loop ends
    // before the first frame.
    HandleNetDatas();
    HandleNetBytes();
}

void NetDataReceiveManager::HandleNetDatas()
{
    Drain(m_DatasLocker, m_NetDatas, m_Pause, [this](const std::shared_ptr<const NetReceiveData>& netData) {
        // The receivers stay alive while they run, even if one of them is removed.
        const auto receivers = m_Receivers.List();
        for (const auto& receiver : receivers)
        {
            // Leaves the lambda only: this message is taken, and `Drain` goes on to the next.
            if (receiver->TryResponse(*netData))
                return;
        }
        LogManager::Warning("NetUnknown( " + std::to_string(netData->NetID()) + " ) <<= " + netData->Json());
    });
}

void NetDataReceiveManager::HandleNetBytes()
{
    Drain(m_BytesLocker, m_NetBytes, m_Pause, [this](const NetBytes& netBytes) {
        const auto receivers = m_Receivers.List();
        for (const auto& receiver : receivers)
        {
            if (receiver->TryResponse(netBytes))
                return;
        }
        LogManager::Warning("NetUnknown <<= Bytes( " + std::to_string(netBytes->size()) + " )");
    });
}

} // namespace Orvane
