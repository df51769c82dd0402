#include "game/ground/GameGroups.h"
#include "game/input/InputSystems.h"
#include "game/input/MouseSystems.h"
#include "kernel/world/ecs/GroupRuns.h"

namespace Orvane
{

// Members of other features that runs of this one follow.
class SceneBlockAddCleanupSystem;

namespace
{

const GroupRun<FirstSystemGroup, After<SceneBlockAddCleanupSystem>, InputManageSystem, InputCollectSystem,
               MouseClickSystem, MousePickSystem>
    inputManageRun;

// Made by the game-logic module when it needs it; it joins the group that its class names.
const ModuleMade<MouseSpringSystem> moduleMade;

} // namespace
} // namespace Orvane
