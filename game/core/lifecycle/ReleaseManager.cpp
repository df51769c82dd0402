/*
 * Gives a newborn entity, through the caller's writer, the components its later end relies on: a
 * switched-off RemoveTag and, on request, a lifetime.
 */
#include "game/core/lifecycle/ReleaseManager.h"

#include "game/ground/LifecycleTags.h"

namespace Orvane
{

using namespace Engine;

void ReleaseManager::Born(EntityWriterRef writer, Entity entity)
{
    writer.Add<RemoveTag>(entity);
    writer.SetEnabled<RemoveTag>(entity, false);
}

void ReleaseManager::BornLive(EntityWriterRef writer, Entity entity, float duration)
{
    // Without a positive duration no lifetime is added, so EntityLiveSystem does not age the
    // entity.
    if (duration > 0.0f)
        writer.Add(entity, TimeLiveComponent{0.0f, duration});
}

void ReleaseManager::BornOver(EntityWriterRef writer, Entity entity, float overTime)
{
    writer.Add(entity, TimeToLiveComponent{overTime});
}

} // namespace Orvane
