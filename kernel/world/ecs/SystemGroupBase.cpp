#include "kernel/world/ecs/SystemGroupBase.h"

namespace Orvane
{

void RegistSystemGroup::OnCreate()
{
    SystemGroupManager::RegisterGroup(this);
}

void RegistSystemGroup::OnDestroy()
{
    SystemGroupManager::UnregisterGroup(this);
}

} // namespace Orvane
