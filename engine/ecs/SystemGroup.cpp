/*
 * Runs a group's members in an order worked out from their bands and declared pairs, and repeats
 * that for the fixed-step group as often as the passed time allows. Adding or removing a member
 * clears `m_IsSorted`; the next `OnUpdate` then logs stray pairs, sorts through `MemberSorter` and
 * keeps the result in `m_UpdateOrder`. Membership is stored twice, as `m_Group` in the system and
 * in the group's `m_Members`, so both must change together.
 */
#include "engine/ecs/SystemGroup.h"

#include "engine/base/Console.h"
#include "engine/ecs/World.h"

#include <algorithm>
#include <fmt/format.h>
#include <stdexcept>

namespace Orvane::Engine
{

namespace
{

/// Puts members in order: each time the earliest one that waits for no other.
class MemberSorter
{
public:
    // `m_Awaited[i]` collects the indices of the members that must run before member i. The span
    // is kept, not copied, so the members must outlive the sorter.
    MemberSorter(std::span<System* const> members, bool (*mustPrecede)(const System&, const System&))
        : m_Members(members), m_Awaited(members.size()), m_IsPlaced(members.size())
    {
        for (std::size_t later = 0; later < members.size(); ++later)
        {
            for (std::size_t earlier = 0; earlier < members.size(); ++earlier)
            {
                if (earlier != later && mustPrecede(*members[earlier], *members[later]))
                    m_Awaited[later].push_back(earlier);
            }
        }
    }

    // The search restarts at index 0 each time, which keeps the order of adding where nothing else
    // decides. With A, B, C and A waiting for C, the calls give B, C, A. Call it at most once per
    // member: after the last, `ReportCycle` would have no unplaced member to start from.
    System* TakeNext(const System& group)
    {
        std::size_t next = 0;
        while (next < m_Members.size() && (m_IsPlaced[next] || !m_Awaited[next].empty()))
            ++next;
        if (next == m_Members.size())
            next = ReportCycle(group);

        m_IsPlaced[next] = true;
        for (std::vector<std::size_t>& awaited : m_Awaited)
            std::erase(awaited, next);
        return m_Members[next];
    }

private:
    /// Returns the member at which to break the cycle.
    std::size_t ReportCycle(const System& group) const
    {
        // Placed members are struck from all lists, so here each unplaced one waits for another
        // unplaced one, and following `front()` must come back to a member already on the path. If
        // A waits for B, B for C and C for B, the path is A, B, C and then B repeats: the message
        // reads "B after C after B", and A, which only leads into the cycle, is left out.
        std::vector<std::size_t> path;
        std::size_t member = std::find(m_IsPlaced.begin(), m_IsPlaced.end(), false) - m_IsPlaced.begin();
        for (; std::ranges::find(path, member) == path.end(); member = m_Awaited[member].front())
            path.push_back(member);

        std::string cycle;
        for (auto step = std::ranges::find(path, member); step != path.end(); ++step)
            cycle += m_Members[*step]->Name() + " after ";
        Console::Error(fmt::format("The update order of {} has a cycle: {}{}.", group.Name(), cycle,
                                   m_Members[member]->Name()));
        return member;
    }

