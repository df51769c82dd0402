#pragma once

#include "engine/base/Enum.h"
#include "engine/math/Vector.h"
#include "kernel/data/tables/CollisionMode.h"
#include "kernel/world/ObstacleRange.h"

#include <memory>
#include <span>
#include <vector>

namespace Orvane
{

/// The world's static obstacles, a flat list of simple shapes, and the one question asked of them: is a point
/// inside any? Main thread only; the shapes themselves may be used anywhere.
class ObstacleManager final
{
public:
    using Range = ObstacleRange;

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
