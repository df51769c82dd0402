/*
 * Limits how many reports of each message kind get through, with one token bucket for each net id.
 * `RateOf` picks the rate, and `Take` first refills the bucket for the time that has passed, then
 * spends a token or refuses.
 */
#include "sample/server/ReportBudget.h"

#include "kernel/net/proto/KernelMsg.pb.h"

#include <algorithm>

namespace Orvane::Sample
{

std::optional<ReportBudget::Rate> ReportBudget::RateOf(std::uint16_t netID)
{
    // What a player does several times a second: fire, and what its bullets do.
    constexpr Rate combat{.perSecond = 20.0, .burst = 40.0};
    // What it does now and then.
    constexpr Rate seldom{.perSecond = 5.0, .burst = 10.0};
    switch (netID)
    {
    case msg::ID_SyncBulletUnit_C2S:
    case msg::ID_SyncBulletHit_C2S:
    case msg::ID_SyncHitHint_C2S:
    case msg::ID_SyncAdjustHealth_C2S:
    case msg::ID_SyncWeaponUnit_C2S:
    case msg::ID_SyncTrapState_C2S:
    case msg::ID_SyncBuildingBehavior_C2S:
        return combat;
    case msg::ID_SyncChangeWeapon_C2S:
    case msg::ID_OreIncrease_C2S:
    case msg::ID_UpgradeMinecart_C2S:
    case msg::ID_FactorySwitch_C2S:
    case msg::ID_OccupyFlag_C2S:
        return seldom;
    default:
        return std::nullopt;
    }
}

bool ReportBudget::Take(std::uint16_t netID, double now)
{
    const std::optional<Rate> rate = RateOf(netID);
    // A kind without a rate is let through uncounted.
    if (!rate)
        return true;
    Bucket& bucket = m_Buckets.try_emplace(netID, Bucket{.tokens = rate->burst, .last = now}).first->second;
    // At 20 a second, a bucket with 0.5 tokens holds 2.5 after 0.1 s, and 1.5 once the report is
    // taken. The burst caps it, and a `now` before `last` adds nothing.
    bucket.tokens = std::min(rate->burst, bucket.tokens + std::max(now - bucket.last, 0.0) * rate->perSecond);
    bucket.last = std::max(now, bucket.last);
    if (bucket.tokens < 1.0)
        return false;
    bucket.tokens -= 1.0;
    return true;
}

} // namespace Orvane::Sample
