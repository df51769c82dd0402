/*
 * Does the arithmetic of schooling for single boids and for hash cells: random draws, placement,
 * steering, path following and a smoothed neighbour distance. The careful path weighs a boid
 * against its whole school in EvaluateCellVelocity and then moves it in CarefulSteer. The fast
 * path needs InitialCell for all boids of a school, then MergeCells once, then FastSteer, which
 * reads the merged sums. Apart from the list of smoothed distances, which lives for the whole
 * program, state is passed in by the caller. Directions too short to normalise become zero
 * vectors, and the steering relies on that instead of testing for them.
 */
#include "game/flocking/BoidUtils.h"

#include "game/ground/movement/SpeedComponent.h"

#include "engine/math/Rotation.h"
#include "engine/scene/FrameTime.h"
#include "kernel/core/math/TrajectoryUtils.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr float SmallestNormal = 1.17549435e-38f;

/// The floor as int32; the lowest value when it does not fit or is not a number.
std::int32_t FloorToInt(float value)
{
    const float floored = std::floor(value);
    // Written as a negation so that NaN, which fails both comparisons, also takes the fallback.
    // The upper bound is strict because 2147483648 is a float but does not fit an int32, and
    // casting it would be undefined.
    if (!(floored >= -2147483648.0f && floored < 2147483648.0f))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(floored);
}

struct SmoothEntry
{
    BoidComponent key;
    SmoothDistance distance;
};

std::vector<SmoothEntry>& Smooths()
{
    static std::vector<SmoothEntry> smooths;
    return smooths;
}

// The pointer holds only until the list next grows or is cleared, as growth may move the entries.
SmoothEntry* FindSmooth(const BoidComponent& key)
{
    for (SmoothEntry& entry : Smooths())
        if (entry.key == key)
            return &entry;
    return nullptr;
}

} // namespace

// A xorshift step. A state of zero would stay zero for good, so the seed must not be zero.
void BoidRandom::Step()
{
    m_State ^= m_State << 13;
    m_State ^= m_State >> 17;
    m_State ^= m_State << 5;
}

float BoidRandom::Next()
{
    // The top 23 bits of the state become the mantissa of a float in [1, 2), and subtracting 1
    // gives [0, 1). A state of 0x80000000 gives the bits 0x3FC00000, which is 1.5, and so returns
    // 0.5.
    const float value = std::bit_cast<float>(0x3F800000u | (m_State >> 9)) - 1.0f;
    Step();
    return value;
}

Vector3 BoidRandom::Direction()
{
    // Separate statements fix the order of the draws; as arguments of one call their order would
    // be unspecified.
    const float x = Next() - 0.5f;
    const float y = Next() - 0.5f;
    const float z = Next() - 0.5f;
    return BoidUtils::Normalise(Vector3(x, y, z));
}

Vector3 BoidUtils::Normalise(const Vector3& vector)
{
    const float lengthSq = LengthSquared(vector);
    // A NaN length fails the comparison too and gives the zero vector.
    return lengthSq > SmallestNormal ? vector / std::sqrt(lengthSq) : Vector3(0.0f);
}

Quaternion BoidUtils::SafeLookRotation(const Vector3& direction)
{
    if (LengthSquared(direction) <= 1e-35f)
        return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
    const Vector3 forward = Normalise(direction);
    // The cross product vanishes when forward points straight up or down, where Up can't settle
    // the roll, so the identity is returned.
    if (LengthSquared(Cross(Axis::Up, forward)) <= 1e-35f)
        return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
    return LookRotation(forward, Axis::Up);
}

Vector3 BoidUtils::Flatten(const Vector3& vector, BoidMovementAxis axis)
{
    Vector3 flat = vector;
    switch (axis)
    {
    case BoidMovementAxis::XY:
        flat.z = 0.0f;
        break;
    case BoidMovementAxis::XZ:
        flat.y = 0.0f;
        break;
    case BoidMovementAxis::YZ:
        flat.x = 0.0f;
        break;
    case BoidMovementAxis::XYZ:
        break;
    }
    return flat;
}

