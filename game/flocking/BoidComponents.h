#pragma once

#include "game/ground/BoidModes.h"

#include "engine/base/Enum.h"
#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <vector>

namespace Orvane
{

/// The points of a path, in order.
struct LinearPointBlob
{
    std::vector<Engine::Vector3> positions;
};

/// The unique id and the value of each cell of a group, by cell index.
struct BoidGroupProperties
{
    std::vector<std::uint32_t> identifies;
    std::vector<std::int32_t> values;
};

/// The school kinds (`BoidComponent::classify`) that an obstacle stands in the way of.
struct ObstacleIDBlob
{
    std::vector<std::int32_t> obstacles;
};

enum class BoidObstacleType : std::int32_t
{
    Box = 0,
    Sphere = 1,
};
ORVANE_ENUM(BoidObstacleType, Box, Sphere)

/// The school key: all boids whose values are equal in every field swim as one school.
struct BoidComponent
{
    static constexpr auto Kind = Engine::ComponentKind::Shared;

    std::int32_t classify = 0;
    BoidMovementAxis moveAxis = BoidMovementAxis::XYZ;
    float obstacleDistance = 0.0f;
    float obstacleForce = 0.0f;
    float neighbourDistance = 0.0f;
    float followSpeed = 0.0f;
    Engine::Vector3 cohesionScale{0.0f};
    Engine::Vector3 initialPosition{0.0f};

    bool operator==(const BoidComponent&) const = default;
};

/// The state of one steered boid.
struct CellComponent
{
    float moveTimeLimit = 0.0f;
    float animFactor = 0.0f;
    float animOffset = 0.0f;
    float scale = 0.0f;
    /// The smoothed push away from obstacles of careful steering.
    Engine::Vector3 avoidanceCache{0.0f};
};

/// The ranges (minimum, maximum) from which a new group cell is drawn; taken away once used.
struct BoidCellComponent
{
    BoidMode boidMode = BoidMode::FocusTarget;
    BoidInitialDirection initDirection = BoidInitialDirection::Default;
    float animFactor = 0.0f;
    Engine::Vector2 animOffset{0.0f};
    Engine::Vector2 scale{0.0f};
    Engine::Vector2 timeOffset{0.0f};
    Engine::Vector2 moveTimeLimit{0.0f};
};

/// A group that is expanded into `cellCount` copies of `cellEntity`.
struct BoidGroupComponent
{
    std::int32_t cellCount = 0;
    float overTime = 0.0f;
    float initialRadius = 0.0f;
    Engine::Vector3 initialPosition{0.0f};
    Engine::Entity cellEntity;
    Engine::Blob<BoidGroupProperties> blob;

    void VisitEntities(auto visit) { visit(cellEntity); }
};

/// What the cells of a group follow: the lead entity (focus) or the path (scatter).
struct BoidLeaderComponent
{
    bool loop = false;
    std::int32_t mode = 0;
    std::int32_t index = 0;
    float time = 0.0f;
    float speed = 0.0f;
    Engine::Vector3 offset{0.0f};
    Engine::Vector3 endPosition{0.0f};
    Engine::Entity leadEntity;
    Engine::Blob<LinearPointBlob> blob;

    void VisitEntities(auto visit) { visit(leadEntity); }
};

/// A scatter boid's own point on its path.
struct BoidLinearComponent
{
    /// The path point last passed.
    std::int32_t index = 0;
    /// The real time of the last advance.
    float time = 0.0f;
    Engine::Vector3 position{0.0f};
    Engine::Blob<LinearPointBlob> blob;
};

/// An obstacle that schools steer around.
struct BoidObstacleComponent
{
    BoidObstacleType collisionType = BoidObstacleType::Box;
    /// The full extents of a box; the radius in x for a sphere.
    Engine::Vector3 obstacleSize{0.0f};
    Engine::Blob<ObstacleIDBlob> blob;
};

struct BoidClassifyComponent
{
    std::int32_t classifyID = 0;
    std::int32_t value = 0;
};

/// The steering mode of a boid, one each.
struct BoidFocusTag
{
};
struct BoidFocusFastTag
{
};
struct BoidScatterTag
{
};
struct BoidScatterFastTag
{
};

/// Boids and targets of the compute path.
struct BoidTag
{
};
struct BoidTargetTag
{
};

/// Keeps a boid out of steering.
struct IgnoreBoidTag
{
};

/// The obstacles that steering looks at.
struct BoidObstacleTag
{
};

/// A cell that keeps its looks but leaves steering.
struct OtherCellTag
{
};

/// The owner of a blob of a flocking component; it outlives the entity, so that the blob goes after it.
/// Blobs are shared, so a path that a leader and its cells hold goes with the last of them.
template <class T>
struct BoidCleanupComponent
{
    static constexpr auto Kind = Engine::ComponentKind::Cleanup;

    Engine::Blob<T> blob;

    /// Lets go of this holder's share of the blob, if there is one.
    void Dispose() { blob.reset(); }
};

struct BoidLinearCleanupComponent : BoidCleanupComponent<LinearPointBlob>
{
};

struct BoidLeaderCleanupComponent : BoidCleanupComponent<LinearPointBlob>
{
};

struct BoidGroupCleanupComponent : BoidCleanupComponent<BoidGroupProperties>
{
};

struct BoidObstacleCleanupComponent : BoidCleanupComponent<ObstacleIDBlob>
{
};

/// One fish of the compute path's buffer, 44 bytes of 32-bit floats.
struct FishData
{
    Engine::Vector3 position{0.0f};
    Engine::Vector3 velocity{0.0f};
    float moveSpeed = 0.0f;
    float turnSpeed = 0.0f;
    float animSpeed = 0.0f;
    float animOffset = 0.0f;
    float scale = 0.0f;

    static constexpr int Size() { return 44; }
};
static_assert(sizeof(FishData) == FishData::Size());

/// One collider of the compute path's buffer, 28 bytes.
struct CollisionArea
{
    Engine::Vector3 position{0.0f};
    Engine::Vector3 size{0.0f};
    std::int32_t type = 0;

    static constexpr int Size() { return 28; }
};
static_assert(sizeof(CollisionArea) == CollisionArea::Size());

} // namespace Orvane
