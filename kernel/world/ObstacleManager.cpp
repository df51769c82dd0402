/*
 * Keeps a list of simple shapes and answers whether a point, widened by an offset, touches one of
 * them. `Initialize` allocates the list and the result; before it and after `Exit`, adding and
 * testing do nothing. Shapes come in directly or from a block's table row, which may arrive later.
 * `IsImpeded` runs a job over the list, and the geometry itself is in `ObstacleRange`.
 */
#include "kernel/world/ObstacleManager.h"

#include "engine/math/Rotation.h"
#include "kernel/core/math/MathUtils.h"
#include "kernel/core/render/DrawUtils.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/SceneBlockSOConfig.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr Color mc_DebugColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
// Below this length an axis cannot be normalized reliably, and a cylinder is treated as a sphere.
constexpr float mc_ShortAxis = 1e-6f;
constexpr int mc_RoundSegments = 12;
constexpr int mc_CylinderSegments = 16;

float Largest(float a, float b)
{
    return std::max(a, b);
}

/// The point at `radius` from `center` towards `position`, or the position itself when it lies within.
Vector3 Radial(const Vector3& center, const Vector3& position, float radius)
{
    const float distance = glm::length(position - center);
    // Also covers a point at the centre, where the division below would be by 0. Otherwise a point
    // 10 away with radius 4 comes back 4 away, in the same direction.
    if (radius >= distance)
        return position;
    return center + (position - center) / distance * radius;
}

std::size_t HashOf(float value)
{
    return std::hash<float>()(value);
}

} // namespace

const ObstacleRange ObstacleRange::Null{};

std::unique_ptr<std::vector<ObstacleManager::Range>> ObstacleManager::ms_Obstacles;
std::unique_ptr<bool> ObstacleManager::ms_Result;

// The end points lie half of `size.y` either way along the rotated y axis. For a capsule these are
// the centres of the round ends, so its full height is `size.y` plus two radii.
void ObstacleRange::CalculateEndpoints(Vector3& point0, Vector3& point1) const
{
    point0 = center + rotation * Vector3(0.0f, -size.y / 2.0f, 0.0f);
    point1 = center + rotation * Vector3(0.0f, size.y / 2.0f, 0.0f);
}

bool ObstacleRange::InRange(const Vector3& position, const Vector3& offset) const
{
    switch (type)
    {
    // The two flat shapes look at x and y only; any z counts as inside.
    case RangeType::Rectangle:
        return std::abs(position.x - center.x) <= size.x / 2.0f + offset.x &&
               std::abs(position.y - center.y) <= size.y / 2.0f + offset.y;
    case RangeType::Circle:
    {
        const Vector2 delta(position.x - center.x, position.y - center.y);
        // A circle has one reach, so the larger of the two offsets widens it in every direction.
        const float reach = radius + Largest(offset.x, offset.y);
        return glm::dot(delta, delta) <= reach * reach;
    }
    case RangeType::Box:
    {
        // Brings the point into the box's own frame, where the test is three plain comparisons.
        // The offset is therefore added along the box's axes, not the world's.
        const Vector3 local = glm::inverse(rotation) * (position - center);
        const Vector3 half = size / 2.0f + offset;
        return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y && std::abs(local.z) <= half.z;
    }
    case RangeType::Sphere:
    {
        const Vector3 delta = position - center;
        // The whole length of the offset is added: (3, 4, 0) extends the radius by 5. Capsules do
        // the same.
        const float reach = radius + glm::length(offset);
        return glm::dot(delta, delta) <= reach * reach;
    }
    case RangeType::Cylinder:
    {
        Vector3 point0;
        Vector3 point1;
        CalculateEndpoints(point0, point1);
        const Vector3 axis = point1 - point0;
        const float length = glm::length(axis);
        // Without a usable axis there is no direction to measure along, so the test is passed to a
        // sphere of the same radius.
        if (length < mc_ShortAxis)
            return ObstacleRange{RangeType::Sphere, radius, center, size, rotation}.InRange(position, offset);
        const Vector3 along = axis / length;
        // Distance along the axis from the lower end. With a height of 4 and an `offset.y` of 1,
        // values from −1 to 5 are accepted.
        const float t = glm::dot(position - point0, along);
        if (t < -offset.y || t > length + offset.y)
            return false;
        // What remains after taking away the part along the axis is the distance from the axis,
        // which only `offset.x` and `offset.z` widen.
        const Vector3 delta = position - (point0 + along * t);
        const float reach = radius + Largest(offset.x, offset.z);
        return glm::dot(delta, delta) <= reach * reach;
    }
    case RangeType::Capsule:
    {
        Vector3 point0;
        Vector3 point1;
        CalculateEndpoints(point0, point1);
        const float reach = radius + glm::length(offset);
        return MathUtils::PointToSegmentDistanceSq(position, point0, point1) <= reach * reach;
    }
    // Neither has a shape to test here, so such an obstacle never impedes.
    case RangeType::Mesh:
    case RangeType::Unknown:
        break;
    }
    return false;
}

