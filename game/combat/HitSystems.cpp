#include "game/combat/HitSystems.h"

namespace Orvane
{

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
                if (harmful && hitLookup.Has(entity))
                    commands.SetEnabled<HitTag>(queryIndex, entity, true);
            }
            hits.clear();
        });
}

} // namespace Orvane
