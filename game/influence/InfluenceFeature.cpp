#include "game/ground/GameGroups.h"
#include "game/influence/InfluenceManageSystem.h"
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

} // namespace
} // namespace Orvane
