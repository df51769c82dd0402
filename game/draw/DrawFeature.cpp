/*
 * Places the drawing systems in the frame. Each `GroupRun` names a system group, a position in it
 * (`AtStart` or `After` another system) and the systems that go there, while `ModuleMade` names
 * those that the game-logic module makes. The objects are namespace constants, so listing a system
 * in their types is all that this code does to place it.
 */
#include "game/draw/bars/HealthBarSystems.h"
#include "game/draw/bars/HealthUIManager.h"
#include "game/draw/grid/GridDrawSystems.h"
#include "game/draw/render/CameraMainSystem.h"
#include "game/draw/render/DrawCheckSystem.h"
#include "game/draw/systems/AnimSystems.h"
#include "game/draw/systems/DirectionSystems.h"
#include "game/draw/systems/DrawAnimSystem.h"
#include "game/draw/systems/DrawColorSystems.h"
#include "game/draw/systems/DrawHealthBarSystem.h"
#include "game/draw/systems/DrawMeshSystem.h"
#include "game/draw/systems/DrawTinySystems.h"
#include "game/draw/systems/LayerAutoYZSystem.h"
#include "game/draw/systems/Material2DAssistor.h"
#include "game/draw/ui/UIEntitySystems.h"
#include "game/ground/GameGroups.h"
#include "kernel/world/ecs/GroupRuns.h"

namespace Orvane
{

// Members of other features that runs of this one follow.
class AttributeCleanupSystem;
class DeadInformSystem;
class DirectionalSteerSystem;
class HealthSystem;
class InfluenceSystem;

namespace
{

// `After` is given its anchor just as a type name, so the declarations above are enough and the
// anchor's header is not needed.
const GroupRun<CommonLogicGroup, After<InfluenceSystem>, UIEntitySystem, UIRemoveSystem, UIUpdateSystem>
    uIEntityRun;
const GroupRun<SyncShaderGroup, AtStart, AnimStateAutoSwitchSystem, AnimBufferSystem, DrawColorSystem>
    animStateAutoSwitchRun;
// The bars read health, so they follow `HealthSystem`; ahead of it they would show the values of
// the frame before. `HealthBarSystem` asks for the same order in its constructor.
const GroupRun<PreTransformGroup, After<HealthSystem>, HealthBarSystem> healthBarRun;
// `LayerAutoYZSystem` stands here under `RemoveOnly` and again in `moduleMade`, so a change to one
// entry has to fit the other.
const GroupRun<PreTransformGroup, After<DirectionalSteerSystem>, RemoveOnly<LayerAutoYZSystem>,
               DirectionForceFlipSystem, DirectionOriginSystem>
    layerAutoYZRun;
const GroupRun<PostTransformGroup, After<DeadInformSystem>, CameraFollowSystem> cameraFollowRun;
const GroupRun<CleanupSystemGroup, After<AttributeCleanupSystem>, UIEntityCleanupSystem> uIEntityCleanupRun;
const GroupRun<DrawRenderGroup, AtStart, CameraMainSystem, DrawCheckSystem, DrawAnimSystem,
               DrawHealthBarSystem, DrawShadowSystem, DrawInfluenceSystem, DrawMeshSystem, GridDrawSystem,
               GridDrawOutlineSystem, DrawItemSystem>
    cameraMainRun;

// Made by the game-logic module when it needs them; each joins the group that its class names.
const ModuleMade<MaterialInitializeSystem, HealthUISystem, LayerAutoYZSystem, HealthUISyncSystem,
                 DrawCheckCameraSystem, DrawSequenceFrameSystem, DrawSkeletalSystem, CameraDebugSystem>
    moduleMade;

} // namespace
} // namespace Orvane
