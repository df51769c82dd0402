#pragma once

#include "engine/base/FunctionRef.h"
#include "engine/base/TokenBucket.h"
#include "game/ground/buildings/BuildingBufElements.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <unordered_map>

namespace Orvane
{

/// Paces the view reports about each building that go to the server. A crowd that streams across a turret's
/// view ring, as a slow frame lets the units overshoot the moves that the server sent, raises more enters and
/// exits than any server takes about one building; so the reports about one building go out at no more than
/// `mc_PerSecond` a second of the real clock, in bursts of up to `mc_Burst`, and the rest wait their turn in
/// the order they came. A waiting report that a later one of the same target undoes (an enter and then an
/// exit, or the reverse) goes with it, unsent: the server hears only of the changes that still stand, so a
/// building never has more reports waiting than it has targets. While nothing waits, every report goes out at
/// once, in order. What waits about a building that no longer stands is dropped.
class BuildingReportPacer
{
public:
    static constexpr double mc_PerSecond = 10.0;
    static constexpr double mc_Burst = 10.0;

    using Send = Engine::FunctionRef<void(const BuildingSendBufElement&)>;

    /// Sends the waiting reports that their buildings' budgets let through at `now`, in seconds of the real
    /// clock, oldest first.
    void SendDue(double now, Send send);

    /// Sends `report` at once when nothing about its building waits and its budget lets it through at
    /// `now`; otherwise it waits, or it takes back the waiting report of its target that it undoes.
    void Offer(const BuildingSendBufElement& report, double now, Send send);

    /// Drops what waits about the buildings that no longer stand, by their unique ids: a building that
    /// fell or went reports nothing more.
    void Forget(Engine::FunctionRef<bool(std::uint32_t)> standing);

    /// How many reports wait, over all buildings.
    std::size_t Waiting() const { return m_Waiting; }

private:
    struct Building
    {
        explicit Building(double now) : budget(mc_PerSecond, mc_Burst, now) {}

        Engine::TokenBucket budget;
        std::list<BuildingSendBufElement> waiting;
        /// The waiting report of each target that has one.
        std::unordered_map<std::uint32_t, std::list<BuildingSendBufElement>::iterator> byTarget;
    };

    std::map<std::uint32_t, Building> m_Buildings;
    std::size_t m_Waiting = 0;
};

} // namespace Orvane
