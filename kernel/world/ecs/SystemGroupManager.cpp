/*
 * Keeps a list of groups for each mode in one shared registry and runs a loader operation over a
 * mode's list. Groups enter and leave through registration, while filling and emptying share one
 * loop over the live list. The registry holds plain pointers and owns no group, so a group has to
 * unregister before it dies.
 */
#include "kernel/world/ecs/SystemGroupManager.h"

#include "engine/base/Immortal.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/world/ecs/SystemGroupBase.h"

#include <algorithm>
#include <map>

namespace Orvane
{

using namespace Engine;

namespace
{

using Classify = SystemGroupManager::Classify;

struct GroupRegistry
{
    std::map<Classify, std::vector<RegistSystemGroup*>> groups;
};

std::vector<RegistSystemGroup*>* GroupsOf(Classify classify)
{
    auto& groups = Immortal<GroupRegistry>().groups;
    // Uses find, because operator[] would create an empty list for a mode that is merely asked
    // about.
    const auto found = groups.find(classify);
    return found == groups.end() ? nullptr : &found->second;
}

void ForEachGroup(Classify classify, void (ISystemGroupLoader::*operation)(), std::string_view verb)
{
    // Looked up anew for each group, because a system's hooks may change the registry.
    std::size_t count = 0;
    // The size is read again each round, so a group that registers during the pass is appended and
    // still reached.
    for (; GroupsOf(classify) && count < GroupsOf(classify)->size(); ++count)
        ((*GroupsOf(classify))[count]->*operation)();

    if (count > 0)
        LogManager::FormatInfo("SystemGroupManager group( {0} ) {1} system: {2}", classify, verb, count);
}

} // namespace

void SystemGroupManager::Exit()
{
    Immortal<GroupRegistry>().groups.clear();
}

void SystemGroupManager::RegisterGroup(RegistSystemGroup* group)
{
    // A null group counts as Unknown, like a class that keeps the default GetClassify, and neither
    // is registered.
    const Classify classify = group ? group->GetClassify() : Classify::Unknown;
    if (classify == Classify::Unknown)
        return;

    Immortal<GroupRegistry>().groups[classify].push_back(group);
    LogManager::FormatInfo("SystemGroupManager group( {0} ) register: {1}", classify, group->Name());
}

void SystemGroupManager::UnregisterGroup(RegistSystemGroup* group)
{
    // GetClassify must still give the mode it gave at registration, or the wrong list is searched.
    auto* const groups = group ? GroupsOf(group->GetClassify()) : nullptr;
    if (!groups)
        return;

    if (const auto found = std::ranges::find(*groups, group); found != groups->end())
        groups->erase(found);
    LogManager::FormatInfo("SystemGroupManager group( {0} ) unregister: {1}", group->GetClassify(),
                           group->Name());
}

void SystemGroupManager::AddSystem(Classify classify)
{
    ForEachGroup(classify, &ISystemGroupLoader::AddSystem, "add");
}

void SystemGroupManager::RemoveSystem(Classify classify)
{
    ForEachGroup(classify, &ISystemGroupLoader::RemoveSystem, "remove");
}

} // namespace Orvane
