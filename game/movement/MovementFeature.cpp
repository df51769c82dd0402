/*
 * Places the movement systems in the frame's system groups. Each run constant names a group, the
 * system of another feature that the run follows, and the run's own systems, while the last
 * constant covers systems that the game-logic module makes instead. The followed systems appear
 * here just as template arguments, so a forward declaration is enough for them.
 */
#include "game/ground/GameGroups.h"
#include "game/movement/MoveSystems.h"
#include "game/movement/OscillationSystems.h"
#include "game/movement/SkillSystems.h"
#include "game/movement/SpeedSystems.h"
#include "game/movement/StatusSystems.h"
#include "game/movement/SteerSystems.h"
#include "kernel/world/ecs/GroupRuns.h"

namespace Orvane
{

// Members of other features that runs of this one follow.
class BulletUnitSendSystem;
class FlickerSystem;
class HealthDeclineSystem;
class HitSendSystem;
class KnockbackSystem;
class PathMoveSystem;

namespace
{

const GroupRun<CommonLogicGroup, After<HealthDeclineSystem>, RandomDestinationSystem> randomDestinationRun;
const GroupRun<CommonLogicGroup, After<HitSendSystem>, SpeedRangeSystem, SpeedAdjustSystem, SpeedBufferSystem,
               SpeedSystem, SustainedSystem>
    speedRangeRun;
const GroupRun<PreTransformGroup, After<PathMoveSystem>, MoveForwardSystem, MoveDirectionSystem,
               Move2DDirectionSystem, Move2DTurnSystem, MoveTurnSystem, MoveSwingSystem, MoveArcSystem,
               MovePathSystem, MoveTargetSystem>
    moveForwardRun;
const GroupRun<PreTransformGroup, After<KnockbackSystem>, DirectionalSteerSystem> directionalSteerRun;
// OscillationResetSystem itself asks to update after OscillationSystem, so this list has to keep
// that order. A pending reset then overwrites the position that the same frame's move has written.
const GroupRun<PreTransformGroup, After<FlickerSystem>, OscillationSystem, OscillationResetSystem>
    oscillationRun;
// The clear stands in LastSystemGroup, apart from the speed systems above, which belong to
// CommonLogicGroup.
const GroupRun<LastSystemGroup, After<BulletUnitSendSystem>, SpeedBufferClearSystem> speedBufferClearRun;

// Made by the game-logic module when it needs them; each joins the group that its class names.
const ModuleMade<SteerDetectionSystem, ChangeSpeedSystem, DizzinessSystem, SilenceSystem, SkillRefreshSystem,
                 StrikeSystem, TurnedSystem, MoveBounceSystem, MoveFlightSystem, MoveGuideSystem,
                 MoveLinearSystem, MoveOrbitSystem, MoveRandomLinearSystem, MoveRandomPointSystem,
                 MoveSinusoidalSystem, RushSystem, SkillDebugSystem, SteerDebugSystem>
    moduleMade;

} // namespace
} // namespace Orvane
