#include "game/targets/InspectionSystem.h"

#include "game/ground/targets/QuadrantCells.h"
#include "game/targets/TargetDistance.h"

#include <limits>

namespace Orvane
{

namespace
{

/// `position` with its coordinate off the plane taken from `standard`.
Engine::Vector3 AxisPosition(const Engine::Vector3& position, const Engine::Vector3& standard, AxisPair axis)
{
    return {axis == AxisPair::YZ ? standard.x : position.x, axis == AxisPair::XZ ? standard.y : position.y,
            axis == AxisPair::XY ? standard.z : position.z};
}

} // namespace

void InspectionSystem::FillCenterDataJob::Execute(int index, const Engine::LocalToWorld& transform,
                                                  const InspectionComponent& inspection) const
{
    (*centers)[static_cast<std::size_t>(index)] = {inspection.radius * inspection.radius,
                                                   transform.Position()};
}

void InspectionSystem::AdjustInspectionResultJob::Execute(const Engine::LocalToWorld& transform,
                                                          InspectionResultComponent& result) const
{
    result.result = InspectionResult::Outside;
    const Engine::Vector3 position = transform.Position();
    for (const CenterElement& center : *centers)
    {
        if (TargetDistanceSq(position, AxisPosition(center.position, position, axis)) <= center.radiusSq)
        {
            result.result = InspectionResult::Inside;
            return;
        }
    }
}

void InspectionSystem::OnCreate()
{
    Require<StaticParamComponent>();
}

void InspectionSystem::OnUpdate()
{
    const StaticParamComponent* const param = Entities().Singleton<StaticParamComponent>();
    if (!(Time().deltaTime > 0.0f) || !param)
        return;

    m_Centers.assign(static_cast<std::size_t>(m_CenterQuery.Count()), CenterElement{});
    const FillCenterDataJob fill{&m_Centers};
    m_CenterQuery.ForEachParallel(
        [&fill](int index, const Engine::LocalToWorld& transform, const InspectionComponent& inspection) {
            fill.Execute(index, transform, inspection);
        });
    const AdjustInspectionResultJob adjust{param->axis, &m_Centers};
    m_TargetQuery.ForEachParallel(
        [&adjust](const Engine::LocalToWorld& transform, InspectionResultComponent& result) {
            adjust.Execute(transform, result);
        });
}

void QuadrantInspectionSystem::FillTargetElementMapJob::Execute(Engine::Entity entity,
                                                                const Engine::LocalToWorld& transform,
                                                                const UniqueIDComponent& id,
                                                                const InspectionResultComponent& result) const
{
    if (result.result == InspectionResult::Inside)
        QuadrantSystem::FillTargetJob{axis, elementMap}.Execute(entity, transform, id);
}

void QuadrantInspectionSystem::FindNearestTargetJob::Execute(const Engine::LocalToWorld& transform,
                                                             TargetComponent& target) const
{
    if (targetMap->Count() == 0)
        return;
    const Engine::Vector3 position = transform.Position();
    float nearest = std::numeric_limits<float>::max();
    TargetElement element = TargetElement::Null;
    for (const std::int32_t key : QuadrantCells::Block(QuadrantCells::Key(position, axis)))
        TryFindNearestTarget(key, position, nearest, element);
    if (!element.entity)
        return;
    target.Take(element);
}

void QuadrantInspectionSystem::FindNearestTargetJob::TryFindNearestTarget(std::int32_t key,
                                                                          const Engine::Vector3& position,
                                                                          float& nearest,
                                                                          TargetElement& element) const
{
    for (const TargetElement& entry : targetMap->Values(key))
    {
        const float distanceSq = TargetDistanceSq(position, entry.position);
        if (distanceSq < nearest)
        {
            nearest = distanceSq;
            element = entry;
        }
    }
}

void QuadrantInspectionSystem::OnCreate()
{
    Require<StaticParamComponent>();
}

void QuadrantInspectionSystem::OnUpdate()
{
    const StaticParamComponent* const param = Entities().Singleton<StaticParamComponent>();
    if (!(Time().deltaTime > 0.0f) || !param)
        return;

    m_TargetMap.Clear();
    m_TargetMap.Reserve(static_cast<std::size_t>(m_TargetQuery.Count()));
    const FillTargetElementMapJob fill{param->axis, &m_TargetMap};
    m_TargetQuery.ForEachParallel(
        [&fill](Engine::Entity entity, const Engine::LocalToWorld& transform, const UniqueIDComponent& id,
                const InspectionResultComponent& result) { fill.Execute(entity, transform, id, result); });
    m_TargetMap.Flush();
    const FindNearestTargetJob find{param->axis, &m_TargetMap};
    m_FindQuery.ForEachParallel([&find](const Engine::LocalToWorld& transform, TargetComponent& target) {
        find.Execute(transform, target);
    });
    m_TargetMap.Clear();
}

} // namespace Orvane
