#include "game/flocking/BoidSystem.h"
#include "game/flocking/BoidSystems.h"
#include "game/ground/GameGroups.h"
#include "kernel/world/ecs/GroupRuns.h"

namespace Orvane
{

namespace
{

// Made by the game-logic module when it needs them; each joins the group that its class names.
const ModuleMade<BoidSystem, FocusBoidSystem, FocusFastBoidSystem, ScatterBoidSystem, ScatterFastBoidSystem,
                 BoidGroupSystem, BoidAssistSystem, OtherCellSystem>
    moduleMade;

} // namespace
} // namespace Orvane
