#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/buildings/ToolMoveTag.h"
#include "game/combat/FlickerComponents.h"
#include "game/ground/DieTag.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "kernel/Kernel.h"

namespace Orvane
{

/// Takes the waiting hits of flickering entities, in any state: each is to be hidden for its recover time.
class FlickerHitSystem final : public System
{
public:
    using UpdateInGroup = CommonLogicGroup;

private:
    void OnUpdate() override;

    Query<const FlickerHitTag, const LocalToWorld, FlickerComponent, Without<RemoveTag, DieTag>> m_Query{
        *this, Required};
};

/// Hides and shows flickering entities on their schedule by moving them to the parking point and back.
class FlickerSystem final : public System
{
public:
    using UpdateInGroup = PreTransformGroup;

    /// One frame of a flicker at `position`.
    static void Step(FlickerComponent& flicker, Vector3& position, float deltaTime);

private:
    void OnUpdate() override;

    Query<FlickerComponent, LocalTransform, Without<RemoveTag, DieTag>, Absent<ToolMoveTag>> m_Query{
        *this, Required};
};

} // namespace Orvane