Vector3 ObstacleRange::RangePosition(const Vector3& position) const
{
    // A point that is already inside stays where it is; the cases below deal with points outside.
    if (InRange(position))
        return position;

    switch (type)
    {
    case RangeType::Rectangle:
        return {std::clamp(position.x, center.x - size.x / 2.0f, center.x + size.x / 2.0f),
                std::clamp(position.y, center.y - size.y / 2.0f, center.y + size.y / 2.0f), position.z};
    case RangeType::Circle:
    {
        // The centre is moved to the point's own z, so the pull towards it stays in the plane and
        // z is kept.
        const Vector3 flatCenter(center.x, center.y, position.z);
        return Radial(flatCenter, position, radius);
    }
    case RangeType::Box:
    {
        const Vector3 half = size / 2.0f;
        // Clamped in the box's frame and then turned back, which gives the nearest point of a
        // rotated box.
        const Vector3 local = glm::clamp(glm::inverse(rotation) * (position - center), -half, half);
        return center + rotation * local;
    }
    case RangeType::Sphere:
        return Radial(center, position, radius);
    case RangeType::Cylinder:
    {
        Vector3 point0;
        Vector3 point1;
        CalculateEndpoints(point0, point1);
        const Vector3 axis = point1 - point0;
        const float length = glm::length(axis);
        if (length < mc_ShortAxis)
            return Radial(center, position, radius);
        const Vector3 along = axis / length;
        const float t = std::clamp(glm::dot(position - point0, along), 0.0f, length);
        return Radial(point0 + along * t, position, radius);
    }
    case RangeType::Capsule:
    {
        Vector3 point0;
        Vector3 point1;
        CalculateEndpoints(point0, point1);
        // A capsule is the set of points within `radius` of its segment, so the pull goes towards
        // the closest point of that segment.
        return Radial(MathUtils::PointToSegmentClosestPoint(position, point0, point1), position, radius);
    }
    case RangeType::Mesh:
    case RangeType::Unknown:
        break;
    }
    return position;
}

void ObstacleRange::Debug() const
{
    switch (type)
    {
    case RangeType::Rectangle:
        DrawUtils::RectangleXY(center, size, mc_DebugColor);
        break;
    case RangeType::Circle:
        DrawUtils::CircleXY(center, radius, mc_DebugColor, mc_RoundSegments);
        break;
    case RangeType::Box:
        DrawUtils::Box(center, rotation, size, mc_DebugColor);
        break;
    case RangeType::Sphere:
        DrawUtils::Sphere(center, radius, mc_DebugColor, mc_RoundSegments);
        break;
    case RangeType::Cylinder:
        DrawUtils::Cylinder(center, rotation, size.y, radius, mc_DebugColor, mc_CylinderSegments);
        break;
    case RangeType::Capsule:
    {
        Vector3 point0;
        Vector3 point1;
        CalculateEndpoints(point0, point1);
        DrawUtils::Capsule(point0, point1, radius, mc_DebugColor, mc_RoundSegments);
        break;
    }
    case RangeType::Mesh:
    case RangeType::Unknown:
        break;
    }
}

bool ObstacleRange::Equals(const ObstacleRange& other) const
{
    // No positive float is below `denorm_min`, so the radii must match exactly, like the other
    // fields. The rotation is compared by component: a quaternion and its negation turn alike but
    // count as different.
    return type == other.type && std::abs(radius - other.radius) < std::numeric_limits<float>::denorm_min() &&
           center == other.center && size == other.size && rotation.x == other.rotation.x &&
           rotation.y == other.rotation.y && rotation.z == other.rotation.z && rotation.w == other.rotation.w;
}

