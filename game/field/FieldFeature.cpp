/*
 * Places the field systems in the frame. Each run names a system group, a system of another
 * feature that it comes after, and its own systems. The runs are constants at namespace scope,
 * constructed with the library's other static objects, so no function here has to be called.
 */
#include "game/field/FlagSystems.h"
#include "game/field/GadaboutStateSystem.h"
#include "game/field/ItemSystems.h"
#include "game/field/MapObjectRemoveSystems.h"
#include "game/field/MineAdjustSystems.h"
#include "game/field/MineFindSystem.h"
#include "game/field/MinecartSystem.h"
#include "game/field/MinimapSystems.h"
#include "game/ground/GameGroups.h"
#include "kernel/world/ecs/GroupRuns.h"

namespace Orvane
{

// Members of other features that runs of this one follow.
class BuildingManageSystem;
class DamageBufferClearSystem;
class EffectDistanceSystem;
class FlickerHitSystem;
class StateCommandSystem;
class TargetVerifySystem;
class TrapDebugSystem;
class TrapTargetStatusSystem;
class UIEntityCleanupSystem;

namespace
{

const GroupRun<FirstSystemGroup, After<TargetVerifySystem>, MinimapAddSystem> minimapAddRun;
const GroupRun<FirstSystemGroup, After<BuildingManageSystem>, ItemManageSystem> itemManageRun;
const GroupRun<CommonLogicGroup, After<EffectDistanceSystem>, MinimapSystem> minimapRun;
// FlagSystem tests the flags before FlagStateSystem changes them if the run keeps its listed
// order, so a flag that is closed in one step still counts as open for that step's test.
// FlagEventSystem also names FlagSystem as its predecessor in its own constructor.
const GroupRun<CommonLogicGroup, After<TrapTargetStatusSystem>, FlagSystem, FlagEventSystem, FlagStateSystem>
    flagRun;
const GroupRun<CommonLogicGroup, After<FlickerHitSystem>, ItemFlickerSystem, MineFindSystem, MineAdjustSystem,
               MinecartAdjustSystem>
    itemFlickerRun;
const GroupRun<DebugLogicGroup, After<TrapDebugSystem>, FlagDebugSystem> flagDebugRun;
const GroupRun<AISystemGroup, After<StateCommandSystem>, GadaboutStateSystem, MinecartSystem>
    gadaboutStateRun;
const GroupRun<LastSystemGroup, After<DamageBufferClearSystem>, ItemRemoveSystem, FlagRemoveSystem,
               MineRemoveSystem, MinecartRemoveSystem, GadaboutRemoveSystem>
    itemRemoveRun;
const GroupRun<CleanupSystemGroup, After<UIEntityCleanupSystem>, MinimapRemoveSystem> minimapRemoveRun;

// Made by the game-logic module when it needs it; it joins the group that its class names.
const ModuleMade<MineSystem> moduleMade;

} // namespace
} // namespace Orvane
