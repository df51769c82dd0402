/*
 * Decides when an effect is used up, by hits or by distance travelled. Both systems visit their
 * entities in parallel and change the visited entity's own components directly, while tags and
 * hits on targets are recorded as commands under queryIndex. Neither destroys anything itself: a
 * spent entity is given ReleaseTag.
 */
#include "game/effects/EffectSystems.h"

#include "game/ground/InfluenceComponents.h"
#include "game/ground/combat/HitComponents.h"

#include <algorithm>
#include <cmath>

namespace Orvane
{

using namespace Engine;

void EffectCollisionSystem::OnUpdate()
{
    if (!(Time().deltaTime > 0.0f))
        return;

    const ParallelCommands commands = EndOfSimulationCommands().Parallel();
    const Lookup<const InfluenceTag> influenceLookup(Entities());
    const Lookup<const HitBufElement> hitLookup(Entities());
    m_Query.ForEachParallel([&](Entity effect, int queryIndex, const Buffer<StatefulTriggerEvent>& events,
                                const LocalToWorld& world, const EffectComponent& shared,
                                Buffer<CollisionBufElement>& memory, EffectParamComponent& param) {
        if (param.damageData.options == DamageOptions::None || events.empty())
            return;

        for (const StatefulTriggerEvent& event : events)
        {
            // With a pierce of 2 and three new targets, the first two cost 1 each and the loop
            // stops before the third.
            if (param.pierce <= 0)
                break;
            const Entity target = event.GetOtherEntity(effect);
            const InfluenceTag* const team = influenceLookup.Find(target);
            if (!team || !team->Matching(param.influence))
                continue;
            // This also covers repeats within one step: a target listed twice in events is
            // remembered at the first and skipped at the second, so it costs the effect once.
            if (std::ranges::any_of(memory,
                                    [&](const CollisionBufElement& hit) { return hit.entity == target; }))
                continue;
            memory.push_back({.time = 0.0f, .duration = shared.collisionBufDuration, .entity = target});
            --param.pierce;
            // An opposing entity without hit handling takes no hit, but it still costs the effect.
            if (hitLookup.Has(target))
            {
                DamageResult hit = param.damageData;
                hit.position = world.Position();
                commands.Append(queryIndex, target, HitBufElement{hit});
            }
        }
        if (param.pierce < 1)
            commands.Add<ReleaseTag>(queryIndex, effect);
    });
}

void EffectDistanceSystem::OnUpdate()
{
    if (!(Time().deltaTime > 0.0f))
        return;

    const ParallelCommands commands = EndOfSimulationCommands().Parallel();
    m_Query.ForEachParallel(
        [&](Entity entity, int queryIndex, EffectDistanceComponent& distance, const LocalToWorld& world) {
            const Vector3 position = world.Position();
            const Vector3 moved = position - distance.lastPosition;
            // lastPosition stays as it is here, so slow movement is put off, not lost: at 0.000006
            // a step along one axis, the first step is skipped and the second sees 0.000012 and
            // counts it.
            if (std::abs(moved.x) <= Epsilon && std::abs(moved.y) <= Epsilon && std::abs(moved.z) <= Epsilon)
                return;
            distance.lastPosition = position;
            // Sums the path, not the distance from the start: 3 units out and 3 back make 6, which
            // passes a limit of 5.
            distance.moveDist += std::sqrt(moved.x * moved.x + moved.y * moved.y + moved.z * moved.z);
            if (distance.moveDist >= distance.limitDist)
                commands.Add<ReleaseTag>(queryIndex, entity);
        });
}

} // namespace Orvane
