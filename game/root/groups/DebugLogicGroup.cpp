#include "game/ground/SystemGroups.h"

#include "engine/ecs/World.h"
#include "game/buildings/BuildingSystems.h"
#include "game/buildings/TrapEventSystems.h"
#include "game/core/physics/StatefulDebugSystem.h"
#include "game/field/FlagSystems.h"
#include "game/grid/GridDebugSystems.h"

namespace Orvane
{

namespace
{

// The building and trap views join this list as their systems land.
using MemberList =
    SystemList<StatefulDebugSystem, GridDebugSystem, BuildingDebugSystem, TrapDebugSystem, FlagDebugSystem>;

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
