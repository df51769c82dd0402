#include "game/targets/PlayerTargetFindSystem.h"

namespace Orvane
{

namespace
{

float DistanceSq(const Engine::Vector3& from, const Engine::Vector3& to)
{
    const Engine::Vector3 d = to - from;
    return d.z * d.z + (d.x * d.x + d.y * d.y);
}

} // namespace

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
    float nearest = DistanceSq(position, targets->front().position);
    for (std::size_t i = 1; i < targets->size(); ++i)
    {
        const float distanceSq = DistanceSq(position, (*targets)[i].position);
        if (distanceSq < nearest)
        {
            best = i;
            nearest = distanceSq;
        }
    }
    if (!(nearest <= find.radiusSq))
        return;
    const TargetElement& element = (*targets)[best];
    target.uniqueID = element.uniqueID;
    target.entity = element.entity;
    target.position = element.position;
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