// Writes the transform only when initDirection is a known value; otherwise it returns false and
// leaves the transform as it was.
bool BoidUtils::Place(LocalTransform& transform, const Vector3& center, float radius,
                      const Vector3& direction, float scale, BoidInitialDirection initDirection)
{
    const Vector3 position = center + direction * radius;
    const Vector3 offset = position - center;
    Quaternion rotation;
    switch (initDirection)
    {
    case BoidInitialDirection::Disperse:
        rotation = SafeLookRotation(Normalise(offset));
        break;
    case BoidInitialDirection::Gather:
        rotation = SafeLookRotation(Normalise(-offset));
        break;
    case BoidInitialDirection::Movement:
    {
        // A turn of 90 radians about the radial direction.
        const Vector3 axis = Normalise(offset) * 0.8509035f;
        rotation = Quaternion(0.52532196f, axis.x, axis.y, axis.z);
        break;
    }
    case BoidInitialDirection::Random:
        // Uses the drawn direction and not the offset, so it still gives a heading when the radius
        // is zero.
        rotation = SafeLookRotation(direction);
        break;
    default:
        return false;
    }
    transform.position = position;
    transform.rotation = rotation;
    transform.scale = scale;
    return true;
}

// Floors each scaled coordinate and mixes the three with wrapping unsigned arithmetic. With an
// inverse radius of 0.5, x = 5 falls in cell 2 and x = -1 in cell -1, so the cells on both sides
// of zero keep the same width. Different cells can share a key, and MergeCells then treats them as
// one.
std::uint32_t BoidUtils::CellKey(const Vector3& position, float inverseBoidRadius)
{
    const auto x = static_cast<std::uint32_t>(FloorToInt(position.x * inverseBoidRadius));
    const auto y = static_cast<std::uint32_t>(FloorToInt(position.y * inverseBoidRadius));
    const auto z = static_cast<std::uint32_t>(FloorToInt(position.z * inverseBoidRadius));
    return x * 0x4C7F6DD1u + y * 0x4822A3E9u + z * 0xAAC3C25Du + 0xD21D0945u;
}

// Writes only the entries of its own index, so boids may be filed in parallel. The count is left
// alone: the caller must have set it to 1.
std::uint32_t BoidUtils::InitialCell(FastCells& cells, int index, const LocalTransform& transform,
                                     BoidMovementAxis moveAxis, float inverseBoidRadius)
{
    const auto i = static_cast<std::size_t>(index);
    const Vector3 forward = transform.Forward();
    cells.cellAlignment[i] = forward;
    cells.cellVelocities[i] = Flatten(forward, moveAxis);
    cells.cellSeparation[i] = Flatten(transform.position, moveAxis);
    return CellKey(transform.position, inverseBoidRadius);
}

// The first boid of each key becomes its representative and gathers the sums; the others only
// point to it through cellIndices. Keys {7, 9, 7} give indices {0, 1, 0} and a count of 2 at place
// 0. It changes the arrays in place, so a second run without refilling them would count boids
// twice.
void BoidUtils::MergeCells(FastCells& cells, std::span<const std::uint32_t> keys,
                           std::span<const Vector3> obstaclePositions)
{
    std::unordered_map<std::uint32_t, int> representatives;
    representatives.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
    {
        const auto [found, first] = representatives.try_emplace(keys[i], static_cast<int>(i));
        if (first)
        {
            cells.cellIndices[i] = static_cast<int>(i);
            cells.cellObstaclePosIndex[i] = -1;
            cells.cellObstacleDistance[i] = std::numeric_limits<float>::max();
            // No other boid has been added yet, so the nearest obstacle is measured from the first
            // boid's position, not from the centre of the finished cell.
            const Vector3 point = cells.cellSeparation[i] / static_cast<float>(cells.cellCount[i]);
            float nearest = std::numeric_limits<float>::infinity();
            for (std::size_t k = 0; k < obstaclePositions.size(); ++k)
            {
                const float distanceSq = DistanceSquared(point, obstaclePositions[k]);
                // The first obstacle is taken whatever its distance, so a list with entries always
                // leaves a valid index.
                if (k == 0 || distanceSq < nearest)
                {
                    nearest = distanceSq;
                    cells.cellObstaclePosIndex[i] = static_cast<int>(k);
                    cells.cellObstacleDistance[i] = std::sqrt(distanceSq);
                }
            }
            continue;
        }
        const auto r = static_cast<std::size_t>(found->second);
        cells.cellCount[r] += 1;
        cells.cellSeparation[r] += cells.cellSeparation[i];
        cells.cellAlignment[r] += cells.cellAlignment[i];
        cells.cellIndices[i] = static_cast<int>(r);
    }
}

