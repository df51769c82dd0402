#include "game/ground/GameGroups.h"
#include "game/influence/InfluenceManageSystem.h"
#include "game/influence/NeutralityDebugSystem.h"
#include "kernel/world/ecs/GroupRuns.h"

namespace Orvane
{

// Members of other features that runs of this one follow.
class BulletAutoUnitSyncSystem;
class HealthManageSystem;

namespace
{

const GroupRun<FirstSystemGroup, After<HealthManageSystem>, InfluenceManageSystem> influenceManageRun;
const GroupRun<CommonLogicGroup, After<BulletAutoUnitSyncSystem>, InfluenceSystem> influenceRun;

// Made by the game-logic module when it needs it; it joins the group that its class names.
const ModuleMade<NeutralityDebugSystem> moduleMade;

} // namespace
} // namespace Orvane
