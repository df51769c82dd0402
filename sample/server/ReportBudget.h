#pragma once

#include "engine/base/TokenBucket.h"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

namespace Orvane::Sample
{

/// How many reports of each kind a player may send in a second, by the rates that the feed's table of message
/// kinds gives them. A report that reaches the others costs a frame to every client, so none may come in
/// floods; each kind has room for a burst. A kind's reports count against the player as a whole, or against
/// each thing that they are about (a building's events, say, count for that building alone), so that what a
/// player may send grows with what it legitimately reports for.
///
/// The budget is the player's unit's, and it fills only while a client plays the unit: each kind starts with
/// its burst, fills at its rate, and stands still while no client plays the unit. A client that leaves and
/// comes back goes on with what it left, and one that comes with a new connection again and again gains
/// nothing by that: once the units that it comes by have spent their first bursts, it sends no more than the
/// clients that stay.
class ReportBudget
{
public:
    struct Rate
    {
        double perSecond = 0.0;
        double burst = 0.0;
    };

    /// A client plays the unit from `now` on; nothing happens if one does already.
    void Hold(double now)
    {
        if (m_ReleasedAt)
        {
            for (auto& [kind, bucket] : m_Buckets)
                bucket.Stand(now - *m_ReleasedAt);
            m_ReleasedAt.reset();
        }
    }

    /// The unit's client has left at `now`.
    void Release(double now) { m_ReleasedAt = now; }

    /// Whether a report of the net id about `subject` (0 for the player as a whole) at `now`, in seconds, is
    /// within `rate`; it is counted if so.
    bool Take(std::uint16_t netID, std::uint32_t subject, const Rate& rate, double now)
    {
        Hold(now);
        const auto key = std::pair{netID, subject};
        auto found = m_Buckets.find(key);
        if (found == m_Buckets.end())
            found = m_Buckets.emplace(key, Engine::TokenBucket(rate.perSecond, rate.burst, now)).first;
        return found->second.TryTake(now);
    }

private:
    std::map<std::pair<std::uint16_t, std::uint32_t>, Engine::TokenBucket> m_Buckets;
    /// When the unit's last client left, while no client plays it.
    std::optional<double> m_ReleasedAt;
};

} // namespace Orvane::Sample
