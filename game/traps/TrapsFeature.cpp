#include "game/ground/GameGroups.h"
#include "game/traps/BuildingRemoveSystem.h"
#include "game/traps/TrapSystems.h"
#include "kernel/world/ecs/GroupRuns.h"

namespace Orvane
{

// Members of other features that runs of this one follow.
class BuildingTargetSystem;
class ItemRemoveSystem;

namespace
{

const GroupRun<CommonLogicGroup, After<BuildingTargetSystem>, TrapSystem, TrapTargetStatusSystem> trapRun;
const GroupRun<LastSystemGroup, After<ItemRemoveSystem>, BuildingRemoveSystem, TrapRemoveSystem,
               TrapSendSystem>
    buildingRemoveRun;

// Made by the game-logic module when it needs it; it joins the group that its class names.
const ModuleMade<TrapDeclineSystem> moduleMade;

} // namespace
} // namespace Orvane
