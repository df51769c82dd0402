/*
 * Places the tool systems before LastSystemGroup, so that they have run when that group clears
 * buffers and removes entities. One list adds and removes them.
 */
#include "game/ground/SystemGroups.h"

#include "engine/ecs/World.h"
#include "game/tool/ToolSystems.h"
#include "game/tool/editor/ToolDragSystem.h"

namespace Orvane
{

namespace
{

using MemberList = SystemList<ToolSystem, ToolDragSystem, ToolUISystem>;

} // namespace

ToolGroup::ToolGroup()
{
    UpdateBefore<LastSystemGroup>();
}

void ToolGroup::AddSystem()
{
    Add(MemberList());
}

void ToolGroup::RemoveSystem()
{
    Remove(MemberList());
}

} // namespace Orvane
