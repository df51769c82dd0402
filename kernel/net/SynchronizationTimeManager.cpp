/*
 * Estimates the server clock from the local one. A request goes out through the connectors, the
 * registered receiver passes the reply to the handler, and the handler turns its time into an
 * offset that later readings subtract. The centre time is a separate value, stored as given and
 * not advanced by the clock.
 */
#include "kernel/net/SynchronizationTimeManager.h"

#include "engine/base/Clock.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"
#include "kernel/net/NetBytesReceiveManager.h"
#include "kernel/net/NetworkConnectors.h"
#include "kernel/net/proto/KernelMsg.pb.h"

#include <cmath>

namespace Orvane
{

using namespace Engine;

namespace
{

// Local time less server time: a server time of 1000 s heard at local 10 s gives -990, and at
// local 12 s the estimate is 12 + 990 = 1002.
float g_ServerTimeOffset = 0.0f;
float g_CenterTime = 0.0f;

} // namespace

void SynchronizationTimeManager::TimeReceiver::RegisterCallback()
{
    AddByteCallback(mc_ReplyID, &SynchronizationTimeManager::HandleServerTime);
}

void SynchronizationTimeManager::Initialize()
{
    NetBytesReceiveManager::AddReceiver<TimeReceiver>();
}

void SynchronizationTimeManager::Exit()
{
    NetBytesReceiveManager::RemoveReceiver<TimeReceiver>();
}

void SynchronizationTimeManager::RequestServerTime()
{
    NetworkConnectors::Send(mc_RequestID, msg::SyncServerTime_C2S());
}

float SynchronizationTimeManager::LocalTime()
{
    return static_cast<float>(Clock::Seconds());
}

float SynchronizationTimeManager::GetServerTime()
{
    return LocalTime() - g_ServerTimeOffset;
}

void SynchronizationTimeManager::SyncServerTime(float serverTime)
{
    const float old = g_ServerTimeOffset;
    g_ServerTimeOffset = LocalTime() - serverTime;
    // The new offset is already stored, so a listener reads the corrected time. A move from -990
    // to -993 stays silent, one to -996 raises the event; the first reply is measured against an
    // offset of 0.
    if (std::abs(g_ServerTimeOffset - old) > mc_SyncEpsilon)
        EventDispatcher::TriggerEvent(Events::NetworkEvent::SyncServerTime);
}

float SynchronizationTimeManager::GetCenterTime()
{
    return g_CenterTime;
}

void SynchronizationTimeManager::SyncCenterTime(float centerTime)
{
    g_CenterTime = centerTime;
}

bool SynchronizationTimeManager::SyncBeginEndTime(float serverTime, float beginTime, float endTime,
                                                  float& syncedBegin, float& syncedEnd)
{
    const float now = GetServerTime();
    syncedBegin = beginTime;
    syncedEnd = endTime;
    // Written as a negation so that a NaN on either side also ends here, with the outputs already
    // holding the unshifted values.
    if (!(serverTime <= now))
        return false;
    // With a stamp of 100, an estimate of 103, a begin of 2 and an end of 10, the results are 5
    // and 7. An end of 3 or less gives false, though both outputs are still shifted.
    const float elapsed = now - serverTime;
    syncedBegin = beginTime + elapsed;
    syncedEnd = endTime - elapsed;
    return syncedEnd > 0.0f;
}

float SynchronizationTimeManager::CalculateTime(TimeMode mode, float currentTime)
{
    switch (mode)
    {
    case TimeMode::DeltaTime:
        return currentTime > 0.0f ? currentTime : 0.0f;
    case TimeMode::RealTime:
        return LocalTime();
    case TimeMode::CenterTime:
        // Time left until the centre time, not below zero: a centre time of 50 gives 20 for 30,
        // and 0 for 60.
        return g_CenterTime - currentTime > 0.0f ? g_CenterTime - currentTime : 0.0f;
    default:
        return 0.0f;
    }
}

bool SynchronizationTimeManager::HandleServerTime(const NetBytes& netBytes)
{
    std::uint16_t netID = 0;
    // A frame that does not decode has been logged, and goes on to the next receiver.
    const std::optional<msg::SyncServerTime_S2C> reply =
        NetDataWrapper::Decode<msg::SyncServerTime_S2C>(*netBytes, netID);
    if (!reply)
        return false;
    const std::uint64_t milliseconds = reply->time();
    const float serverTime = static_cast<float>(static_cast<double>(milliseconds)) * 0.001f;
    SyncServerTime(serverTime);
    LogManager::Info("ServerTime: " + std::to_string(milliseconds) + " f=" + fmt::format("{}", serverTime));
    return true;
}

} // namespace Orvane
