#pragma once

#include "game/flocking/BoidComponents.h"

#include "engine/ecs/Transforms.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Orvane
{

struct SpeedComponent;

/// The 32-bit xorshift generator of the flocking systems. Seeds come from `Seed`, never from a clock.
class BoidRandom
{
public:
    explicit BoidRandom(std::uint32_t seed) : m_State(seed) { Step(); }

    /// (n + 1) × 167160769, wrapping.
    static std::uint32_t Seed(std::uint32_t n) { return (n + 1u) * 167160769u; }

    /// In [0, 1), from the current state; then steps.
    float Next();
    float Range(const Engine::Vector2& range) { return range.x + Next() * (range.y - range.x); }
    /// Three draws less one half, normalised safely.
    Engine::Vector3 Direction();

private:
    void Step();

    std::uint32_t m_State;
};

/// The helpers and per-frame passes that the flocking systems share.
class BoidUtils
{
public:
    BoidUtils() = delete;

    /// The record of a careful pass: position and forward axis, flattened.
    struct CellData
    {
        Engine::Vector3 position{0.0f};
        Engine::Vector3 velocity{0.0f};
    };

    struct ObstacleData
    {
        BoidObstacleType type = BoidObstacleType::Box;
        float radiusSqr = 0.0f;
        Engine::Vector3 position{0.0f};
        Engine::Vector3 size{0.0f};
    };

    /// The vector divided by its length, or zero when its squared length is not above the smallest normal
    /// float.
    static Engine::Vector3 Normalise(const Engine::Vector3& vector);
    /// Forward along `direction`, up as near to world up as can be; the identity when degenerate.
    static Engine::Quaternion SafeLookRotation(const Engine::Vector3& direction);
    /// Sets to zero the coordinate that the movement plane drops.
    static Engine::Vector3 Flatten(const Engine::Vector3& vector, BoidMovementAxis axis);

    /// Places a new boid on the sphere of `radius` about `center`; false (transform unchanged) for `Default`
    /// and unknown directions.
    static bool Place(Engine::LocalTransform& transform, const Engine::Vector3& center, float radius,
                      const Engine::Vector3& direction, float scale, BoidInitialDirection initDirection);

    /// The hash cell of a position: its floor per coordinate, as int32 (the lowest value when out of range or
    /// not a number), hashed in unsigned 32-bit arithmetic.
    static std::uint32_t CellKey(const Engine::Vector3& position, float inverseBoidRadius);

    /// The fast passes of one school. The arrays have one entry per boid; the merge sums each hash cell into
    /// its first boid, the representative.
    struct FastCells
    {
        std::vector<std::int32_t> cellCount;
        std::vector<std::int32_t> cellIndices;
        std::vector<Engine::Vector3> cellVelocities;
        std::vector<Engine::Vector3> cellSeparation;
        std::vector<Engine::Vector3> cellAlignment;
        std::vector<std::int32_t> cellObstaclePosIndex;
        std::vector<float> cellObstacleDistance;
    };

    /// One boid into the cell arrays; returns its cell key.
    static std::uint32_t InitialCell(FastCells& cells, int index, const Engine::LocalTransform& transform,
                                     BoidMovementAxis moveAxis, float inverseBoidRadius);
    /// Merges the boids of equal keys (`keys[i]` of boid i) into their first boid, with the nearest obstacle.
    static void MergeCells(FastCells& cells, std::span<const std::uint32_t> keys,
                           std::span<const Engine::Vector3> obstaclePositions);

    /// The careful evaluation of boid `index` against all others: returns whether it is inside its nearest
    /// obstacle and writes the push away from it and the wanted heading.
    static bool EvaluateCellVelocity(int index, std::span<const CellData> cellDatas,
                                     std::span<const ObstacleData> obstacleDatas,
                                     const Engine::Vector3& target, float neighbourDistance,
                                     float obstacleForce, const Engine::Vector3& cohesionScale,
                                     Engine::Vector3& avoidance, Engine::Vector3& velocity);

    /// Advances a scatter boid's path point by its move speed over the real time since its last advance.
    static void FillTarget(BoidLinearComponent& linear, const SpeedComponent& speed, float realTime);

    /// Whether the obstacle is in the way of schools of `classify`.
    static bool Affects(const BoidObstacleComponent& obstacle, std::int32_t classify);

    /// The careful steering of one boid; writes its transform, cache and speed.
    static void CarefulSteer(float deltaTime, bool existObstacle, const Engine::Vector3& avoidance,
                             const Engine::Vector3& evaluated, const CellData& cellData,
                             Engine::LocalTransform& transform, CellComponent& cell, SpeedComponent& speed);

    /// The fast steering of boid `index` towards `target`.
    static void FastSteer(float deltaTime, float obstacleDistance, const Engine::Vector3& target, int index,
                          const FastCells& cells, std::span<const Engine::Vector3> obstaclePositions,
                          Engine::LocalTransform& transform, SpeedComponent& speed);

    /// The frame time of the steering systems: at most 0.05 s, and 0.05 s when not a number.
    static float StepTime(float deltaTime);

    /// Separation, alignment and the pull to the target weigh 1, 1 and 2 in fast steering.
    static constexpr float SeparationWeight = 1.0f;
    static constexpr float AlignmentWeight = 1.0f;
    static constexpr float FollowTargetWeight = 2.0f;

    /// A school's neighbour distance, eased from 0.1 towards its own. Main thread only.
    static float GetSmoothDistance(const BoidComponent& key);
    static void ExitSmoothDistance(const BoidComponent& key);
    static void Reset();
    static void Clear();
};

/// A distance that eases from 0.1 towards the one it was made with, slowly at first.
class SmoothDistance
{
public:
    explicit SmoothDistance(float intendedDistance) : m_IntendedDistance(intendedDistance) {}

    /// Eases once by the frame time `deltaTime` and returns the current distance.
    float Distance(float deltaTime);
    float Distance();
    void Reset() { m_RealDistance = 0.1f; }

private:
    float m_RealDistance = 0.1f;
    float m_IntendedDistance;
    float m_SmoothRate = 10.0f;
};

} // namespace Orvane
