#include "game/ground/SystemGroups.h"

#include "engine/ecs/World.h"
#include "game/combat/HealthSystems.h"
#include "game/core/lifecycle/EntityReleaseSystem.h"
#include "game/draw/ui/UIEntitySystems.h"
#include "game/effects/EffectSystems.h"
#include "game/grid/GridSystems.h"
#include "game/grid/PathSystems.h"
#include "game/influence/InfluenceManageSystem.h"
#include "game/movement/SpeedSystems.h"
#include "game/movement/StatusSystems.h"
#include "game/targets/TargetFindSystem.h"
#include "game/targets/TargetRangeFindSystem.h"

namespace Orvane
{

namespace
{

using MemberList =
    SystemList<EntityLiveSystem, InfluenceSystem, UIEntitySystem, UIRemoveSystem, UIUpdateSystem,
               HealthServerSystem, GridFindSystem, GridObstacleSystem, GridOccupationSystem,
               GridUnoccupationSystem, PathSystem, PathFindSystem, PathRandomSystem, SpeedRangeSystem,
               SpeedAdjustSystem, SpeedBufferSystem, SpeedSystem, RandomDestinationSystem,
               TargetRangeFindSystem, TargetFindSystem, SustainedSystem, EffectDistanceSystem>;

} // namespace

CommonLogicGroup::CommonLogicGroup()
{
    UpdateBefore<SyncShaderGroup>();
}

void CommonLogicGroup::AddSystem()
{
    Add(MemberList());
}

void CommonLogicGroup::RemoveSystem()
{
    Remove(MemberList());
}

} // namespace Orvane
