#pragma once

#include "engine/ecs/System.h"
#include "game/bullets/EntityBulletPool.h"
#include "game/ground/StaticComponents.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/bullets/BulletComponents.h"

#include <vector>

namespace Orvane
{

/// Turns the bullet requests of the bullet mailbox into bullets once a frame: each request shows its muzzle
/// effect, draws one bullet id when it asks for verification, and lays its bullets out around the muzzle as
/// a fixed fan or with random offsets, one pool borrow per bullet. While the world is paused the requests
/// wait. The pool's templates go with the world: a later world hands out the same entities anew.
class BulletBorrowSystem final : public Engine::System
{
public:
    using UpdateInGroup = FirstSystemGroup;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    Engine::Query<BulletBufElement> m_Query{*this, Engine::Required};
    Engine::Query<const StaticParamComponent> m_ParamQuery{*this};
    /// A muzzle effect to show, and where.
    struct Muzzle
    {
        std::int32_t effectID = 0;
        Engine::Vector3 position{0.0f};
        Engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    /// The frame's bullets and muzzle effects, kept so that a frame allocates nothing.
    std::vector<EntityBulletPool::LoneBorrow> m_Borrows;
    std::vector<Muzzle> m_Muzzles;
};

} // namespace Orvane
