#include "game/ground/GameGroups.h"
#include "game/targets/InspectionDebugSystem.h"
#include "game/targets/InspectionSystem.h"
#include "game/targets/PlayerTargetFindSystem.h"
#include "game/targets/QuadrantFindSystems.h"
#include "game/targets/QuadrantMatchingSystem.h"
#include "game/targets/QuadrantSystem.h"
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

// Made by the game-logic module when it needs them; each joins the group that its class names.
const ModuleMade<InspectionSystem, PlayerTargetFindSystem, QuadrantFindNearestSystem,
                 QuadrantFindRandomSystem, QuadrantSystem, QuadrantInspectionSystem, QuadrantMatchingSystem,
                 TargetUniqueMatchingSystem, InspectionDebugSystem>
    moduleMade;

} // namespace
} // namespace Orvane
