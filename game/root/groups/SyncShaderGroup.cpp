/*
 * Runs the animation and draw colour systems before PreTransformGroup, and so also before
 * TransformSystemGroup, which PreTransformGroup precedes. One list drives both adding and
 * removing.
 */
#include "game/ground/SystemGroups.h"

#include "engine/ecs/World.h"
#include "game/draw/systems/AnimSystems.h"
#include "game/draw/systems/DrawColorSystems.h"

namespace Orvane
{

namespace
{

using MemberList = SystemList<AnimStateAutoSwitchSystem, AnimBufferSystem, DrawColorSystem>;

} // namespace

SyncShaderGroup::SyncShaderGroup()
{
    UpdateBefore<PreTransformGroup>();
}

void SyncShaderGroup::AddSystem()
{
    Add(MemberList());
}

void SyncShaderGroup::RemoveSystem()
{
    Remove(MemberList());
}

} // namespace Orvane
