#include "game/influence/NeutralityDebugSystem.h"

#include "game/field/NeutralityTag.h"
#include "game/ground/SystemGroups.h"
#include "kernel/world/ObstacleManager.h"

namespace Orvane
{

NeutralityDebugSystem::NeutralityDebugSystem()
{
    Require<NeutralityTag>();
}

void NeutralityDebugSystem::OnUpdate()
{
    ObstacleManager::Debug();
}

} // namespace Orvane
