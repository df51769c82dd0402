#pragma once

#include "engine/ecs/System.h"
#include "engine/physics/Bodies.h"
#include "game/core/physics/PhysicsComponents.h"
#include "game/flocking/BoidComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "kernel/Kernel.h"

namespace Orvane
{

/// Gives each entity that holds a collider or a flocking blob the cleanup component that keeps it until the
/// entity is gone, at the end of the simulation. An entity whose `RemoveTag` is on gets none.
class EntityAddCleanupSystem final : public System
{
public:
    using UpdateInGroup = FirstSystemGroup;

    /// Records the cleanup component of one kind for each entity of the kind that lacks it.
    template <class Data, class Cleanup>
    struct AddCleanupJob
    {
        explicit AddCleanupJob(System& owner) : query(owner) {}

        Query<const Data, Absent<Cleanup>, Without<RemoveTag>> query;

        void Run(const ParallelCommands& parallelCmd) const;
    };

    using AddCleanupBoidLinearJob = AddCleanupJob<BoidLinearComponent, BoidLinearCleanupComponent>;
    using AddCleanupBoidLeaderJob = AddCleanupJob<BoidLeaderComponent, BoidLeaderCleanupComponent>;
    using AddCleanupBoidGroupJob = AddCleanupJob<BoidGroupComponent, BoidGroupCleanupComponent>;
    using AddCleanupBoidObstacleJob = AddCleanupJob<BoidObstacleComponent, BoidObstacleCleanupComponent>;
    using AddCleanupColliderJob = AddCleanupJob<BodyCollider, ColliderCleanupComponent>;

private:
    void OnUpdate() override;

    AddCleanupBoidLinearJob m_Linear{*this};
    AddCleanupBoidLeaderJob m_Leader{*this};
    AddCleanupBoidGroupJob m_Group{*this};
    AddCleanupBoidObstacleJob m_Obstacle{*this};
    AddCleanupColliderJob m_Collider{*this};
};

/// Frees the colliders and flocking blobs of entities that are gone, and removes their cleanup components at
/// the start of the next presentation phase, which lets the shells go.
class EntityDataCleanupSystem final : public System
{
public:
    using UpdateInGroup = CleanupSystemGroup;

    /// Frees the blob of each shell of one kind and records the removal of its cleanup component.
    template <class Data, class Cleanup>
    struct CleanupJob
    {
        explicit CleanupJob(System& owner) : query(owner) {}

        Query<Cleanup, Absent<BaseTag, Data>> query;

        void Run(const ParallelCommands& parallelCmd) const;
    };

    using CleanupBoidLinearJob = CleanupJob<BoidLinearComponent, BoidLinearCleanupComponent>;
    using CleanupBoidLeaderJob = CleanupJob<BoidLeaderComponent, BoidLeaderCleanupComponent>;
    using CleanupBoidGroupJob = CleanupJob<BoidGroupComponent, BoidGroupCleanupComponent>;
    using CleanupBoidObstacleJob = CleanupJob<BoidObstacleComponent, BoidObstacleCleanupComponent>;
    using CleanupColliderJob = CleanupJob<BodyCollider, ColliderCleanupComponent>;

private:
    void OnUpdate() override;

    CleanupBoidLinearJob m_Linear{*this};
    CleanupBoidLeaderJob m_Leader{*this};
    CleanupBoidGroupJob m_Group{*this};
    CleanupBoidObstacleJob m_Obstacle{*this};
    CleanupColliderJob m_Collider{*this};
};

} // namespace Orvane
