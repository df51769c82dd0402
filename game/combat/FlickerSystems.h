#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/ground/DieTag.h"
#include "game/ground/InPlay.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/combat/FlickerComponents.h"
#include "game/ground/tool/ToolMoveTag.h"

namespace Orvane
{

/// Takes the waiting hits of flickering entities, in any state: each is to be hidden for its recover time.
class FlickerHitSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

private:
    void OnUpdate() override;

    Engine::Query<const FlickerHitTag, const Engine::LocalToWorld, FlickerComponent, InPlay> m_Query{
        *this, Engine::Required};
};

/// Hides and shows flickering entities on their schedule by moving them to the parking point and back.
class FlickerSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

    /// One frame of a flicker at `position`.
    static void Step(FlickerComponent& flicker, Engine::Vector3& position, float deltaTime);

private:
    void OnUpdate() override;

    Engine::Query<FlickerComponent, Engine::LocalTransform, InPlay, Engine::Absent<ToolMoveTag>> m_Query{
        *this, Engine::Required};
};

} // namespace Orvane
