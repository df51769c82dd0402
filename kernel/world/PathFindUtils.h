#pragma once

#include "engine/math/Vector.h"
#include "kernel/world/PathFindMode.h"
#include "kernel/world/PathNode.h"

#include <cmath>
#include <cstdlib>

namespace Orvane
{

/// Distance costs between two cells, and positions along a path of a given length, open or looped. Pure, so
/// jobs call them in parallel. The metrics count in different units: the diagonal cost 10 per straight step,
/// the Manhattan and Euclidean costs 1.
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

    static int CalculateDiagonalCost(const PathNode& a, const PathNode& b)
    {
        return CalculateDiagonalCost(Engine::Vector2Int(a.gridX, a.gridY),
                                     Engine::Vector2Int(b.gridX, b.gridY));
    }

    /// The highest position on a path of `length` points: the length itself when looped, one less when open.
    static float CalculatePosLimit(float length, bool loop)
    {
        if (!(length >= 2.0f))
            return 0.0f;
        return loop ? length : length - 1.0f;
    }

    static float CalculatePathLength(float length, bool loop)
    {
        static_cast<void>(loop);
        return length;
    }

    /// Looped with a limit of at least 1: wrapped into [0, limit). Otherwise clamped into [0, limit], a NaN
    /// position giving the limit.
    static float StandardizePosition(float pos, float limit, bool loop)
    {
        if (loop && limit >= 1.0f)
            return Wrap(pos, limit);
        return Clamp(pos, limit);
    }

    /// Wrapped into the length when looped, then clamped into [0, length]; 0 for a length below 1.
    static float StandardizeDistance(float distance, float length, bool loop)
    {
        if (!(length >= 1.0f))
            return 0.0f;
        return Clamp(loop ? Wrap(distance, length) : distance, length);
    }

private:
    static float Wrap(float value, float limit)
    {
        const float remainder = std::fmod(value, limit);
        return remainder < 0.0f ? remainder + limit : remainder;
    }

    // NaN compares false, so it takes the limit.
    static float Clamp(float value, float limit)
    {
        const float upper = value < limit ? value : limit;
        return upper > 0.0f ? upper : 0.0f;
    }

    // Cells lie inside a grid, whose sides fit an int many times over.
    static int Difference(int a, int b) { return a > b ? a - b : b - a; }
};

} // namespace Orvane