    std::span<System* const> m_Members;
    std::vector<std::vector<std::size_t>> m_Awaited;
    std::vector<bool> m_IsPlaced;
};

} // namespace

void SystemGroup::AddMember(System& system)
{
    if (system.m_Group == this)
        return;
    // A group inside itself would update itself without end. The check comes before any change, so
    // a throw leaves the membership as it was.
    for (const System* outer = this; outer; outer = outer->m_Group)
    {
        if (outer == &system)
            throw std::logic_error(fmt::format("{} cannot be a member of itself.", system.Name()));
    }

    if (system.m_Group)
        system.m_Group->RemoveMember(system);
    system.m_Group = this;
    m_Members.push_back(&system);
    m_IsSorted = false;
}

void SystemGroup::RemoveMember(System& system)
{
    if (system.m_Group != this)
        return;
    system.m_Group = nullptr;
    std::erase(m_Members, &system);
    // Entries are nulled, not erased, because `OnUpdate` may be walking this vector by index;
    // erasing would shift the next member into a place already passed.
    std::ranges::replace(m_UpdateOrder, &system, nullptr);
    m_IsSorted = false;
}

std::vector<System*> SystemGroup::Members() const
{
    // Sorts afresh on each call instead of reading `m_UpdateOrder`, so a cycle is logged again by
    // each call.
    MemberSorter sorter(m_Members, &MustPrecede);
    std::vector<System*> sorted(m_Members.size());
    std::ranges::generate(sorted, [&] { return sorter.TakeNext(*this); });
    return sorted;
}

void SystemGroup::OnUpdate()
{
    // The flag is set before the members run, so a change that one of them makes clears it again
    // and the next update sorts anew.
    if (!std::exchange(m_IsSorted, true))
    {
        ReportStrayPairs();
        m_UpdateOrder = Members();
    }

    for (std::size_t i = 0; i < m_UpdateOrder.size(); ++i)
    {
        if (System* const member = m_UpdateOrder[i])
            member->Update();
    }
}

void SystemGroup::ReportStrayPairs()
{
    for (const System* const member : m_Members)
    {
        for (const Pair& pair : member->m_Pairs)
        {
            const System* const other = GetWorld().FindSystem(*pair.other);
            if (!other || !IsStray(*member, pair, *other))
                continue;
            const std::pair<const System*, const std::type_info*> key{member, pair.other};
            if (std::ranges::find(m_ReportedPairs, key) != m_ReportedPairs.end())
                continue;
            m_ReportedPairs.push_back(key);
            const std::string where = other->m_Group == this ? "a band of " + Name() + " that runs " +
                                                                   (pair.updatesBefore ? "earlier" : "later")
                                      : other->m_Group ? other->m_Group->Name()
                                                       : std::string("no group");
            Console::Error(fmt::format("{} updates {} {}, which is in {}, so the pair orders nothing.",
                                       member->Name(), pair.updatesBefore ? "before" : "after", other->Name(),
                                       where));
        }
    }
}

bool SystemGroup::IsStray(const System& member, const Pair& pair, const System& other) const
{
    // If the member's band is the lower one, a "before" pair compares true with true and is kept,
    // while an "after" pair compares true with false and is stray.
    if (other.m_Group != this)
        return true;
    // Between bands, the band decides; a pair that agrees with it is kept, one that does not is lost.
    return member.m_Band != other.m_Band && (member.m_Band < other.m_Band) != pair.updatesBefore;
}

// Pairs count only within one band, and either side may declare them. The match is on the exact
// class, so a pair that names a base class does not order its subclasses.
bool SystemGroup::MustPrecede(const System& first, const System& second)
{
    if (first.m_Band != second.m_Band)
        return first.m_Band < second.m_Band;

    const auto declares = [](const System& system, bool updatesBefore, const System& other) {
        return std::ranges::any_of(system.m_Pairs, [&](const Pair& pair) {
            return pair.updatesBefore == updatesBefore && *pair.other == typeid(other);
        });
    };
    return declares(first, true, second) || declares(second, false, first);
}

void FixedStepSystemGroup::SetTimeStep(float seconds)
{
    // Written as a negation so that NaN is refused too.
    if (!(seconds > 0.0f))
        throw std::invalid_argument(fmt::format("The fixed time step must be above 0, not {}.", seconds));
    m_TimeStep = seconds;
}

void FixedStepSystemGroup::OnUpdate()
{
    // A frame that is a whole number of steps long must not lose one to the rounding of floats.
    constexpr double Slack = 1e-4;

    const WorldTime frameTime = Time();
    // With the default step, a frame of 2 seconds adds only a third of a second, which is 20
    // steps; the rest is dropped. The cap rises to the step itself when that is longer, or such a
    // step could take several long frames to fill.
    if (frameTime.deltaTime > 0.0f)
        m_Unstepped += std::min(frameTime.deltaTime, std::max(MaxCatchUp, m_TimeStep));

    while (m_Unstepped >= m_TimeStep * (1.0 - Slack))
    {
        // Thanks to the slack a step may start slightly early, which would leave a tiny negative
        // remainder.
        m_Unstepped = std::max(m_Unstepped - m_TimeStep, 0.0);
        m_Stepped += m_TimeStep;
        // Members see the group's own clock, the sum of its steps, instead of the frame's time,
        // which is put back after the loop for the systems that follow.
        GetWorld().SetTime({.elapsedTime = m_Stepped, .deltaTime = m_TimeStep});
        SystemGroup::OnUpdate();
    }
    GetWorld().SetTime(frameTime);
}

} // namespace Orvane::Engine