// Gives the steering of one boid from its school, and apart from it the push out of an obstacle,
// which CarefulSteer adds. Only the obstacle whose centre is nearest is tested. The return value
// tells whether the boid is inside it.
bool BoidUtils::EvaluateCellVelocity(int index, std::span<const CellData> cellDatas,
                                     std::span<const ObstacleData> obstacleDatas, const Vector3& target,
                                     float neighbourDistance, float obstacleForce,
                                     const Vector3& cohesionScale, Vector3& avoidance, Vector3& velocity)
{
    const Vector3 p = cellDatas[static_cast<std::size_t>(index)].position;

    avoidance = Vector3(0.0f);
    bool inside = false;
    if (!obstacleDatas.empty())
    {
        std::size_t nearest = 0;
        float nearestSq = DistanceSquared(p, obstacleDatas[0].position);
        for (std::size_t k = 1; k < obstacleDatas.size(); ++k)
        {
            const float distanceSq = DistanceSquared(p, obstacleDatas[k].position);
            if (distanceSq < nearestSq)
            {
                nearestSq = distanceSq;
                nearest = k;
            }
        }
        const ObstacleData& obstacle = obstacleDatas[nearest];
        if (obstacle.type == BoidObstacleType::Box)
        {
            // A box spans its size, half to each side, while otherwise size.x is the radius: with
            // size.x = 4 a box reaches 2 from its centre and the other shape 4.
            const Vector3 offset = p - obstacle.position;
            inside = std::abs(offset.x) <= obstacle.size.x * 0.5f &&
                     std::abs(offset.y) <= obstacle.size.y * 0.5f &&
                     std::abs(offset.z) <= obstacle.size.z * 0.5f;
        }
        else
        {
            inside = nearestSq <= obstacle.radiusSqr;
        }
        if (inside)
            avoidance = Normalise(p - obstacle.position) * obstacleForce;
    }

    Vector3 separation(0.0f);
    Vector3 alignment(0.0f);
    // The target counts as one neighbour. A boid with no others near is therefore drawn straight
    // to it, and the divisions by count never divide by zero.
    Vector3 centre = target;
    float count = 1.0f;
    BoidRandom random(BoidRandom::Seed(2u * static_cast<std::uint32_t>(index)));
    const float u = random.Next();
    const float neighbourDistanceSqr = neighbourDistance * neighbourDistance;
    for (std::size_t j = 0; j < cellDatas.size(); ++j)
    {
        if (j == static_cast<std::size_t>(index))
            continue;
        const Vector3 q = cellDatas[j].position;
        const float distanceSq = DistanceSquared(q, p);
        // The strict comparison leaves no neighbours when neighbourDistance is zero, so the
        // division by it below is not reached.
        if (!(distanceSq < neighbourDistanceSqr))
            continue;
        const float d = std::sqrt(distanceSq);
        // The push fades linearly with distance: for a neighbourDistance of 4 it is 0.75 at d = 1
        // and 0.25 at d = 3. Boids at the same point have no direction apart, so they are pushed
        // by u along all three axes.
        if (d > 0.0f)
            separation += (p - q) * std::clamp(1.0f - d / neighbourDistance, 0.0f, 1.0f) / d;
        else
            separation += Vector3(u);
        alignment += cellDatas[j].velocity;
        centre += q;
        count += 1.0f;
    }
    alignment /= count;
    centre /= count;
    // A cohesionScale of 0 leaves an axis as it is, and -1 removes its pull.
    const Vector3 cohesion = Normalise((centre - p) * (Vector3(1.0f) + cohesionScale));
    velocity = separation + alignment + cohesion;
    return inside;
}

// Position, index and time advance together or not at all. If no point is found, the old time
// stays and the distance goes on growing: at speed 2 it is 1 after half a second and 2 after a
// whole one.
void BoidUtils::FillTarget(BoidLinearComponent& linear, const SpeedComponent& speed, float realTime)
{
    const float distance = speed.currentMove * (realTime - linear.time);
    if (distance > 0.0f && linear.blob)
    {
        int index = 0;
        Vector3 reached(0.0f);
        if (TrajectoryUtils::EvaluateLineIndex(distance, linear.index, linear.position,
                                               linear.blob->positions, index, reached))
        {
            linear.position = reached;
            linear.index = index;
            linear.time = realTime;
        }
    }
}

bool BoidUtils::Affects(const BoidObstacleComponent& obstacle, std::int32_t classify)
{
    return obstacle.blob &&
           std::ranges::find(obstacle.blob->obstacles, classify) != obstacle.blob->obstacles.end();
}

