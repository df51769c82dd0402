#pragma once

#include "engine/base/Enum.h"
#include "engine/math/Vector.h"
#include "kernel/world/CollisionMode.h"

#include <memory>
#include <span>
#include <vector>

namespace Orvane
{

enum class RangeType : std::int32_t
{
    Unknown = 0,
    Rectangle = 1,
    Circle = 2,
    Box = 3,
    Sphere = 4,
    Cylinder = 5,
    Capsule = 6,
    Mesh = 7,
};
ORVANE_ENUM(RangeType, Unknown, Rectangle, Circle, Box, Sphere, Cylinder, Capsule, Mesh)

/// The world's static obstacles, a flat list of simple shapes, and the one question asked of them: is a point
/// inside any? Main thread only; the shapes themselves may be used anywhere.
class ObstacleManager final
{
public:
    /// A shape: obstacles, areas that steered entities stay inside, debug outlines. `Rectangle` and `Circle`
    /// lie in the XY plane; `size` holds full extents; cylinders and capsules run along their local Y axis.
    struct Range
    {
        RangeType type = RangeType::Unknown;
        float radius = 0.0f;
        Engine::Vector3 center{0.0f};
        Engine::Vector3 size{0.0f};
        Engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};

        static const Range Null;

        bool IsValid() const { return type >= RangeType::Rectangle && type <= RangeType::Capsule; }

        /// Bounds are inclusive and widened by `offset`; always false for `Mesh` and `Unknown`.
        bool InRange(const Engine::Vector3& position, const Engine::Vector3& offset) const;
        bool InRange(const Engine::Vector3& position) const
        {
            return InRange(position, Engine::Vector3(0.0f));
        }

        /// The position itself when inside, else the closest point of the shape. Beyond a cylinder's end that
        /// point lies on the sphere around the end point.
        Engine::Vector3 RangePosition(const Engine::Vector3& position) const;

        /// The two ends of the axis of a cylinder or capsule.
        void CalculateEndpoints(Engine::Vector3& point0, Engine::Vector3& point1) const;

        void Debug() const;

        bool Equals(const Range& other) const;
        bool operator==(const Range& other) const { return Equals(other); }
        std::size_t GetHashCode() const;
    };

    /// The inside scan over the obstacles: writes whether the first range holding the position was found.
    struct ImpedeJob
    {
        Engine::Vector3 offset{0.0f};
        Engine::Vector3 position{0.0f};
        const std::vector<Range>* obstacles = nullptr;
        bool* result = nullptr;

        void Execute() const;
    };

    static constexpr int mc_InitialCapacity = 2000;

    static void Initialize();
    static void Exit();

    /// Keeps the storage.
    static void Clear();

    /// Stores any range but `Range::Null`, invalid types included.
    static void AddObstacle(const Range& obstacle);
    static void AddObstacles(std::span<const Range> obstacles);

    /// Adds the colliders of scene block `blockID` placed at `position`, once the scene-block table is there.
    static void AddObstacleBlock(int blockID, const Engine::Vector3& position);

    static bool IsImpeded(const Engine::Vector3& position)
    {
        return IsImpeded(position, Engine::Vector3(0.0f));
    }

    /// False while the store is missing. Shares one answer slot: never call it from two threads at once.
    static bool IsImpeded(const Engine::Vector3& position, const Engine::Vector3& offset);

    static void Debug();

    static RangeType Convert(CollisionMode mode);

private:
    static std::unique_ptr<std::vector<Range>> ms_Obstacles;
    static std::unique_ptr<bool> ms_Result;
};

} // namespace Orvane
