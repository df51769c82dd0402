/*
 * Enrols the recorder and the raiser of map-editor clicks in their group.
 */
#include "game/ground/GameGroups.h"
#include "game/tool/ToolSystems.h"
#include "kernel/world/ecs/GroupRuns.h"

namespace Orvane
{

namespace
{

const GroupRun<ToolGroup, AtStart, ToolSystem, ToolUISystem> toolRun;

} // namespace
} // namespace Orvane
