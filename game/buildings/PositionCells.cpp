#include "game/buildings/PositionCells.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr std::uint32_t mc_Unfiled = std::numeric_limits<std::uint32_t>::max();
/// Float arithmetic can find a position a few units in the last place beyond a reach to be within it; a
/// search widens its reach, relative to the reach and to the size of its coordinates, by many times that.
constexpr double mc_Widening = 1.0 / 65536.0;
/// How many cells a side spans the largest reach.
constexpr double mc_CellsAReach = 2.0;

bool IsFinite(const Vector3& position)
{
    return std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z);
}

} // namespace

void PositionCells::File(std::span<const Vector3> positions, float largestReach)
{
    std::array<double, 3> low{};
    std::array<double, 3> high{};
    low.fill(std::numeric_limits<double>::infinity());
    high.fill(-std::numeric_limits<double>::infinity());
    std::size_t filedCount = 0;
    for (const Vector3& position : positions)
    {
        if (!IsFinite(position))
            continue;
        ++filedCount;
        for (int axis = 0; axis < 3; ++axis)
        {
            low[axis] = std::min(low[axis], static_cast<double>(position[axis]));
            high[axis] = std::max(high[axis], static_cast<double>(position[axis]));
        }
    }
    m_Filed.clear();
    m_FiledPositions.clear();
    m_Marks.assign(positions.size() / mc_WordBits + 1, 0);
    m_Starts.assign(1, 0);
    m_Counts = {};
    if (filedCount == 0)
        return;

    // Cells of a fraction of the largest reach, so that the cells about a search hold little beyond it,
    // larger where that would make many more cells than positions.
    const double mostCells = 2.0 * static_cast<double>(filedCount) + 8.0;
    m_Side = std::isfinite(largestReach) && largestReach > 0.0f
                 ? static_cast<double>(largestReach) / mc_CellsAReach
                 : 1.0;
    std::array<double, 3> counts{};
    for (;;)
    {
        for (int axis = 0; axis < 3; ++axis)
            counts[axis] = std::floor((high[axis] - low[axis]) / m_Side) + 1.0;
        if (counts[0] * counts[1] * counts[2] <= mostCells)
            break;
        m_Side *= 2.0;
    }
    for (int axis = 0; axis < 3; ++axis)
        m_Counts[axis] = static_cast<std::int64_t>(counts[axis]);
    m_Corner = low;
    m_Upper = high;

    // A counting sort by cell that keeps the positions of a cell in ascending order.
    const auto cellCount = static_cast<std::size_t>(m_Counts[0] * m_Counts[1] * m_Counts[2]);
    m_Starts.assign(cellCount + 1, 0);
    m_SlotOf.resize(positions.size());
    for (std::size_t index = 0; index < positions.size(); ++index)
    {
        const Vector3& position = positions[index];
        m_SlotOf[index] = IsFinite(position)
                              ? static_cast<std::uint32_t>(Slot(
                                    {Column(0, position.x), Column(1, position.y), Column(2, position.z)}))
                              : mc_Unfiled;
        if (m_SlotOf[index] != mc_Unfiled)
            ++m_Starts[m_SlotOf[index] + 1];
    }
    for (std::size_t slot = 1; slot <= cellCount; ++slot)
        m_Starts[slot] += m_Starts[slot - 1];
    m_Filed.resize(filedCount);
    m_FiledPositions.resize(filedCount);
    for (std::size_t index = 0; index < positions.size(); ++index)
    {
        if (m_SlotOf[index] == mc_Unfiled)
            continue;
        const std::uint32_t filed = m_Starts[m_SlotOf[index]]++;
        m_Filed[filed] = static_cast<std::uint32_t>(index);
        m_FiledPositions[filed] = positions[index];
    }
    // Each start has moved to the end of its cell, which is where the next cell starts.
    std::shift_right(m_Starts.begin(), m_Starts.end(), 1);
    m_Starts[0] = 0;
}

bool PositionCells::Reach(const Vector3& center, float reach, Cell& low, Cell& high) const
{
    if (m_Filed.empty())
        return false;
    for (int axis = 0; axis < 3; ++axis)
    {
        const auto coordinate = static_cast<double>(center[axis]);
        const double widened =
            std::abs(static_cast<double>(reach)) * (1.0 + mc_Widening) + std::abs(coordinate) * mc_Widening;
        if (coordinate + widened < m_Corner[axis] || coordinate - widened > m_Upper[axis])
            return false;
        low[axis] = Column(axis, coordinate - widened);
        high[axis] = Column(axis, coordinate + widened);
    }
    return true;
}

std::int64_t PositionCells::Column(int axis, double coordinate) const
{
    const double column = std::floor((coordinate - m_Corner[axis]) / m_Side);
    return static_cast<std::int64_t>(std::clamp(column, 0.0, static_cast<double>(m_Counts[axis] - 1)));
}

std::size_t PositionCells::Slot(const Cell& cell) const
{
    return static_cast<std::size_t>((cell[2] * m_Counts[1] + cell[1]) * m_Counts[0] + cell[0]);
}

} // namespace Orvane
