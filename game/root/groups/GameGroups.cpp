/*
 * Fixes the order of the groups by relations between pairs, which chain: common logic precedes
 * shader sync, which precedes the pre-transform step and then the transforms.
 */
#include "game/ground/GameGroups.h"
#include "engine/ecs/World.h"

namespace Orvane
{

using namespace Engine;

// Where each of the game's groups runs in its root group.

FirstSystemGroup::FirstSystemGroup()
{
    UpdateFirst();
}

LobbySystemGroup::LobbySystemGroup()
{
    // Through CommonLogicGroup this also puts the lobby ahead of shader sync.
    UpdateBefore<CommonLogicGroup>();
}

CommonLogicGroup::CommonLogicGroup()
{
    UpdateBefore<SyncShaderGroup>();
}

BoidSystemGroup::BoidSystemGroup()
{
    UpdateBefore<SyncShaderGroup>();
}

DebugLogicGroup::DebugLogicGroup()
{
    UpdateBefore<SyncShaderGroup>();
}

SyncShaderGroup::SyncShaderGroup()
{
    UpdateBefore<PreTransformGroup>();
}

PreTransformGroup::PreTransformGroup()
{
    UpdateBefore<TransformSystemGroup>();
}

AISystemGroup::AISystemGroup()
{
    // Sets no order against the transforms themselves.
    UpdateAfter<PreTransformGroup>();
}

PostTransformGroup::PostTransformGroup()
{
    UpdateAfter<TransformSystemGroup>();
}

ToolGroup::ToolGroup()
{
    UpdateBefore<LastSystemGroup>();
}

StatsSystemGroup::StatsSystemGroup()
{
    // ToolGroup has the same bound, and neither is ordered against the other.
    UpdateBefore<LastSystemGroup>();
}

LastSystemGroup::LastSystemGroup()
{
    UpdateLast();
}

LateSystemGroup::LateSystemGroup()
{
    UpdateFirst();
}

CleanupSystemGroup::CleanupSystemGroup()
{
    UpdateAfter<LateSystemGroup>();
}

DrawRenderGroup::DrawRenderGroup()
{
    UpdateLast();
}

} // namespace Orvane
