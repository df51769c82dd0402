/*
 * Gathers the drawing systems for the camera, draw checks, animation, health bars, shadows,
 * influence, meshes, items and the grid in one group.
 */
#include "game/ground/SystemGroups.h"

#include "engine/ecs/World.h"
#include "game/draw/grid/GridDrawSystems.h"
#include "game/draw/render/CameraMainSystem.h"
#include "game/draw/render/DrawCheckSystem.h"
#include "game/draw/systems/DrawAnimSystem.h"
#include "game/draw/systems/DrawHealthBarSystem.h"
#include "game/draw/systems/DrawMeshSystem.h"
#include "game/draw/systems/DrawTinySystems.h"

namespace Orvane
{

namespace
{

using MemberList =
    SystemList<CameraMainSystem, DrawCheckSystem, DrawAnimSystem, DrawHealthBarSystem, DrawShadowSystem,
               DrawInfluenceSystem, DrawMeshSystem, DrawItemSystem, GridDrawSystem, GridDrawOutlineSystem>;

} // namespace

DrawRenderGroup::DrawRenderGroup()
{
    // Drawing comes last in its root group, so it works from what the groups before it have
    // settled in that pass.
    UpdateLast();
}

void DrawRenderGroup::AddSystem()
{
    Add(MemberList());
}

void DrawRenderGroup::RemoveSystem()
{
    Remove(MemberList());
}

} // namespace Orvane
