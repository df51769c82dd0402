#include "game/targets/PlayerTargetFindSystem.h"

#include "game/targets/TargetDistance.h"

namespace Orvane
{

void PlayerTargetFindSystem::FillTargetDataJob::Execute(Engine::Entity entity, int index,
                                                        const Engine::LocalToWorld& transform,
                                                        const UniqueIDComponent& id) const
{
    (*targets)[static_cast<std::size_t>(index)] = {id.identify, entity, transform.Position()};
}

void PlayerTargetFindSystem::FindNearestTargetJob::Execute(const Engine::LocalToWorld& transform,
                                                           const PlayerTargetFindComponent& find,
                                                           TargetComponent& target) const
{
    if (targets->empty())
        return;
    const Engine::Vector3 position = transform.Position();
    std::size_t best = 0;
    float nearest = TargetDistanceSq(position, targets->front().position);
    for (std::size_t i = 1; i < targets->size(); ++i)
    {
        const float distanceSq = TargetDistanceSq(position, (*targets)[i].position);
        if (distanceSq < nearest)
        {
            best = i;
            nearest = distanceSq;
        }
    }
    if (!(nearest <= find.radiusSq))
        return;
    const TargetElement& element = (*targets)[best];
    target.Take(element);
}

void PlayerTargetFindSystem::OnUpdate()
{
    if (!(Time().deltaTime > 0.0f))
        return;

    m_Targets.assign(static_cast<std::size_t>(m_TargetQuery.Count()), TargetElement::Null);
    const FillTargetDataJob fill{&m_Targets};
    m_TargetQuery.ForEachParallel(
        [&fill](Engine::Entity entity, int index, const Engine::LocalToWorld& transform,
                const UniqueIDComponent& id) { fill.Execute(entity, index, transform, id); });
    const FindNearestTargetJob find{&m_Targets};
    m_CenterQuery.ForEachParallel(
        [&find](const Engine::LocalToWorld& transform, const PlayerTargetFindComponent& findData,
                TargetComponent& target) { find.Execute(transform, findData, target); });
}

} // namespace Orvane
