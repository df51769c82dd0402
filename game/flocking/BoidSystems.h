#pragma once

#include "game/flocking/BoidComponents.h"
#include "game/ground/DieTag.h"
#include "game/ground/InPlay.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/movement/MoveComponents.h"
#include "game/ground/movement/SpeedComponent.h"
#include "game/ground/targets/TargetComponent.h"

#include "engine/ecs/Query.h"
#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"

#include <memory>

namespace Orvane
{

struct SchoolFrame;

/// Expands each group into its cells in one frame: copies of the prototype, placed about the group's centre,
/// with the group's unique ids, lives and drawn looks. The group and the prototype go at the end of the pass.
class BoidGroupSystem final : public Engine::System
{
public:
    using UpdateInGroup = BoidSystemGroup;

private:
    void OnUpdate() override;

    Engine::Query<BoidLeaderComponent, BoidGroupComponent, Engine::Without<RemoveTag>> m_Groups{
        *this, Engine::Required};
};

/// Takes the drawing ranges off the cells that are steered, once they are made.
class BoidAssistSystem final : public Engine::System
{
public:
    using UpdateInGroup = BoidSystemGroup;

    BoidAssistSystem();

private:
    void OnUpdate() override;

    Engine::Query<BoidCellComponent,
                  Engine::Any<BoidTag, BoidFocusTag, BoidFocusFastTag, BoidScatterTag, BoidScatterFastTag>,
                  Engine::Without<RemoveTag>>
        m_Cells{*this, Engine::Required};
};

/// Gives the cells marked as other cells their looks and takes them out of every school.
class OtherCellSystem final : public Engine::System
{
public:
    using UpdateInGroup = BoidSystemGroup;

private:
    void OnUpdate() override;

    Engine::Query<OtherCellTag, const BoidCellComponent, Engine::LocalTransform, TimeToLiveComponent,
                  Engine::Without<RemoveTag>>
        m_Replace{*this};
    Engine::Query<OtherCellTag, BoidComponent, Engine::Without<RemoveTag>> m_Remove{*this};
};

/// Obstacles that schools steer around.
using BoidObstacleQuery =
    Engine::Query<BoidObstacleTag, const BoidObstacleComponent, const Engine::LocalToWorld, InPlay>;

/// Schools of the careful focus mode: each boid weighs every other boid of its school and swims to the
/// school's target, away from the obstacles it is inside.
class FocusBoidSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

    FocusBoidSystem();
    ~FocusBoidSystem() override;

private:
    void OnUpdate() override;

    Engine::Query<BoidFocusTag, BoidComponent, TargetComponent, Engine::LocalTransform, CellComponent,
                  SpeedComponent, InPlay, Engine::Without<IgnoreBoidTag, IgnoreMoveTag>>
        m_BoidQuery{*this, Engine::Required};
    Engine::Query<BoidComponent, const TargetComponent, Engine::Any<BoidFocusTag>,
                  Engine::Without<IgnoreBoidTag, IgnoreMoveTag>, InPlay>
        m_TargetQuery{*this};
    BoidObstacleQuery m_ObstacleQuery{*this};
    std::unique_ptr<SchoolFrame> m_Frame;
};

/// Schools of the fast focus mode: boids steer by the sums of their hash cells.
class FocusFastBoidSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

    FocusFastBoidSystem();
    ~FocusFastBoidSystem() override;

private:
    void OnUpdate() override;

    Engine::Query<BoidFocusFastTag, BoidComponent, TargetComponent, SpeedComponent, Engine::LocalTransform,
                  InPlay, Engine::Without<IgnoreBoidTag, IgnoreMoveTag>>
        m_BoidQuery{*this, Engine::Required};
    Engine::Query<BoidComponent, const TargetComponent, Engine::Any<BoidFocusFastTag>,
                  Engine::Without<IgnoreBoidTag, IgnoreMoveTag>, InPlay>
        m_TargetQuery{*this};
    BoidObstacleQuery m_ObstacleQuery{*this};
    std::unique_ptr<SchoolFrame> m_Frame;
};

/// Schools of the careful scatter mode: each boid follows its own point along its path.
class ScatterBoidSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

    ScatterBoidSystem();
    ~ScatterBoidSystem() override;

private:
    void OnUpdate() override;

    Engine::Query<BoidScatterTag, BoidComponent, BoidLinearComponent, Engine::LocalTransform, CellComponent,
                  SpeedComponent, InPlay, Engine::Without<IgnoreBoidTag, IgnoreMoveTag>>
        m_BoidQuery{*this, Engine::Required};
    BoidObstacleQuery m_ObstacleQuery{*this};
    std::unique_ptr<SchoolFrame> m_Frame;
};

/// Schools of the fast scatter mode.
class ScatterFastBoidSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

    ScatterFastBoidSystem();
    ~ScatterFastBoidSystem() override;

private:
    void OnUpdate() override;

    Engine::Query<BoidScatterFastTag, BoidComponent, BoidLinearComponent, Engine::LocalTransform,
                  SpeedComponent, InPlay, Engine::Without<IgnoreBoidTag, IgnoreMoveTag>>
        m_BoidQuery{*this, Engine::Required};
    BoidObstacleQuery m_ObstacleQuery{*this};
    std::unique_ptr<SchoolFrame> m_Frame;
};

} // namespace Orvane
