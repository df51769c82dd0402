#pragma once

#include "game/ground/GhostTag.h"
#include "game/ground/InPlay.h"
#include "game/targets/QuadrantSystem.h"

#include <vector>

namespace Orvane
{

/// Marks every inspected target `Inside` when it lies within the radius of some inspection centre, measured
/// in the plane of the play field (in full three dimensions for `XYZ`), bound included, and `Outside`
/// otherwise. Results are recomputed from scratch each frame; while no centre counts they stay as they were.
/// The game-logic module creates it.
class InspectionSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    struct CenterElement
    {
        float radiusSq = 0.0f;
        Engine::Vector3 position{0.0f};
    };

    struct FillCenterDataJob
    {
        std::vector<CenterElement>* centers = nullptr;

        void Execute(int index, const Engine::LocalToWorld& transform,
                     const InspectionComponent& inspection) const;
    };

    struct AdjustInspectionResultJob
    {
        AxisPair axis = AxisPair::XY;
        const std::vector<CenterElement>* centers = nullptr;

        void Execute(const Engine::LocalToWorld& transform, InspectionResultComponent& result) const;
    };

private:
    void OnCreate() override;
    void OnUpdate() override;

    Engine::Query<InspectionTag, const Engine::LocalToWorld, const InspectionComponent, InPlay,
                  Engine::Without<GhostTag>>
        m_CenterQuery{*this, Engine::Required};
    Engine::Query<InspectionTargetTag, const Engine::LocalToWorld, const UniqueIDComponent,
                  InspectionResultComponent, InPlay, Engine::Without<GhostTag>>
        m_TargetQuery{*this, Engine::Required};
    std::vector<CenterElement> m_Centers;
};

/// Gives each switched-on quadrant finder the nearest `Inside` target of its 3 × 3 quadrant cells, however
/// far within them, with no team test; a finder may pick itself. One that finds nothing keeps its target.
/// The game-logic module creates it.
class QuadrantInspectionSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    QuadrantInspectionSystem() { UpdateAfter<InspectionSystem>(); }

    struct FillTargetElementMapJob
    {
        AxisPair axis = AxisPair::XY;
        QuadrantSystem::KeyMap<TargetElement>* elementMap = nullptr;

        void Execute(Engine::Entity entity, const Engine::LocalToWorld& transform,
                     const UniqueIDComponent& id, const InspectionResultComponent& result) const;
    };

    struct FindNearestTargetJob
    {
        AxisPair axis = AxisPair::XY;
        const QuadrantSystem::KeyMap<TargetElement>* targetMap = nullptr;

        void Execute(const Engine::LocalToWorld& transform, TargetComponent& target) const;
        void TryFindNearestTarget(std::int32_t key, const Engine::Vector3& position, float& nearest,
                                  TargetElement& element) const;
    };

private:
    void OnCreate() override;
    void OnUpdate() override;

    Engine::Query<QuadrantFindTag, const Engine::LocalToWorld, TargetComponent, InPlay> m_FindQuery{
        *this, Engine::Required};
    Engine::Query<InspectionTargetTag, const Engine::LocalToWorld, const UniqueIDComponent,
                  const InspectionResultComponent, InPlay>
        m_TargetQuery{*this, Engine::Required};
    QuadrantSystem::KeyMap<TargetElement> m_TargetMap;
};

} // namespace Orvane
