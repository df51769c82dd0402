/*
 * Builds a battle world for the target tests and places entities in it at exact positions. A world
 * has to exist before Place, MoveTo or Target is called, since they work on its entities. A placed
 * or moved entity can be searched for at its new position without a frame in between.
 */
#pragma once

#include "engine/ecs/Transforms.h"
#include "engine/math/Matrix.h"
#include "game/ground/DieTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/InfluenceComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/StaticComponents.h"
#include "game/ground/targets/TargetComponents.h"
#include "tests/game/ecs/GameWorldTest.h"

namespace Orvane::Tests
{

/// The world of the play field in battle mode, with entities placed by hand.
class TargetWorldTest : public GameWorldTest
{
protected:
    // The core world comes first: the systems are added to it, and the axis goes into its
    // StaticParamComponent singleton.
    static Engine::World& BattleWorld(AxisPair axis = AxisPair::XY)
    {
        Engine::World& world = CoreWorld();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
        Entities().Singleton<StaticParamComponent>()->axis = axis;
        return world;
    }

    /// At `position`, with its world matrix valid at once and its removal and death tags off.
    template <class... Ts>
    static Engine::Entity Place(const Engine::Vector3& position, Ts... more)
    {
        const Engine::Entity entity = Entities().Create(
            Engine::LocalTransform{.position = position},
            Engine::LocalToWorld{
                Engine::TRS(position, Engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f), Engine::Vector3(1.0f))},
            RemoveTag{}, DieTag{}, std::move(more)...);
        // Both tags are present but off, so a test can kill or remove an entity by switching one
        // on.
        Entities().SetEnabled<RemoveTag>(entity, false);
        Entities().SetEnabled<DieTag>(entity, false);
        return entity;
    }

    static void MoveTo(Engine::Entity entity, const Engine::Vector3& position)
    {
        // Both components are written, so code that reads the world matrix sees the move before
        // the next frame.
        Entities().Get<Engine::LocalTransform>(entity).position = position;
        Entities().Get<Engine::LocalToWorld>(entity).value =
            Engine::TRS(position, Engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f), Engine::Vector3(1.0f));
    }

    static TargetComponent& Target(Engine::Entity entity) { return Entities().Get<TargetComponent>(entity); }
};

} // namespace Orvane::Tests
