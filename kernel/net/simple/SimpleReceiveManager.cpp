/*
 * Collects frames from other threads and works them off in the main thread's update. `AddNetBytes`
 * drops unusable frames and heartbeats and appends the rest to the queue of the one instance;
 * `OnUpdate` offers the queued frames to the receivers and then erases those it took up. A single
 * lock guards the queue through both.
 */
#include "kernel/net/simple/SimpleReceiveManager.h"

#include "kernel/net/NetDataWrapper.h"

namespace Orvane
{
namespace
{

constexpr std::size_t mc_SimpleHeadSize = 8;

int SimpleID(const NetBytes& netBytes)
{
    std::int32_t netID = -1;
    return NetDataWrapper::SimpleDecodeNetID(*netBytes, netID) ? netID : -1;
}

} // namespace

bool SimpleReceiveManager::HasInstance()
{
    if (ms_Instance)
        return true;
    LogManager::Error("SimpleReceiveManager instance is null!");
    return false;
}

void SimpleReceiveManager::AddNetBytes(const NetBytes& netBytes)
{
    if (!netBytes || netBytes->empty())
        return LogManager::Error("SimpleReceiveManager add net null bytes!");
    if (netBytes->size() < mc_SimpleHeadSize)
        return LogManager::Error("NetInvalidData <<= BytesLength( " + std::to_string(netBytes->size()) +
                                 " )");
    if (!HasInstance())
        return;
    const int netID = SimpleID(netBytes);
    if (netID == NetDataWrapper::mc_HeartbeatID)
        return;
    {
        const std::lock_guard guard(ms_Instance->m_Locker);
        ms_Instance->m_NetBytes.push_back(netBytes);
    }
    LogManager::Debug("Net <<= Bytes( " + std::to_string(netID) + " <=> " + std::to_string(netBytes->size()) +
                      " )");
}

void SimpleReceiveManager::PauseOn()
{
    if (!HasInstance())
        return;
    ms_Instance->m_Pause = true;
    LogManager::Info("SimpleReceiveManager pause on");
}

void SimpleReceiveManager::PauseOff()
{
    if (!HasInstance())
        return;
    ms_Instance->m_Pause = false;
    LogManager::Info("SimpleReceiveManager pause off");
}

void SimpleReceiveManager::ClearNetMessage()
{
    const std::lock_guard guard(m_Locker);
    m_NetBytes.clear();
}

void SimpleReceiveManager::Exit()
{
    ClearNetMessage();
    m_Receivers.Clear();
}

void SimpleReceiveManager::OnUpdate()
{
    if (m_Pause)
        return;
    // Held while the receivers run. The lock is recursive, so a handler on this thread may clear
    // or add frames, while other threads wait in `AddNetBytes` until the pass ends.
    const std::lock_guard guard(m_Locker);
    std::size_t taken = 0;
    try
    {
        // A handler that pauses the manager stops the loop after its own frame; the rest stay
        // queued.
        while (taken < m_NetBytes.size() && !m_Pause)
        {
            // The frame and the receivers stay alive while they run.
            const NetBytes netBytes = m_NetBytes[taken++];
            const auto receivers = m_Receivers.List();
            const bool taker = std::ranges::any_of(
                receivers, [&](const auto& receiver) { return receiver->TryResponse(netBytes); });
            if (!taker)
            {
                LogManager::Error("NetUnknown <<= Bytes( " + std::to_string(SimpleID(netBytes)) + " <=> " +
                                  std::to_string(netBytes->size()) + " )");
            }
        }
    }
    catch (const std::exception& error)
    {
        // The count went up before the frame ran, so a frame whose receiver throws is not offered
        // again. With five queued and the second throwing, two are erased and three wait for the
        // next update.
        LogManager::Except(error);
    }
    // A handler may have cleared the queue: after a clear in the third frame `taken` is 3 but the
    // size is 0, so nothing is erased.
    m_NetBytes.erase(m_NetBytes.begin(),
                     m_NetBytes.begin() + static_cast<std::ptrdiff_t>(std::min(taken, m_NetBytes.size())));
}

} // namespace Orvane
