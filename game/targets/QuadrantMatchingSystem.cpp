#include "game/targets/QuadrantMatchingSystem.h"

#include "game/ground/targets/QuadrantCells.h"
#include "game/targets/TargetDistance.h"

#include <algorithm>

namespace Orvane
{

namespace
{

void Refresh(const std::unordered_map<Engine::Entity, TargetElement>& assignments, Engine::Entity entity,
             TargetComponent& target)
{
    const auto found = assignments.find(entity);
    if (found == assignments.end())
        return;
    target.Take(found->second);
}

} // namespace

void QuadrantMatchingSystem::FillTargetMapJob::Execute(Engine::Entity entity,
                                                       const Engine::LocalToWorld& transform,
                                                       const UniqueIDComponent& id,
                                                       const InspectionResultComponent& result) const
{
    if (result.result == InspectionResult::Inside)
        QuadrantSystem::FillTargetJob{axis, targetMap}.Execute(entity, transform, id);
}

void QuadrantMatchingSystem::FillFinderMapJob::Execute(Engine::Entity entity,
                                                       const Engine::LocalToWorld& transform) const
{
    const Engine::Vector3 position = transform.Position();
    finderQuadrantMap->Add(QuadrantCells::Key(position, axis), FinderEntry{entity, position});
}

void QuadrantMatchingSystem::GatherQuadrantKeysJob::Execute() const
{
    for (const auto& entry : finderQuadrantMap->Entries())
        quadrantKeys->push_back(entry.first);
    std::ranges::sort(*quadrantKeys);
    const auto repeated = std::ranges::unique(*quadrantKeys);
    quadrantKeys->erase(repeated.begin(), repeated.end());
}

void QuadrantMatchingSystem::MatchWithinQuadrantJob::Execute() const
{
    std::vector<TargetElement> candidates;
    std::vector<const FinderEntry*> finders;
    std::vector<DistancePair> pairs;
    for (const std::int32_t key : *quadrantKeys)
    {
        candidates.clear();
        for (const std::int32_t neighbor : QuadrantCells::Block(key))
            for (const TargetElement& target : targetMap->Values(neighbor))
                if (!assignedTargets->contains(target.entity))
                    candidates.push_back(target);
        finders.clear();
        for (const FinderEntry& finder : finderQuadrantMap->Values(key))
            if (!assignedFinders->contains(finder.entity))
                finders.push_back(&finder);
        if (candidates.empty() || finders.empty())
            continue;

        pairs.clear();
        for (const FinderEntry* finder : finders)
            for (const TargetElement& target : candidates)
                pairs.push_back(
                    {TargetDistanceSq(finder->position, target.position), finder->entity, target});
        std::stable_sort(pairs.begin(), pairs.end());
        for (const DistancePair& pair : pairs)
        {
            if (assignedFinders->contains(pair.finder) || assignedTargets->contains(pair.target.entity))
                continue;
            assignmentMap->emplace(pair.finder, pair.target);
            assignedFinders->insert(pair.finder);
            assignedTargets->insert(pair.target.entity);
        }
    }
}

void QuadrantMatchingSystem::RefreshTargetJob::Execute(Engine::Entity entity, TargetComponent& target) const
{
    Refresh(*assignmentMap, entity, target);
}

void QuadrantMatchingSystem::OnCreate()
{
    Require<StaticParamComponent>();
}

void QuadrantMatchingSystem::OnUpdate()
{
    const StaticParamComponent* const param = Entities().Singleton<StaticParamComponent>();
    if (!(Time().deltaTime > 0.0f) || !param)
        return;

    m_TargetMap.Clear();
    m_FinderQuadrantMap.Clear();
    m_QuadrantKeys.clear();
    m_AssignmentMap.clear();
    m_AssignedTargets.clear();
    m_AssignedFinders.clear();

    const FillTargetMapJob fillTargets{param->axis, &m_TargetMap};
    m_TargetQuery.ForEachParallel([&fillTargets](Engine::Entity entity, const Engine::LocalToWorld& transform,
                                                 const UniqueIDComponent& id,
                                                 const InspectionResultComponent& result) {
        fillTargets.Execute(entity, transform, id, result);
    });
    const FillFinderMapJob fillFinders{param->axis, &m_FinderQuadrantMap};
    m_FindQuery.ForEachParallel([&fillFinders](Engine::Entity entity, const Engine::LocalToWorld& transform) {
        fillFinders.Execute(entity, transform);
    });
    GatherQuadrantKeysJob{&m_FinderQuadrantMap, &m_QuadrantKeys}.Execute();
    MatchWithinQuadrantJob{&m_TargetMap,     &m_FinderQuadrantMap, &m_QuadrantKeys,
                           &m_AssignmentMap, &m_AssignedTargets,   &m_AssignedFinders}
        .Execute();
    const RefreshTargetJob refresh{&m_AssignmentMap};
    m_FindQuery.ForEachParallel(
        [&refresh](Engine::Entity entity, TargetComponent& target) { refresh.Execute(entity, target); });
}

bool TargetUniqueMatchingSystem::DistanceComparer::operator()(
    const std::pair<std::int32_t, std::int32_t>& left,
    const std::pair<std::int32_t, std::int32_t>& right) const
{
    const auto at = [this](const std::pair<std::int32_t, std::int32_t>& pair) {
        return (
            *distanceMatrix)[static_cast<std::size_t>(pair.first) * static_cast<std::size_t>(targetCount) +
                             static_cast<std::size_t>(pair.second)];
    };
    return at(left) < at(right);
}

void TargetUniqueMatchingSystem::FillFinderJob::Execute(Engine::Entity entity,
                                                        const Engine::LocalToWorld& transform,
                                                        const TargetComponent& target) const
{
    if (!target.entity)
        finderList->Add({-1, entity, transform.Position(), TargetElement::Null});
}

void TargetUniqueMatchingSystem::FillTargetJob::Execute(Engine::Entity entity,
                                                        const Engine::LocalToWorld& transform,
                                                        const UniqueIDComponent& id,
                                                        const InspectionResultComponent& result) const
{
    if (result.result == InspectionResult::Inside)
        targetList->Add({id.identify, entity, transform.Position()});
}

void TargetUniqueMatchingSystem::AssignTargetsJob::Execute() const
{
    const auto finderCount = static_cast<std::int32_t>(finderInfos->size());
    const auto targetCount = static_cast<std::int32_t>(targetElements->size());
    if (finderCount == 0 || targetCount == 0)
        return;

    std::vector<float> matrix(static_cast<std::size_t>(finderCount) * static_cast<std::size_t>(targetCount));
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
    pairs.reserve(matrix.size());
    for (std::int32_t f = 0; f < finderCount; ++f)
    {
        for (std::int32_t t = 0; t < targetCount; ++t)
        {
            matrix[static_cast<std::size_t>(f) * static_cast<std::size_t>(targetCount) +
                   static_cast<std::size_t>(t)] =
                TargetDistanceSq((*finderInfos)[static_cast<std::size_t>(f)].position,
                                 (*targetElements)[static_cast<std::size_t>(t)].position);
            pairs.emplace_back(f, t);
        }
    }
    std::ranges::stable_sort(pairs, DistanceComparer{targetCount, &matrix});

    std::vector<bool> finderTaken(static_cast<std::size_t>(finderCount));
    std::vector<bool> targetTaken(static_cast<std::size_t>(targetCount));
    const std::int32_t most = std::min(finderCount, targetCount);
    std::int32_t assigned = 0;
    for (auto pair = pairs.begin(); pair != pairs.end() && assigned < most; ++pair)
    {
        const auto f = static_cast<std::size_t>(pair->first);
        const auto t = static_cast<std::size_t>(pair->second);
        if (finderTaken[f] || targetTaken[t])
            continue;
        FinderInfo& finder = (*finderInfos)[f];
        finder.index = assigned;
        finder.assignedTarget = (*targetElements)[t];
        finderTaken[f] = true;
        targetTaken[t] = true;
        resultMap->emplace(finder.entity, finder.assignedTarget);
        ++assigned;
    }
}

void TargetUniqueMatchingSystem::RefreshTargetJob::Execute(Engine::Entity entity,
                                                           TargetComponent& target) const
{
    Refresh(*assignmentMap, entity, target);
}

void TargetUniqueMatchingSystem::OnUpdate()
{
    if (!(Time().deltaTime > 0.0f))
        return;

    m_FinderList.Clear();
    m_TargetList.Clear();
    m_AssignmentMap.clear();
    const FillFinderJob fillFinders{&m_FinderList};
    m_FindQuery.ForEachParallel(
        [&fillFinders](Engine::Entity entity, const Engine::LocalToWorld& transform,
                       const TargetComponent& target) { fillFinders.Execute(entity, transform, target); });
    const FillTargetJob fillTargets{&m_TargetList};
    m_TargetQuery.ForEachParallel([&fillTargets](Engine::Entity entity, const Engine::LocalToWorld& transform,
                                                 const UniqueIDComponent& id,
                                                 const InspectionResultComponent& result) {
        fillTargets.Execute(entity, transform, id, result);
    });
    AssignTargetsJob{&m_TargetList.Items(), &m_FinderList.Items(), &m_AssignmentMap}.Execute();
    if (m_AssignmentMap.empty())
        return;
    const RefreshTargetJob refresh{&m_AssignmentMap};
    m_FindQuery.ForEachParallel(
        [&refresh](Engine::Entity entity, TargetComponent& target) { refresh.Execute(entity, target); });
}

} // namespace Orvane
