/*
 * Groups the main camera, draw check and mesh drawing systems, added and removed through one
 * shared list.
 */
#include "game/ecs/groups/SystemGroups.h"

#include "engine/ecs/World.h"
#include "game/draw/render/CameraMainSystem.h"
#include "game/draw/render/DrawCheckSystem.h"
#include "game/draw/systems/DrawMeshSystem.h"

namespace Orvane
{

namespace
{

using MemberList = SystemList<CameraMainSystem, DrawCheckSystem, DrawMeshSystem>;

} // namespace

DrawRenderGroup::DrawRenderGroup()
{
    // Last in the presentation phase, so drawing follows the late and cleanup groups there.
    UpdateIn<PresentationSystemGroup>().UpdateLast();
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
