#include "game/ground/SystemGroups.h"

#include "engine/ecs/World.h"

namespace Orvane
{

// The groups whose members come only from the game-logic module or from other scene code.

LobbySystemGroup::LobbySystemGroup()
{
    UpdateBefore<CommonLogicGroup>();
}

BoidSystemGroup::BoidSystemGroup()
{
    UpdateBefore<SyncShaderGroup>();
}

StatsSystemGroup::StatsSystemGroup()
{
    UpdateBefore<LastSystemGroup>();
}

} // namespace Orvane