std::size_t ObstacleRange::GetHashCode() const
{
    // Shifts bind tighter than `^`, so each component is shifted before it is mixed in, and (1, 2,
    // 0) does not simply hash like (2, 1, 0). The hash uses the same fields as `Equals`; a field
    // added to one belongs in both.
    const std::size_t centerHash = HashOf(center.x) ^ HashOf(center.y) << 1 ^ HashOf(center.z) << 2;
    const std::size_t sizeHash = HashOf(size.x) ^ HashOf(size.y) << 1 ^ HashOf(size.z) << 2;
    const std::size_t rotationHash =
        HashOf(rotation.x) ^ HashOf(rotation.y) << 1 ^ HashOf(rotation.z) << 2 ^ HashOf(rotation.w) << 3;
    return static_cast<std::size_t>(type) ^ HashOf(radius) ^ centerHash ^ sizeHash ^ rotationHash;
}

// Clears the result first, since it still holds the answer of the previous run, and stops at the
// first shape hit. The job owns neither the list nor the result.
void ObstacleManager::ImpedeJob::Execute() const
{
    *result = false;
    for (const Range& obstacle : *obstacles)
    {
        if (obstacle.InRange(position, offset))
        {
            *result = true;
            return;
        }
    }
}

// May be called again: what exists is kept, including obstacles already added.
void ObstacleManager::Initialize()
{
    if (!ms_Obstacles)
    {
        ms_Obstacles = std::make_unique<std::vector<Range>>();
        ms_Obstacles->reserve(mc_InitialCapacity);
    }
    if (!ms_Result)
        ms_Result = std::make_unique<bool>(false);
}

void ObstacleManager::Exit()
{
    ms_Obstacles.reset();
    ms_Result.reset();
}

// Empties the list but keeps it allocated, so obstacles can be added again without `Initialize`.
void ObstacleManager::Clear()
{
    if (ms_Obstacles)
        ms_Obstacles->clear();
}

void ObstacleManager::AddObstacle(const Range& obstacle)
{
    // This is where all additions pass, so the late ones from `AddObstacleBlock` also find out
    // here whether the list still exists.
    if (ms_Obstacles && obstacle != Range::Null)
        ms_Obstacles->push_back(obstacle);
}

void ObstacleManager::AddObstacles(std::span<const Range> obstacles)
{
    for (const Range& obstacle : obstacles)
        AddObstacle(obstacle);
}

void ObstacleManager::AddObstacleBlock(int blockID, const Vector3& position)
{
    if (!ms_Obstacles || blockID <= 0)
        return;

    DataSOManager::AsyncGet<SceneBlockSOConfig>([blockID, position](const SceneBlockSOConfig& table) {
        const SceneBlockSOData* block = table.Get(blockID);
        if (!block || !block->ExistCollider())
            return;

        if (!block->compound)
        {
            // The block's centre is relative to `position`: (0, 1, 0) placed at (10, 0, 5) gives
            // (10, 1, 5). The radius and the box size are both passed on, and the shape decides
            // which of them it uses.
            AddObstacle({Convert(block->colliderMode), block->sphereRadius, block->center + position,
                         block->boxSize, FromEuler(block->eulerAngles)});
            return;
        }
        // The three lists are parallel and the loop follows the centres, so the sizes and angles
        // must be at least as long. Every part of a compound block is a box, whatever
        // `colliderMode` says.
        for (std::size_t index = 0; index < block->colliderCenters.size(); ++index)
        {
            AddObstacle({RangeType::Box, 0.0f, block->colliderCenters[index] + position,
                         block->colliderSizes[index], FromEuler(block->colliderEulers[index])});
        }
    });
}

bool ObstacleManager::IsImpeded(const Vector3& position, const Vector3& offset)
{
    if (!ms_Obstacles || !ms_Result)
        return false;

    // The offset comes before the position; both are vectors, so swapping them would still
    // compile. The job runs to its end in this call, and the shared result is read straight after,
    // before another query can overwrite it.
    ImpedeJob{offset, position, ms_Obstacles.get(), ms_Result.get()}.Execute();
    return *ms_Result;
}

void ObstacleManager::Debug()
{
    if (!ms_Obstacles)
        return;
    for (const Range& obstacle : *ms_Obstacles)
        obstacle.Debug();
}

// Modes without a volume become `Unknown`, which `InRange` never reports as hit.
RangeType ObstacleManager::Convert(CollisionMode mode)
{
    switch (mode)
    {
    case CollisionMode::Sphere:
        return RangeType::Sphere;
    case CollisionMode::Box:
        return RangeType::Box;
    case CollisionMode::Cylinder:
        return RangeType::Cylinder;
    case CollisionMode::Capsule:
        return RangeType::Capsule;
    case CollisionMode::Mesh:
        return RangeType::Mesh;
    case CollisionMode::None:
    case CollisionMode::Ray:
        break;
    }
    return RangeType::Unknown;
}

} // namespace Orvane
