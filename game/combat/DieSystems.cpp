/*
 * Carries an entity from a requested death to its removal or revival, with tags and the timer in
 * Die2DComponent as the shared state. Die2DSystem starts each death and counts down the entities
 * without a DeadInformComponent; DeadInformSystem counts down those that have one, so a timer is
 * advanced by one system only. DeadTag is switched on through the end-of-simulation commands, so a
 * countdown can start only after their playback.
 */
#include "game/combat/DieSystems.h"

#include "engine/scene/Transform.h"
#include "game/combat/DieManager.h"
#include "game/ground/AnimComponents.h"
#include "kernel/media/effects/EffectPool.h"
#include "kernel/media/effects/EffectPoolManager.h"
#include "kernel/world/ecs/EntityWorldManager.h"

#include <vector>

namespace Orvane
{

using namespace Engine;

void Die2DSystem::OnUpdate()
{
    const float deltaTime = Time().deltaTime;
    if (!(deltaTime > 0.0f) || (m_DieQuery.IsEmpty() && m_DeadQuery.IsEmpty()))
        return;

    const ParallelCommands commands = EndOfSimulationCommands().Parallel();
    const Engine::Lookup<const DieEffectTag> effectLookup{Entities()};
    const Engine::Lookup<const AnimBufElement> animLookup{Entities()};
    m_DieQuery.ForEachParallel([&](Entity entity, int queryIndex, Die2DComponent& die) {
        // DeadInformSystem leaves the timer at its end value when it revives an entity, so a
        // second death must start again from zero.
        die.time = 0.0f;
        commands.SetEnabled<DeadTag>(queryIndex, entity, true);
        if (die.addEffect && effectLookup.Has(entity))
            commands.SetEnabled<DieEffectTag>(queryIndex, entity, true);
        if (animLookup.Has(entity))
            commands.Append(queryIndex, entity, AnimBufElement{.ignoreDie = false, .animID = die.deathAnim});
    });
    m_DeadQuery.ForEachParallel([&](Entity entity, int queryIndex, Die2DComponent& die) {
        // The test comes before the addition: with removeTime 1.0 and frames of 0.5, two passes
        // raise the time to 1.0 and the third asks for removal. A removeTime of 0 ends on the
        // first pass.
        if (die.time >= die.removeTime)
        {
            commands.SetEnabled<RemoveTag>(queryIndex, entity, true);
            return;
        }
        die.time += deltaTime;
    });
}

void DieEffectSystem::OnUpdate()
{
    if (!EntityWorldManager::Initialized() || !(Time().deltaTime > 0.0f))
        return;

    const Ref<EffectPool> pool = EffectPoolManager::DefaultPool();
    for (const Entity entity : m_Query.ToEntities())
    {
        if (pool)
        {
            const EffectDieComponent& effect = Entities().Get<EffectDieComponent>(entity);
            const Vector3 position = Entities().Get<LocalToWorld>(entity).Position() + effect.dieOffset;
            // The position is captured by value, so the callback needs neither the entity nor its
            // components when it runs.
            pool->Borrow(effect.dieID, [position](Ref<Transform> instance) {
                if (instance)
                    instance->SetPosition(position);
            });
        }
        Entities().SetEnabled<DieEffectTag>(entity, false);
    }
}

void DeadInformSystem::OnUpdate()
{
    const float deltaTime = Time().deltaTime;
    if (!EntityWorldManager::Initialized() || !(deltaTime > 0.0f))
        return;

    // The callbacks may change the world, so the due entities are gathered before the first one runs.
    std::vector<Entity> due;
    m_Query.ForEach(
        [&](Entity entity, const DeadInformComponent&, const UniqueIDComponent&, Die2DComponent& die) {
            if (die.time >= die.removeTime)
                due.push_back(entity);
            else
                die.time += deltaTime;
        });
    for (const Entity entity : due)
    {
        // A callback run for an earlier entity in the list may have destroyed this one.
        if (!Entities().Exists(entity))
            continue;
        // Both values are copied before the callback, which may destroy the entity or move its
        // components.
        const DeadInformComponent inform = Entities().Get<DeadInformComponent>(entity);
        const std::uint8_t reviveAnim = Entities().Get<Die2DComponent>(entity).reviveAnim;
        EntityDieManager::InformDead(Entities().Get<UniqueIDComponent>(entity).identify);
        if (!Entities().Exists(entity))
            continue;
        if (inform.remove)
        {
            if (Entities().Has<RemoveTag>(entity))
                Entities().SetEnabled<RemoveTag>(entity, true);
            continue;
        }
        DieManager::Reset(entity);
        // The revival animation is marked ignoreDie, unlike the death animation that Die2DSystem
        // requests.
        Entities().Append(entity, AnimBufElement{.ignoreDie = true, .animID = reviveAnim});
    }
}

} // namespace Orvane
