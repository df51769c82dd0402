/*
 * Places the building and trap systems in the frame's groups, each run after a member of another
 * feature. Those members need only a declaration here, as they serve just as template arguments.
 */
#include "game/buildings/BuildingSystems.h"
#include "game/buildings/TrapEventSystems.h"
#include "game/ground/GameGroups.h"
#include "kernel/world/ecs/GroupRuns.h"

namespace Orvane
{

// Members of other features that runs of this one follow.
class BuildingRemoveSystem;
class GridDebugSystem;
class InfluenceManageSystem;
class TrapSystem;
class UIUpdateSystem;

namespace
{

const GroupRun<FirstSystemGroup, After<InfluenceManageSystem>, BuildingManageSystem> buildingManageRun;
// BuildingSystem updates the lists of targets in view that BuildingTargetSystem picks from, so it
// stands first.
const GroupRun<CommonLogicGroup, After<UIUpdateSystem>, BuildingSystem, BuildingOwnerSystem,
               BuildingEventSystem, BuildingTargetSystem>
    buildingRun;
const GroupRun<CommonLogicGroup, After<TrapSystem>, TrapEventSystem> trapEventRun;
const GroupRun<DebugLogicGroup, After<GridDebugSystem>, BuildingDebugSystem, TrapDebugSystem>
    buildingDebugRun;
const GroupRun<LastSystemGroup, After<BuildingRemoveSystem>, BuildingSendSystem> buildingSendRun;

} // namespace
} // namespace Orvane
