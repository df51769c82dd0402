/*
 * Gathers the systems that have to act before TransformSystemGroup: syncing, health, movement,
 * steering, knock-back and drawing direction. What they write in a frame is then there when that
 * group runs. The member list is added and removed as a whole, but removal takes away one system
 * more than adding brings in.
 */
#include "game/draw/bars/HealthBarSystems.h"
#include "game/ground/SystemGroups.h"

#include "engine/ecs/World.h"
#include "game/bullets/BulletUnitSystems.h"
#include "game/combat/FlickerSystems.h"
#include "game/combat/HealthSystems.h"
#include "game/combat/KnockbackSystem.h"
#include "game/draw/systems/DirectionSystems.h"
#include "game/draw/systems/LayerAutoYZSystem.h"
#include "game/grid/PathSystems.h"
#include "game/movement/MoveSystems.h"
#include "game/movement/OscillationSystems.h"
#include "game/movement/SteerSystems.h"
#include "game/sync/SyncObjSystems.h"
#include "game/sync/TransformSystems.h"
#include "game/tool/editor/BuildingDragSystem.h"

namespace Orvane
{

using namespace Engine;

namespace
{

using MemberList =
    SystemList<TransformResetSystem, TransformAgentSystem, TransformSyncSystem, SyncEntitySystem,
               HealthSystem, HealthBarSystem, HealthZeroSystem, HealthShiftSystem, BulletUnitSystem,
               PathMoveSystem, MoveForwardSystem, MoveDirectionSystem, Move2DDirectionSystem,
               Move2DTurnSystem, MoveTurnSystem, MoveSwingSystem, MoveArcSystem, MovePathSystem,
               MoveTargetSystem, KnockbackSystem, DirectionalSteerSystem, DirectionForceFlipSystem,
               DirectionOriginSystem, FlickerSystem, OscillationSystem, OscillationResetSystem,
               BuildingDragSystem>;

} // namespace

PreTransformGroup::PreTransformGroup()
{
    // SyncShaderGroup places itself before this group, so the order is SyncShaderGroup, this
    // group, TransformSystemGroup, PostTransformGroup. Moving this one shifts that chain.
    UpdateBefore<TransformSystemGroup>();
}

void PreTransformGroup::AddSystem()
{
    Add(MemberList());
}

void PreTransformGroup::RemoveSystem()
{
    Remove(MemberList());
    // The game-logic module makes it; the group only takes it away again.
    Remove<LayerAutoYZSystem>();
}

} // namespace Orvane
