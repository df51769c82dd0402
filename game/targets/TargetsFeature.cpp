#include "game/ground/GameGroups.h"
#include "game/targets/TargetFindSystem.h"
#include "game/targets/TargetManager.h"
#include "game/targets/TargetRangeFindSystem.h"
#include "game/targets/TargetVerifySystem.h"
#include "kernel/world/ecs/GroupRuns.h"

namespace Orvane
{

// Members of other features that runs of this one follow.
class AudioSystem;
class RandomDestinationSystem;
class SyncObjectSystem;

namespace
{

const GroupRun<FirstSystemGroup, After<AudioSystem>, TargetManageSystem, TargetVerifySystem> targetManageRun;
const GroupRun<CommonLogicGroup, After<RandomDestinationSystem>, TargetRangeFindSystem,
               Managed<TargetFindSystem>>
    targetRangeFindRun;
const GroupRun<PostTransformGroup, After<SyncObjectSystem>, TargetToDirectionSystem> targetToDirectionRun;

} // namespace
} // namespace Orvane
