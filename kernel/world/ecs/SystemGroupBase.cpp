/*
 * Fills and empties a group by running the member list that stands under the group's name. A
 * mode-driven group also enters the manager's registry when it is created and leaves it when it is
 * destroyed.
 */
#include "kernel/world/ecs/SystemGroupBase.h"

#include "kernel/core/log/LogManager.h"
#include "kernel/world/ecs/GroupRuns.h"

#include <fmt/format.h>

namespace Orvane
{

using namespace Engine;

void SystemGroupBase::ReportForeignMember(const System& system) const
{
    const SystemGroup* const home = system.Group();
    LogManager::Error(fmt::format("{} stands in the member list of {}, but its class names {}.",
                                  system.Name(), Name(), home ? home->Name() : std::string("no group")));
}

void SystemGroupBase::AddSystem()
{
    for (const GroupMember& member : GroupRuns::Members(Name()))
    {
        // An entry may have no add function; it is skipped here, yet RemoveSystem still calls its
        // remove.
        if (member.add)
            member.add(*this);
    }
}

void SystemGroupBase::RemoveSystem()
{
    for (const GroupMember& member : GroupRuns::Members(Name()))
        member.remove(*this);
}

void RegistSystemGroup::OnCreate()
{
    SystemGroupManager::RegisterGroup(this);
}

void RegistSystemGroup::OnDestroy()
{
    SystemGroupManager::UnregisterGroup(this);
}

} // namespace Orvane
