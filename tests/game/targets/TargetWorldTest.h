#pragma once

#include "engine/ecs/Transforms.h"
#include "engine/math/Matrix.h"
#include "game/ground/DieTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/InfluenceComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/StaticComponents.h"
#include "game/targets/TargetComponents.h"
#include "tests/game/ecs/GameWorldTest.h"

namespace Orvane::Tests
{

/// The world of the play field in battle mode, with entities placed by hand.
class TargetWorldTest : public GameWorldTest
{
protected:
    static World& BattleWorld(AxisPair axis = AxisPair::XY)
    {
        World& world = CoreWorld();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
        Entities().Singleton<StaticParamComponent>()->axis = axis;
        return world;
    }

    /// At `position`, with its world matrix valid at once and its removal and death tags off.
    template <class... Ts>
    static Entity Place(const Vector3& position, Ts... more)
    {
        const Entity entity =
            Entities().Create(LocalTransform{.position = position},
                              LocalToWorld{TRS(position, Quaternion(1.0f, 0.0f, 0.0f, 0.0f), Vector3(1.0f))},
                              RemoveTag{}, DieTag{}, std::move(more)...);
        Entities().SetEnabled<RemoveTag>(entity, false);
        Entities().SetEnabled<DieTag>(entity, false);
        return entity;
    }

    static void MoveTo(Entity entity, const Vector3& position)
    {
        Entities().Get<LocalTransform>(entity).position = position;
        Entities().Get<LocalToWorld>(entity).value =
            TRS(position, Quaternion(1.0f, 0.0f, 0.0f, 0.0f), Vector3(1.0f));
    }

    static TargetComponent& Target(Entity entity) { return Entities().Get<TargetComponent>(entity); }
};

} // namespace Orvane::Tests
