#pragma once

#include "engine/math/Vector.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace Orvane
{

/// A frame's positions filed into a box of equal cubic cells, so that a search around a point meets the
/// positions of the cells that its reach overlaps instead of all of them. The cells are half as large as the
/// largest reach asked for, or larger, and never many more than the positions.
///
/// A position that is not finite is filed nowhere: no finite sphere holds it.
class PositionCells
{
public:
    /// Files `positions` by their index, for searches that reach at most `largestReach`.
    void File(std::span<const Engine::Vector3> positions, float largestReach);

    /// Fills `indices` with the indices, ascending, of the filed positions in the cells that the cube of half
    /// side `reach` around `center` overlaps: every position within `reach` of `center` along each axis, as
    /// float arithmetic measures it, and others near it. `center` and `reach` must be finite.
    void Near(const Engine::Vector3& center, float reach, std::vector<std::uint32_t>& indices)
    {
        Near(
            center, reach, [](const Engine::Vector3&, std::uint32_t) { return true; }, indices);
    }

    /// The same search, keeping only the positions for which `keep(position, index)` holds: they are tested
    /// where they lie in their cells, and only those kept are put in order.
    template <class Keep>
    void Near(const Engine::Vector3& center, float reach, const Keep& keep,
              std::vector<std::uint32_t>& indices)
    {
        indices.clear();
        Cell low{};
        Cell high{};
        if (!Reach(center, reach, low, high))
            return;
        // The kept are marked by index and read back in order, which no longer costs a merge of the cells'
        // runs.
        std::size_t firstWord = m_Marks.size();
        std::size_t lastWord = 0;
        for (std::int64_t z = low[2]; z <= high[2]; ++z)
        {
            for (std::int64_t y = low[1]; y <= high[1]; ++y)
            {
                for (std::int64_t x = low[0]; x <= high[0]; ++x)
                {
                    const std::size_t slot = Slot({x, y, z});
                    for (std::uint32_t filed = m_Starts[slot]; filed < m_Starts[slot + 1]; ++filed)
                    {
                        const std::uint32_t index = m_Filed[filed];
                        if (keep(m_FiledPositions[filed], index))
                        {
                            const std::size_t word = index / mc_WordBits;
                            m_Marks[word] |= std::uint64_t{1} << (index % mc_WordBits);
                            firstWord = std::min(firstWord, word);
                            lastWord = std::max(lastWord, word);
                        }
                    }
                }
            }
        }
        for (std::size_t word = firstWord; word <= lastWord && word < m_Marks.size(); ++word)
        {
            for (std::uint64_t marks = std::exchange(m_Marks[word], 0); marks != 0; marks &= marks - 1)
                indices.push_back(static_cast<std::uint32_t>(
                    word * mc_WordBits + static_cast<std::size_t>(std::countr_zero(marks))));
        }
    }

private:
    using Cell = std::array<std::int64_t, 3>;

    /// The cells that the cube of half side `reach` around `center` overlaps, from `low` to `high`; false
    /// where it overlaps none.
    bool Reach(const Engine::Vector3& center, float reach, Cell& low, Cell& high) const;

    /// The cell along `axis` that holds `coordinate`, or the nearest one of the box.
    std::int64_t Column(int axis, double coordinate) const;
    std::size_t Slot(const Cell& cell) const;

    /// The lowest and the highest coordinates of the filed positions.
    std::array<double, 3> m_Corner{};
    std::array<double, 3> m_Upper{};
    std::array<std::int64_t, 3> m_Counts{};
    double m_Side = 1.0;
    /// Where each cell's run begins in `m_Filed`, with the end of the last one after them.
    std::vector<std::uint32_t> m_Starts;
    /// The indices of the filed positions, cell by cell, ascending within each.
    std::vector<std::uint32_t> m_Filed;
    /// The position of each of `m_Filed`, beside it.
    std::vector<Engine::Vector3> m_FiledPositions;
    std::vector<std::uint32_t> m_SlotOf;
    static constexpr std::size_t mc_WordBits = 64;
    /// A bit for each index, set while a search holds it; clear between searches.
    std::vector<std::uint64_t> m_Marks;
};

} // namespace Orvane