void BoidUtils::CarefulSteer(float deltaTime, bool existObstacle, const Vector3& avoidance,
                             const Vector3& evaluated, const CellData& cellData, LocalTransform& transform,
                             CellComponent& cell, SpeedComponent& speed)
{
    const Vector3 vel = cellData.velocity;
    Vector3 e = evaluated;
    const float turn = speed.currentTurn * deltaTime;
    if (existObstacle)
    {
        cell.avoidanceCache = avoidance;
        e += cell.avoidanceCache;
    }
    else if (cell.avoidanceCache != Vector3(0.0f))
    {
        // Outside the obstacle the last push fades instead of stopping at once: with a deltaTime
        // of 0.05 and a currentMove of 4, a cached 10 becomes 8.
        cell.avoidanceCache += (Vector3(0.0f) - cell.avoidanceCache) * (deltaTime * speed.currentMove);
        e += cell.avoidanceCache;
    }
    const Vector3 d = Normalise(vel + (e - vel) * turn);
    const float moveSpeed = speed.MoveSpeed(existObstacle, deltaTime);
    // Moves from the transform's own position, since the one in cellData may have been flattened.
    transform.position += d * moveSpeed * deltaTime;
    transform.rotation = SafeLookRotation(d);
}

void BoidUtils::FastSteer(float deltaTime, float obstacleDistance, const Vector3& target, int index,
                          const FastCells& cells, std::span<const Vector3> obstaclePositions,
                          LocalTransform& transform, SpeedComponent& speed)
{
    const auto i = static_cast<std::size_t>(index);
    const Vector3 p = transform.position;
    const auto c = static_cast<std::size_t>(cells.cellIndices[i]);
    const auto m = static_cast<float>(cells.cellCount[c]);
    const Vector3 vel = cells.cellVelocities[i];

    // This is m times the offset from the cell's mean position. For boids at x = 1 and x = 3, the
    // first gets 1 * 2 - 4 = -2 and turns away from the other.
    const Vector3 separation = Normalise(p * m - cells.cellSeparation[c]) * SeparationWeight;
    const Vector3 alignment = Normalise(cells.cellAlignment[c] / m - vel) * AlignmentWeight;
    const Vector3 follow = Normalise(target - p) * FollowTargetWeight;
    Vector3 head = Normalise(separation + alignment + follow);
    bool obstacle = false;
    const int obstacleIndex = cells.cellObstaclePosIndex[c];
    if (obstacleIndex != -1 && cells.cellObstacleDistance[c] - obstacleDistance < 0.0f &&
        static_cast<std::size_t>(obstacleIndex) < obstaclePositions.size())
    {
        const Vector3 o = obstaclePositions[static_cast<std::size_t>(obstacleIndex)];
        // Near an obstacle this replaces the steering altogether, heading for the point at
        // obstacleDistance from it on the boid's side. With o at 0, p at x = 1 and a distance of
        // 3, head is 2 along x.
        head = o + Normalise(p - o) * obstacleDistance - p;
        obstacle = true;
    }
    const Vector3 d = Normalise(vel + (head - vel) * deltaTime);
    const float moveSpeed = speed.MoveSpeed(obstacle, deltaTime);
    transform.position = p + d * moveSpeed * deltaTime;
    transform.rotation = SafeLookRotation(d);
}

float BoidUtils::StepTime(float deltaTime)
{
    // Caps long frames, so 0.2 becomes 0.05 while 0.016 passes unchanged.
    return std::isnan(deltaTime) || deltaTime > 0.05f ? 0.05f : deltaTime;
}

float SmoothDistance::Distance(float deltaTime)
{
    if (m_RealDistance != m_IntendedDistance)
    {
        // The clamp keeps the step from overshooting. From 2 towards 4 with a rate of 0.5 and a
        // deltaTime of 0.1, the distance becomes 2.4 and then the rate 0.55, so later steps are
        // smaller.
        m_RealDistance +=
            (m_IntendedDistance - m_RealDistance) * std::clamp(deltaTime / m_SmoothRate, 0.0f, 1.0f);
        m_SmoothRate += std::clamp(deltaTime, 0.0f, 1.0f) * (1.0f - m_SmoothRate);
    }
    return m_RealDistance;
}

float SmoothDistance::Distance()
{
    return Distance(FrameTime::Delta());
}

// Each call advances the smoothing by the frame's delta, so a second call for the same key in one
// frame moves it further.
float BoidUtils::GetSmoothDistance(const BoidComponent& key)
{
    SmoothEntry* entry = FindSmooth(key);
    if (!entry)
        entry = &Smooths().emplace_back(SmoothEntry{key, SmoothDistance(key.neighbourDistance)});
    return entry->distance.Distance();
}

void BoidUtils::ExitSmoothDistance(const BoidComponent& key)
{
    if (SmoothEntry* entry = FindSmooth(key))
        entry->distance.Reset();
}

void BoidUtils::Reset()
{
    for (SmoothEntry& entry : Smooths())
        entry.distance.Reset();
}

// Unlike Reset, this drops the entries, so the next request for a key starts afresh from its
// neighbourDistance.
void BoidUtils::Clear()
{
    Smooths().clear();
}

} // namespace Orvane
