#include "game/targets/QuadrantFindSystems.h"

#include "engine/math/Random.h"
#include "game/targets/TargetFindManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

template <class Query>
void FillTargets(const Query& query, AxisPair axis, QuadrantSystem::KeyMap<TargetElement>& targetMap)
{
    targetMap.Clear();
    targetMap.Reserve(static_cast<std::size_t>(query.Count()));
    const QuadrantSystem::FillTargetJob fill{axis, &targetMap};
    query.ForEachParallel([&fill](Engine::Entity entity, const Engine::LocalToWorld& transform,
                                  const UniqueIDComponent& id) { fill.Execute(entity, transform, id); });
    targetMap.Count();
}

/// The answers are delivered in the order in which they were stored; a copy, since callbacks may ask again.
template <class Completed>
void Deliver(Engine::ParallelMap<std::uint32_t, TargetElement>& findMap, const Completed& deliver)
{
    const std::vector<std::pair<std::uint32_t, TargetElement>> answers(findMap.Entries().begin(),
                                                                       findMap.Entries().end());
    findMap.Clear();
    for (const auto& [id, target] : answers)
        deliver(id, target);
}

} // namespace

void QuadrantFindNearestSystem::OnCreate()
{
    Require<StaticParamComponent>();
}

void QuadrantFindNearestSystem::OnUpdate()
{
    const StaticParamComponent* const param = Entities().Singleton<StaticParamComponent>();
    if (Time().deltaTime > 0.0f && TargetFindManager::RequestNearestCount() >= 1 && param)
    {
        FillTargets(m_TargetQuery, param->axis, m_TargetMap);
        m_FindMap.Clear();
        const QuadrantSystem::FindTargetJob find{param->axis, &m_TargetMap, &m_FindMap};
        m_FindQuery.ForEachParallel(
            [&find](Engine::Buffer<QuadrantFindBufElement>& findBuf) { find.Execute(findBuf); });
        Deliver(m_FindMap, &TargetFindManager::FindNearestCompleted);
        m_TargetMap.Clear();
        TargetFindManager::ClearNearestRequests();
    }
    TargetFindManager::ClearNearestBuffer();
}

void QuadrantFindRandomSystem::OnCreate()
{
    Require<StaticParamComponent>();
}

void QuadrantFindRandomSystem::OnUpdate()
{
    const StaticParamComponent* const param = Entities().Singleton<StaticParamComponent>();
    if (Time().deltaTime > 0.0f && TargetFindManager::RequestRandomCount() >= 1 && param)
    {
        FillTargets(m_TargetQuery, param->axis, m_TargetMap);
        m_FindMap.Clear();
        const QuadrantSystem::RandomTargetJob find{
            param->axis, Engine::Xorshift::SeedFromTime(Time().elapsedTime), &m_TargetMap, &m_FindMap};
        m_FindQuery.ForEachParallel(
            [&find](Engine::Entity entity, Engine::Buffer<QuadrantRandomBufElement>& findBuf) {
                find.Execute(entity, findBuf);
            });
        Deliver(m_FindMap, &TargetFindManager::FindRandomCompleted);
        m_TargetMap.Clear();
        TargetFindManager::ClearRandomRequests();
    }
    TargetFindManager::ClearRandomBuffer();
}

} // namespace Orvane
