#pragma once

#include <cstdint>
#include <map>
#include <optional>

namespace Orvane::Sample
{

/// How many reports of each kind one client may send in a second. Each report that reaches the others costs a
/// frame to every client, so none may come in floods: the moves are bounded by their relay, which passes on
/// only the latest of each unit now and then, and every other kind that reaches the others or the log by a
/// rate of its own, with room for a burst; a request answered to its sender alone is bounded by the port's
/// frame rate. A match's client sends far fewer: its blaster fires four times a second.
class ReportBudget
{
public:
    struct Rate
    {
        double perSecond = 0.0;
        double burst = 0.0;
    };

    /// The rate of the reports of a net id; none for one that the relay or the port bounds.
    static std::optional<Rate> RateOf(std::uint16_t netID);

    /// Whether a report of the id at `now`, in seconds, is within its rate; it is counted if so.
    bool Take(std::uint16_t netID, double now);

private:
    struct Bucket
    {
        double tokens = 0.0;
        double last = 0.0;
    };
    std::map<std::uint16_t, Bucket> m_Buckets;
};

} // namespace Orvane::Sample
