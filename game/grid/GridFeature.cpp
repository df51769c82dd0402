#include "game/grid/GridDebugSystems.h"
#include "game/grid/GridSystems.h"
#include "game/grid/MapManager.h"
#include "game/grid/PathSystems.h"
#include "game/ground/GameGroups.h"
#include "kernel/world/ecs/GroupRuns.h"

namespace Orvane
{

// Members of other features that runs of this one follow.
class BulletUnitSystem;
class MinimapAddSystem;
class SceneBlockCleanupSystem;
class StatefulDebugSystem;
class TargetFindSystem;

namespace
{

const GroupRun<FirstSystemGroup, After<MinimapAddSystem>, GridInitializeSystem, GridResetSystem, GridSystem,
               GridAddCleanupSystem>
    gridInitializeRun;
const GroupRun<CommonLogicGroup, After<TargetFindSystem>, GridFindSystem, GridObstacleSystem,
               GridOccupationSystem, GridUnoccupationSystem, PathSystem, PathFindSystem, PathRandomSystem>
    gridFindRun;
const GroupRun<DebugLogicGroup, After<StatefulDebugSystem>, GridDebugSystem> gridDebugRun;
const GroupRun<PreTransformGroup, After<BulletUnitSystem>, PathMoveSystem> pathMoveRun;
const GroupRun<CleanupSystemGroup, After<SceneBlockCleanupSystem>, GridOccupationCleanupSystem>
    gridOccupationCleanupRun;

// Made by the game-logic module when it needs them; each joins the group that its class names.
const ModuleMade<MapObstacleSystem, PathDebugSystem> moduleMade;

} // namespace
} // namespace Orvane
