#pragma once

#include "game/ground/InPlay.h"
#include "game/targets/QuadrantSystem.h"

namespace Orvane
{

/// Gives each range finder whose find tag is on the nearest opponent within its own radius, in the 3 × 3
/// quadrant cells around it, and then switches the tag off. A finder that finds nothing loses its current
/// target, keeps its standing one, and searches again next frame.
class TargetRangeFindSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    /// Files every target under its key.
    struct FillTargetJob
    {
        AxisPair axis = AxisPair::XY;
        QuadrantSystem::KeyMap<InfluenceTarget>* targetMap = nullptr;

        void Execute(Engine::Entity entity, const Engine::LocalToWorld& transform,
                     const InfluenceTag& influence, const UniqueIDComponent& id) const;
    };

    /// The nearest opponent within `findDistSq`, bound included; `Null` when there is none.
    struct FindTargetJob
    {
        AxisPair axis = AxisPair::XY;
        const QuadrantSystem::KeyMap<InfluenceTarget>* targetMap = nullptr;

        InfluenceTarget Execute(const Engine::LocalToWorld& transform, const InfluenceTag& influence,
                                const TargetRangeComponent& range) const;
    };

private:
    void OnCreate() override;
    void OnUpdate() override;

    Engine::Query<TargetTag, const InfluenceTag, const UniqueIDComponent, const Engine::LocalToWorld, InPlay>
        m_TargetQuery{*this, Engine::Required};
    Engine::Query<TargetRangeFindTag, const InfluenceTag, const TargetRangeComponent,
                  const Engine::LocalToWorld, TargetComponent, InPlay>
        m_FindQuery{*this, Engine::Required};
    QuadrantSystem::KeyMap<InfluenceTarget> m_TargetMap;
};

} // namespace Orvane
