#pragma once

#include "engine/math/Vector.h"
#include "kernel/world/PathFindMode.h"

#include <cmath>
#include <cstdlib>

namespace Orvane
{

/// Distance costs between two cells. Pure, so jobs call them in parallel. The metrics count in different
/// units: the diagonal cost 10 per straight step, the Manhattan and Euclidean costs 1.
class PathFindUtils
{
public:
    PathFindUtils() = delete;

    static constexpr int MOVE_STRAIGHT_COST = 10;
    static constexpr int MOVE_DIAGONAL_COST = 14;

    static int CalculateDiagonalCost(const Engine::Vector2Int& a, const Engine::Vector2Int& b)
    {
        const int dx = Difference(a.x, b.x);
        const int dy = Difference(a.y, b.y);
        const int shorter = dx < dy ? dx : dy;
        const int longer = dx < dy ? dy : dx;
        return MOVE_DIAGONAL_COST * shorter + MOVE_STRAIGHT_COST * (longer - shorter);
    }

    static int CalculateManhattanCost(const Engine::Vector2Int& a, const Engine::Vector2Int& b)
    {
        return Difference(a.x, b.x) + Difference(a.y, b.y);
    }

    /// The square root in single precision, truncated toward zero.
    static int CalculateEuclideanCost(const Engine::Vector2Int& a, const Engine::Vector2Int& b)
    {
        const float dx = static_cast<float>(Difference(a.x, b.x));
        const float dy = static_cast<float>(Difference(a.y, b.y));
        return static_cast<int>(std::sqrt(dx * dx + dy * dy));
    }

    /// Any value outside the enumeration counts as `Diagonal`.
    static int CalculateDistanceCost(const Engine::Vector2Int& a, const Engine::Vector2Int& b,
                                     PathFindMode mode)
    {
        switch (mode)
        {
        case PathFindMode::Manhattan:
            return CalculateManhattanCost(a, b);
        case PathFindMode::Euclidean:
        case PathFindMode::EuclideanFree:
            return CalculateEuclideanCost(a, b);
        default:
            return CalculateDiagonalCost(a, b);
        }
    }

private:
    // Cells lie inside a grid, whose sides fit an int many times over.
    static int Difference(int a, int b) { return a > b ? a - b : b - a; }
};

} // namespace Orvane
