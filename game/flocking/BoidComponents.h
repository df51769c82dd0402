#pragma once

#include "engine/base/Enum.h"
#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <vector>

namespace Orvane
{

/// The points of a path.
struct LinearPointBlob
{
    std::vector<Engine::Vector3> points;
};

/// The members of a flock and their values.
struct BoidGroupProperties
{
    std::vector<std::uint32_t> identifies;
    std::vector<std::int32_t> values;
};

/// The ids of what an obstacle stands for.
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

/// A flock member that follows a path.
struct BoidLinearComponent
{
    Engine::Blob<LinearPointBlob> blob;
};

/// A flock leader that follows a path.
struct BoidLeaderComponent
{
    Engine::Blob<LinearPointBlob> blob;
};

/// A flock.
struct BoidGroupComponent
{
    Engine::Blob<BoidGroupProperties> blob;
};

/// An obstacle that flocks steer around.
struct BoidObstacleComponent
{
    BoidObstacleType collisionType = BoidObstacleType::Box;
    Engine::Vector3 obstacleSize{0.0f};
    Engine::Blob<ObstacleIDBlob> blob;
};

/// The owner of a blob of a flocking component; it outlives the entity, so that the blob goes after it.
template <class T>
struct BoidCleanupComponent
{
    static constexpr auto Kind = Engine::ComponentKind::Cleanup;

    Engine::Blob<T> blob;

    /// Lets go of the blob, if there is one.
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

} // namespace Orvane
