#include "game/ecs/groups/SystemGroups.h"

#include "engine/ecs/World.h"

namespace Orvane
{

namespace
{

using MemberList = SystemList<>;

} // namespace

DrawRenderGroup::DrawRenderGroup()
{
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
