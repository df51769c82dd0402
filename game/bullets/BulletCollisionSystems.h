#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/bullets/BulletPoolComponents.h"
#include "game/core/physics/PhysicsComponents.h"
#include "game/ground/BulletTag.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"

namespace Orvane
{

/// Turns the trigger contacts of bullets into hits: each opponent touched receives the bullet's hit record
/// at the bullet's position, the hit effect is queued, the opponent is ignored for the row's memory time,
/// and the bullet is released once its pierce is spent. Only the game-logic module creates it, for the
/// bullets that it gives trigger bodies.
class BulletCollisionSystem final : public Engine::System
{
public:
    using UpdateInGroup = LastSystemGroup;

private:
    void OnCreate() override;
    void OnUpdate() override;

    Engine::Query<const BulletTag, const StatefulTriggerEvent, const Engine::LocalToWorld,
                  const BulletCommonComponent, CollisionBufElement, BulletParamComponent,
                  Engine::Without<RemoveTag>>
        m_Query{*this, Engine::Required};
};

/// Turns the collision contacts of pool bullets into hits and bounces: opponents are struck as by the
/// trigger system, with the position the bullet had at the start of the frame; a neutral object ends the
/// bullet, or, for a rebounding row, turns it to the mirror of its heading about the contact normal until
/// its bounces are spent.
class BulletBounceCollisionSystem final : public Engine::System
{
public:
    using UpdateInGroup = LastSystemGroup;

private:
    void OnCreate() override;
    void OnUpdate() override;

    Engine::Query<const BulletTag, const StatefulCollisionEvent, const Engine::LocalToWorld,
                  const BulletCommonComponent, Engine::LocalTransform, BulletParamComponent,
                  CollisionBufElement, Engine::Without<RemoveTag>>
        m_Query{*this, Engine::Required};
};

} // namespace Orvane
