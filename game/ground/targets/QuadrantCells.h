#pragma once

#include "engine/base/Numeric.h"
#include "engine/math/Vector.h"
#include "kernel/core/math/AxisPair.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace Orvane
{

/// The quadrant cells: squares of 50 units on the plane of the play field, each named by one key, column plus
/// 1000 times row. Every search by cell looks into the searcher's own cell and the eight around it.
struct QuadrantCells
{
    static constexpr std::int32_t CELL_SIZE = 50;
    static constexpr std::int32_t MULTIPLIER = 1000;

    /// The 3 × 3 block around a key in the order of every search: the cell, its left and right, the row
    /// above from left to right, the row below from left to right.
    static constexpr std::array<std::int32_t, 9> mc_BlockOffsets{0,    -1,    1,     999, 1000,
                                                                 1001, -1001, -1000, -999};

    /// The key of a position's cell on the plane. Keys are exact while the row stays within about 838,000
    /// units of the origin; beyond that, and for positions that are not numbers, they saturate. Cells 1000
    /// columns apart in neighbouring rows share a key.
    static std::int32_t Key(const Engine::Vector3& position, AxisPair axis)
    {
        float u = position.x;
        float v = position.z;
        if (axis == AxisPair::XY)
            v = position.y;
        else if (axis == AxisPair::YZ)
        {
            u = position.y;
            v = position.z;
        }
        const float column = std::floor(u / static_cast<float>(CELL_SIZE));
        const float row = std::floor(v / static_cast<float>(CELL_SIZE));
        return Engine::Saturate<std::int32_t>(column + row * static_cast<float>(MULTIPLIER));
    }

    /// The keys of the block around `key`, in the search order; they wrap at the ends of the key range.
    static std::array<std::int32_t, 9> Block(std::int32_t key)
    {
        std::array<std::int32_t, 9> keys{};
        for (std::size_t i = 0; i < keys.size(); ++i)
            keys[i] = Engine::WrappingAdd(key, mc_BlockOffsets[i]);
        return keys;
    }
};

} // namespace Orvane
