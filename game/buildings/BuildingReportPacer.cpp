/*
 * Each building has a token budget, a list of waiting reports and an index from target to list
 * position. Offer fills the list, SendDue empties it as tokens return, and Forget discards whole
 * buildings; list, index and the m_Waiting total must change together.
 */
#include "game/buildings/BuildingReportPacer.h"

#include <map>

namespace Orvane
{

void BuildingReportPacer::SendDue(double now, Send send)
{
    for (auto building = m_Buildings.begin(); building != m_Buildings.end();)
    {
        Building& state = building->second;
        while (!state.waiting.empty() && state.budget.TryTake(now))
        {
            // Copied, since pop_front destroys the element before send reads it.
            const BuildingSendBufElement report = state.waiting.front();
            state.byTarget.erase(report.targetUniqueID);
            state.waiting.pop_front();
            --m_Waiting;
            send(report);
        }
        // A building with nothing waiting and its whole burst at hand is as one never heard of.
        if (state.waiting.empty() && state.budget.IsFull(now))
            building = m_Buildings.erase(building);
        else
            ++building;
    }
}

void BuildingReportPacer::Forget(Engine::FunctionRef<bool(std::uint32_t)> standing)
{
    std::erase_if(m_Buildings, [&](const auto& building) {
        // An idle building stays, even a fallen one, until SendDue finds its budget full.
        if (building.second.waiting.empty() || standing(building.first))
            return false;
        m_Waiting -= building.second.waiting.size();
        return true;
    });
}

void BuildingReportPacer::Offer(const BuildingSendBufElement& report, double now, Send send)
{
    Building& state = m_Buildings.try_emplace(report.buildingUniqueID, now).first->second;
    // A non-empty list is tested first, so a newcomer neither overtakes older reports nor spends a
    // token.
    if (state.waiting.empty() && state.budget.TryTake(now))
        return send(report);
    const auto [found, added] = state.byTarget.try_emplace(report.targetUniqueID);
    if (added)
    {
        found->second = state.waiting.insert(state.waiting.end(), report);
        ++m_Waiting;
        return;
    }
    // The target's waiting report says the same, or this one undoes it.
    if (found->second->eventType == report.eventType)
        return;
    // An exit meeting a waiting enter removes it and is itself dropped, with no token spent.
    state.waiting.erase(found->second);
    state.byTarget.erase(found);
    --m_Waiting;
}

} // namespace Orvane
