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
    targetMap.Flush();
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

/// The queue of one kind of request in the find manager.
struct RequestKind
{
    int (*count)();
    void (*completed)(std::uint32_t uniqueID, const TargetElement& target);
    void (*clearRequests)();
    void (*clearBuffer)();
};

constexpr RequestKind NearestRequests{
    &TargetFindManager::RequestNearestCount, &TargetFindManager::FindNearestCompleted,
    &TargetFindManager::ClearNearestRequests, &TargetFindManager::ClearNearestBuffer};
constexpr RequestKind RandomRequests{
    &TargetFindManager::RequestRandomCount, &TargetFindManager::FindRandomCompleted,
    &TargetFindManager::ClearRandomRequests, &TargetFindManager::ClearRandomBuffer};

/// One frame of a finder: while the frame runs and requests of its kind are queued, the targets are filed by
/// cell, `find` answers the finders' buffers on the frame's axis pair and the answers are delivered; the
/// buffer of the kind is emptied in every frame.
template <class TargetQuery, class Find>
void Answer(const RequestKind& kind, const StaticParamComponent* param, float deltaTime,
            const TargetQuery& targets, QuadrantSystem::KeyMap<TargetElement>& targetMap,
            Engine::ParallelMap<std::uint32_t, TargetElement>& findMap, const Find& find)
{
    if (deltaTime > 0.0f && kind.count() >= 1 && param)
    {
        FillTargets(targets, param->axis, targetMap);
        findMap.Clear();
        find(param->axis);
        Deliver(findMap, kind.completed);
        targetMap.Clear();
        kind.clearRequests();
    }
    kind.clearBuffer();
}

} // namespace

void QuadrantFindNearestSystem::OnCreate()
{
    Require<StaticParamComponent>();
}

void QuadrantFindNearestSystem::OnUpdate()
{
    Answer(NearestRequests, Entities().Singleton<StaticParamComponent>(), Time().deltaTime, m_TargetQuery,
           m_TargetMap, m_FindMap, [this](AxisPair axis) {
               const QuadrantSystem::FindTargetJob find{axis, &m_TargetMap, &m_FindMap};
               m_FindQuery.ForEachParallel(
                   [&find](Engine::Buffer<QuadrantFindBufElement>& findBuf) { find.Execute(findBuf); });
           });
}

void QuadrantFindRandomSystem::OnCreate()
{
    Require<StaticParamComponent>();
}

void QuadrantFindRandomSystem::OnUpdate()
{
    Answer(RandomRequests, Entities().Singleton<StaticParamComponent>(), Time().deltaTime, m_TargetQuery,
           m_TargetMap, m_FindMap, [this](AxisPair axis) {
               const QuadrantSystem::RandomTargetJob find{
                   axis, Engine::Xorshift::SeedFromTime(Time().elapsedTime), &m_TargetMap, &m_FindMap};
               m_FindQuery.ForEachParallel(
                   [&find](Engine::Entity entity, Engine::Buffer<QuadrantRandomBufElement>& findBuf) {
                       find.Execute(entity, findBuf);
                   });
           });
}

} // namespace Orvane
