#include "game/ground/GameGroups.h"
#include "game/root/editor/BuildingDragSystem.h"
#include "game/root/editor/ToolDragSystem.h"
#include "kernel/world/ecs/GroupRuns.h"

namespace Orvane
{

// Members of other features that runs of this one follow.
class OscillationResetSystem;
class ToolSystem;

namespace
{

const GroupRun<PreTransformGroup, After<OscillationResetSystem>, BuildingDragSystem> buildingDragRun;
const GroupRun<ToolGroup, After<ToolSystem>, ToolDragSystem> toolDragRun;

} // namespace
} // namespace Orvane
