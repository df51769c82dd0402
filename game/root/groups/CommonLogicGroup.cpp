#include "game/ground/SystemGroups.h"

#include "engine/ecs/World.h"
#include "game/combat/HealthSystems.h"
#include "game/core/lifecycle/EntityReleaseSystem.h"
#include "game/draw/ui/UIEntitySystems.h"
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
               HealthServerSystem, SpeedRangeSystem, SpeedAdjustSystem, SpeedBufferSystem, SpeedSystem,
               RandomDestinationSystem, TargetRangeFindSystem, TargetFindSystem, SustainedSystem>;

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
