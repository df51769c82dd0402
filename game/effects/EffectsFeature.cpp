#include "game/effects/EffectBorrowSystems.h"
#include "game/effects/EffectPoolSystem.h"
#include "game/effects/EffectSystems.h"
#include "game/ground/GameGroups.h"
#include "kernel/world/ecs/GroupRuns.h"

namespace Orvane
{

// Members of other features that runs of this one follow.
class AttributeSystem;
class EntityLiveSystem;
class StateControlSystem;

namespace
{

const GroupRun<FirstSystemGroup, After<AttributeSystem>, EffectPoolSystem, EffectSimpleBorrowSystem,
               EffectSkillBorrowSystem>
    effectPoolRun;
const GroupRun<CommonLogicGroup, After<EntityLiveSystem>, EffectDistanceSystem> effectDistanceRun;
const GroupRun<LastSystemGroup, After<StateControlSystem>, EffectCollisionSystem> effectCollisionRun;

// Made by the game-logic module when it needs it; it joins the group that its class names.
const ModuleMade<EffectBorrowSystem<>> moduleMade;

} // namespace
} // namespace Orvane
