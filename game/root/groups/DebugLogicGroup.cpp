#include "game/ground/SystemGroups.h"

#include "engine/ecs/World.h"
#include "game/core/physics/StatefulDebugSystem.h"

namespace Orvane
{

namespace
{

// The grid, building, trap and flag views join this list as their systems land.
using MemberList = SystemList<StatefulDebugSystem>;

} // namespace

DebugLogicGroup::DebugLogicGroup()
{
    UpdateBefore<SyncShaderGroup>();
}

void DebugLogicGroup::AddSystem()
{
    Add(MemberList());
}

void DebugLogicGroup::RemoveSystem()
{
    Remove(MemberList());
}

} // namespace Orvane
