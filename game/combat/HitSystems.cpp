#include "game/combat/HitSystems.h"

#include "engine/scene/Transform.h"
#include "game/core/lifecycle/MailboxDrain.h"
#include "game/core/lifecycle/SharedEntities.h"
#include "kernel/core/render/ShaderUtils.h"
#include "kernel/media/effects/EffectPool.h"
#include "kernel/media/effects/EffectPoolManager.h"

#include <vector>

namespace Orvane
{

using namespace Engine;

namespace
{

const SharedEntityPart<HitEffectBufElement> hitEffectMailbox{SharedEntity::EffectMailbox};

} // namespace

void HitSystem::OnUpdate()
{
    if (!(Time().deltaTime > 0.0f))
        return;

    const ParallelCommands commands = EndOfSimulationCommands().Parallel();
    const Engine::Lookup<const IgnoreDamageTag> ignoreLookup{Entities()};
    const Engine::Lookup<const HitTag> hitLookup{Entities()};
    m_Query.ForEachParallel(
        [&](Entity entity, int queryIndex, Buffer<HitBufElement>& hits, Buffer<DamageBufElement>& damages) {
            if (hits.empty())
                return;
            if (!ignoreLookup.Has(entity))
            {
                bool harmful = false;
                for (const HitBufElement& hit : hits)
                {
                    damages.push_back({hit.data});
                    harmful = harmful || IsHarmful(hit.data.options);
                }
                // A switch that is on already stays on until the playback: nothing switches it off before
                // this buffer plays, so the command would change nothing.
                if (harmful && hitLookup.Has(entity) && !hitLookup.IsEnabled(entity))
                    commands.SetEnabled<HitTag>(queryIndex, entity, true);
            }
            hits.clear();
        });
    m_OutOfPlayQuery.ForEachParallel([](Buffer<HitBufElement>& hits) { hits.clear(); });
}

void HittedSystem::OnUpdate()
{
    if (!(Time().deltaTime > 0.0f))
        return;

    const float hitTime = ShaderUtils::CurrentTime();
    // One buffer for each switch: a buffer records a run of one kind of switch far faster than two kinds in
    // turn. The two switches are of different tags, so the order of their playback does not matter.
    const ParallelCommands hittedCommands = EndOfSimulationCommands().Parallel();
    const ParallelCommands hitCommands = EndOfSimulationCommands().Parallel();
    const Engine::Lookup<const HittedTag> hittedLookup{Entities()};
    m_Query.ForEachParallel([&](Entity entity, int queryIndex, HitComponent& hit) {
        hit.hitted = true;
        hit.hitTime = hitTime;
        hit.time = 0.0f;
        // An entity hit again while it flashes has the switch on already; only the later flash timer
        // switches it off, and its buffer plays after this one.
        if (!hittedLookup.IsEnabled(entity))
            hittedCommands.SetEnabled<HittedTag>(queryIndex, entity, true);
        hitCommands.SetEnabled<HitTag>(queryIndex, entity, false);
    });
}

void HitTimeSystem::OnUpdate()
{
    const float deltaTime = Time().deltaTime;
    if (!(deltaTime > 0.0f))
        return;

    const ParallelCommands commands = EndOfSimulationCommands().Parallel();
    m_Query.ForEachParallel([&](Entity entity, int queryIndex, HitComponent& hit) {
        if (hit.hitted)
        {
            hit.time += deltaTime;
            if (!(hit.time >= hit.duration))
                return;
            hit.hitted = false;
        }
        commands.SetEnabled<HittedTag>(queryIndex, entity, false);
    });
}

void HitEffectSystem::OnUpdate()
{
    const StaticParamComponent* const param = m_ParamQuery.Singleton<const StaticParamComponent>();
    if (!param || param->worldPause)
        return;

    // Without a pool the requests are dropped all the same.
    const Ref<EffectPool> pool = EffectPoolManager::DefaultPool();
    DrainQueued<HitEffectBufElement>(Entities(), m_MailboxQuery.SingletonEntity(), "hit effect",
                                     [&](const HitEffectBufElement& request) {
                                         if (!pool || request.effectID <= 0)
                                             return;
                                         const Vector3 position = request.effectPos;
                                         pool->Borrow(request.effectID, [position](Ref<Transform> effect) {
                                             if (effect)
                                                 effect->SetPosition(position);
                                         });
                                     });
}

void HitSendSystem::OnUpdate()
{
    const StaticParamComponent* const param = m_ParamQuery.Singleton<const StaticParamComponent>();
    if (!(Time().deltaTime > 0.0f) || !param)
        return;

    const std::uint32_t selfID = param->userID;
    m_Query.ForEachParallel([selfID](Entity, int, const UniqueIDComponent& id, Buffer<HitBufElement>& hits,
                                     Buffer<SendBufElement>& sends) {
        for (const HitBufElement& hit : hits)
        {
            if (selfID == 0 || hit.data.uniqueID == 0 || hit.data.ownerID != selfID)
                continue;
            sends.push_back({.userID = hit.data.ownerID,
                             .verifyID = hit.data.uniqueID,
                             .hitUniqueID = id.identify,
                             .originType = hit.data.originType,
                             .paramData = hit.data.paramData});
        }
        hits.clear();
    });
}

} // namespace Orvane
