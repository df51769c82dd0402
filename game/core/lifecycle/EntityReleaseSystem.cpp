/*
 * Ends entity lives in two steps: timed entities are aged each frame and given ReleaseTag when
 * their time is up, and whatever carries that tag is destroyed in one batch.
 */
#include "game/core/lifecycle/EntityReleaseSystem.h"

#include "engine/ecs/World.h"
#include "game/ground/SystemGroups.h"

namespace Orvane
{

using namespace Engine;

EntityReleaseSystem::EntityReleaseSystem()
{
    UpdateLast();
}

void EntityReleaseSystem::OnUpdate()
{
    if (m_Query.Count() < 1)
        return;
    const CommandBuffer commands;
    commands.Destroy(m_Query);
    commands.Playback(Entities());
}

void EntityLiveSystem::OnUpdate()
{
    const float deltaTime = Time().deltaTime;
    // The negated comparison also turns away a NaN step, which would otherwise stick in the stored
    // ages.
    if (!(deltaTime > 0.0f))
        return;

    const LiveJob job{deltaTime};
    auto commands = EndOfSimulationCommands().Parallel();
    m_Query.ForEachParallel([&](Entity entity, int queryIndex, TimeLiveComponent& live) {
        if (job.Run(live))
            commands.Add<ReleaseTag>(queryIndex, entity);
    });
}

} // namespace Orvane
