/*
 * Draws the obstacles at each update, and the required tag stops the updates while no entity has
 * it.
 */
#include "game/influence/NeutralityDebugSystem.h"

#include "game/ground/SystemGroups.h"
#include "game/ground/field/NeutralityTag.h"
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
