#pragma once

#include "engine/base/Enum.h"
#include "kernel/net/NetBytesBaseReceiver.h"

namespace Orvane
{

/// The client's estimate of the server clock, in seconds of single precision: the local real time since start
/// less an offset that each reply of the server sets. When the offset moves by more than 5 s,
/// "NetworkEvnet.SyncServerTime" is raised. Main thread only.
class SynchronizationTimeManager
{
public:
    static constexpr float mc_SyncEpsilon = 5.0f;
    static constexpr std::uint16_t mc_RequestID = 11570;
    static constexpr std::uint16_t mc_ReplyID = 11571;

    enum class TimeMode
    {
        DeltaTime = 0,
        RealTime = 1,
        CenterTime = 2,
    };

    /// Hears the server's replies.
    class TimeReceiver final : public NetBytesBaseReceiver
    {
    protected:
        void RegisterCallback() override;
    };

    static void Initialize();
    static void Exit();

    /// Sends the empty request; the reply is handled when it comes.
    static void RequestServerTime();

    static float GetServerTime();
    static void SyncServerTime(float serverTime);
    static float GetCenterTime();
    static void SyncCenterTime(float centerTime);

    /// Shortens an interval that the server stamped at `serverTime` by the time that has passed since. False
    /// when it has ended, or when the stamp lies ahead of the estimate, which leaves the interval as it is.
    static bool SyncBeginEndTime(float serverTime, float beginTime, float endTime, float& syncedBegin,
                                 float& syncedEnd);

    static float CalculateTime(TimeMode mode, float currentTime);

    /// The handler of a reply frame. Throws for one that is no reply.
    static bool HandleServerTime(const NetBytes& netBytes);

private:
    static float LocalTime();
};
ORVANE_ENUM(SynchronizationTimeManager::TimeMode, DeltaTime, RealTime, CenterTime)

} // namespace Orvane
