/*
 * Calls the obstacle manager's debug routine from DebugLogicGroup, and requires a NeutralityTag in
 * the world to run.
 */
#include "game/ecs/influence/NeutralityDebugSystem.h"

#include "game/ecs/groups/SystemGroups.h"
#include "game/field/NeutralityTag.h"
#include "kernel/world/ObstacleManager.h"

namespace Orvane
{

NeutralityDebugSystem::NeutralityDebugSystem()
{
    UpdateIn<DebugLogicGroup>();
    Require<NeutralityTag>();
}

void NeutralityDebugSystem::OnUpdate()
{
    ObstacleManager::Debug();
}

} // namespace Orvane
