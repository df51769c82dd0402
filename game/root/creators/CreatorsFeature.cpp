/*
 * Assigns the systems of this folder to their update groups, through constants that are set up
 * during static initialisation, so no function here has to be called. The cleanup systems are only
 * declared, because they serve merely as template arguments.
 */
#include "game/ground/GameGroups.h"
#include "game/root/creators/Attributes.h"
#include "game/root/creators/EntityAudio.h"
#include "game/root/creators/PlayerManager.h"
#include "kernel/world/ecs/GroupRuns.h"

namespace Orvane
{

// Members of other features that runs of this one follow.
class EntityAddCleanupSystem;
class GridAddCleanupSystem;
class GridOccupationCleanupSystem;

namespace
{

const GroupRun<FirstSystemGroup, After<EntityAddCleanupSystem>, AudioSystem> audioRun;
const GroupRun<FirstSystemGroup, After<GridAddCleanupSystem>, AttributeSystem> attributeRun;
const GroupRun<CommonLogicGroup, AtStart, PlayerSystem> playerRun;
const GroupRun<CleanupSystemGroup, After<GridOccupationCleanupSystem>, AttributeCleanupSystem>
    attributeCleanupRun;

} // namespace
} // namespace Orvane
