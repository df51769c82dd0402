/*
 * Collects the runs that registration units declare and works out from them the order of each
 * group's members. Registration only appends; the layout is computed when a group's members are
 * first asked for, then cached until another run arrives. `RunLayout` does the ordering by walking
 * from the group's start through the anchors, and `ClassNameFrom` supplies the names by which
 * runs, anchors and groups find each other. One mutex guards all the shared lists.
 */
#include "kernel/world/ecs/GroupRuns.h"

#include "engine/base/Immortal.h"
#include "kernel/core/log/LogManager.h"

#include <algorithm>
#include <fmt/format.h>
#include <iterator>
#include <map>
#include <mutex>
#include <set>

namespace Orvane
{

namespace
{

struct RunsState
{
    std::mutex mutex;
    std::vector<GroupRunEntry> runs;
    std::vector<ModuleSystem> moduleMade;
    /// The members of each group, found once for each set of runs.
    std::map<std::string, std::vector<GroupMember>, std::less<>> members;
};

RunsState& State()
{
    return Engine::Immortal<RunsState>();
}

/// Lays out the runs of one group: each run at its anchor, those at one anchor by their first members' names.
class RunLayout
{
public:
    // Needs runs with at least one member, and entries that outlive the layout, which keeps
    // pointers and views into them.
    RunLayout(std::string_view group, std::vector<const GroupRunEntry*> runs) : m_Group(group)
    {
        // Sorting by first member removes the influence of registration order, both among runs at
        // one anchor and among the leftovers below.
        std::ranges::sort(runs, [](const GroupRunEntry* left, const GroupRunEntry* right) {
            return left->members.front().name < right->members.front().name;
        });
        for (const GroupRunEntry* run : runs)
            m_Following[run->anchor].push_back(run);

        // The empty anchor stands for the start of the group; this call places every run that can
        // be reached from there.
        Follow({});
        std::set<std::string_view> names;
        for (const GroupRunEntry* run : runs)
        {
            for (const GroupMember& member : run->members)
                names.insert(member.name);
        }
        // What is left was not reachable from the start. If [A] stands after B and [B] after A,
        // the run of A is reported and placed, which pulls in B behind it: the order is A, B, with
        // one error.
        for (const GroupRunEntry* run : runs)
        {
            if (m_Placed.contains(run))
                continue;
            if (names.contains(run->anchor))
                Report("stands after {}, whose own run is placed through it in a circle", *run);
            else
                Report("stands after {}, which is not registered for the group", *run);
            Place(*run);
        }
    }

    // The first place wins: A, B, A gives A, B and one error.
    std::vector<GroupMember> Members()
    {
        std::vector<GroupMember> unique;
        std::set<std::string_view> seen;
        for (const GroupMember* member : m_Order)
        {
            if (seen.insert(member->name).second)
                unique.push_back(*member);
            else
                LogManager::Error(fmt::format("{} is registered twice for {}.", member->name, m_Group));
        }
        return unique;
    }

private:
    void Follow(std::string_view anchor)
    {
        const auto following = m_Following.find(anchor);
        if (following == m_Following.end())
            return;
        for (const GroupRunEntry* run : following->second)
        {
            if (!m_Placed.contains(run))
                Place(*run);
        }
    }

    void Place(const GroupRunEntry& run)
    {
        // Marked before its members are walked, so that a circle leading back to this run finds it
        // placed and the recursion ends.
        m_Placed.insert(&run);
        for (const GroupMember& member : run.members)
        {
            m_Order.push_back(&member);
            // Runs anchored to a member come before the next member of this run: [A, B] at the
            // start and [C] after A give A, C, B.
            Follow(member.name);
        }
    }

    void Report(std::string_view fault, const GroupRunEntry& run) const
    {
        // The fault text has a placeholder of its own, filled with the anchor first.
        LogManager::Error(fmt::format("The run of {} in {} {}; it follows the others.",
                                      run.members.front().name, m_Group,
                                      fmt::format(fmt::runtime(fault), run.anchor)));
    }

    std::string_view m_Group;
    std::map<std::string_view, std::vector<const GroupRunEntry*>> m_Following;
    std::set<const GroupRunEntry*> m_Placed;
    std::vector<const GroupMember*> m_Order;
};

} // namespace

namespace Detail
{

std::string ClassNameFrom(std::string_view functionName)
{
    // "const char* OrvaneSignatureOf() [with T = Orvane::HitSystem]", or "[T = Orvane::HitSystem]" elsewhere
    std::size_t at = functionName.find("T = ");
    // Without the marker the whole signature is returned unchanged.
    if (at == std::string_view::npos)
        return std::string(functionName);
    at += 4;
    std::size_t end = at;
    // Brackets are counted so that a `]` inside template arguments does not end the name: in "T =
    // Box<int[3]>]" the first one lies at depth 1 and is passed over, the second ends the name.
    for (int depth = 0; end < functionName.size(); ++end)
    {
        const char c = functionName[end];
        if (c == '<' || c == '(')
            ++depth;
        else if (c == '>' || c == ')')
            --depth;
        else if (depth == 0 && (c == ';' || c == ']'))
            break;
    }
    std::string name(functionName.substr(at, end - at));
    // The engine's names come from the demangler, which spells an unnamed namespace otherwise.
    constexpr std::string_view unnamed = "{anonymous}";
    for (auto at = name.find(unnamed); at != std::string::npos; at = name.find(unnamed, at))
        name.replace(at, unnamed.size(), "(anonymous namespace)");
    // Turns "Orvane::HitSystem" into "Orvane.HitSystem".
    for (auto colons = name.find("::"); colons != std::string::npos; colons = name.find("::", colons))
        name.replace(colons, 2, ".");
    return name;
}

} // namespace Detail

void GroupRuns::Register(GroupRunEntry run)
{
    RunsState& state = State();
    const std::scoped_lock lock(state.mutex);
    state.runs.push_back(std::move(run));
    // A new run can shift the members of its group, so the cached orders are dropped and computed
    // again on demand.
    state.members.clear();
}

std::vector<GroupRunEntry> GroupRuns::All()
{
    RunsState& state = State();
    const std::scoped_lock lock(state.mutex);
    // Returns a copy made under the lock, as a reference would be read unguarded.
    return state.runs;
}

std::vector<GroupMember> GroupRuns::Members(std::string_view group)
{
    RunsState& state = State();
    const std::scoped_lock lock(state.mutex);
    if (const auto found = state.members.find(group); found != state.members.end())
        return found->second;

    // These pointers into the list stay valid because the lock is held until the layout is done; a
    // registration in between could move the entries.
    std::vector<const GroupRunEntry*> runs;
    for (const GroupRunEntry& run : state.runs)
    {
        if (run.group == group)
            runs.push_back(&run);
    }
    std::vector<GroupMember> members = RunLayout(group, std::move(runs)).Members();
    // Caching the result also keeps the layout's errors from being logged again at each request.
    state.members.emplace(std::string(group), members);
    return members;
}

void GroupRuns::RegisterModuleMade(std::vector<ModuleSystem> systems)
{
    RunsState& state = State();
    const std::scoped_lock lock(state.mutex);
    // The cached orders stay, since these systems have no part in the layout.
    std::ranges::move(systems, std::back_inserter(state.moduleMade));
}

std::vector<ModuleSystem> GroupRuns::ModuleMade()
{
    RunsState& state = State();
    const std::scoped_lock lock(state.mutex);
    return state.moduleMade;
}

} // namespace Orvane
