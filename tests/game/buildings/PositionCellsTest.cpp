/*
 * Files random positions, two of them not finite, in a PositionCells and compares its searches
 * with a direct test of every position. The plain search must return strictly ascending indices
 * that include each position within reach along all three axes, though it may return others from
 * nearby cells. The filtered search must equal the plain result passed through the same condition.
 * A second test bounds how many candidates a search over a flat field may return and checks that
 * searches can come back empty.
 */
#include "game/buildings/PositionCells.h"
#include "engine/math/Random.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <iterator>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

bool WithinAlongEachAxis(const Vector3& position, const Vector3& center, float reach)
{
    return std::abs(position.x - center.x) <= reach && std::abs(position.y - center.y) <= reach &&
           std::abs(position.z - center.z) <= reach;
}

TEST(PositionCellsTest, ASearchMeetsEveryPositionWithinItsReachInAscendingOrderAndNoneThatIsNotFinite)
{
    const struct
    {
        const char* layout;
        Vector3 low;
        Vector3 high;
        float largestReach;
    } layouts[] = {
        {"a cube about the origin", Vector3(-50.0f), Vector3(50.0f), 7.0f},
        {"a flat field far out", Vector3(1000.0f, 0.0f, -2000.0f), Vector3(1100.0f, 0.0f, -1900.0f), 3.0f},
        {"a tiny reach over a wide spread", Vector3(-1e6f), Vector3(1e6f), 0.001f},
        {"no reach", Vector3(-5.0f), Vector3(5.0f), 0.0f},
    };
    for (const auto& [layout, low, high, largestReach] : layouts)
    {
        // The seed is the same for each layout, so a failing layout and search number can be run
        // again with the same values.
        Xorshift random(0x9e37u);
        const auto inside = [&] {
            return Vector3(random.NextFloat(low.x, high.x), random.NextFloat(low.y, high.y),
                           random.NextFloat(low.z, high.z));
        };
        std::vector<Vector3> positions;
        positions.reserve(2'000);
        for (int index = 0; index < 2'000; ++index)
            positions.push_back(inside());
        // The non-finite positions go in at 7 and then 11. The second insertion lies behind the
        // first, so it does not move index 7, and the checks below can name both by number.
        positions.insert(positions.begin() + 7, Vector3(NAN, 0.0f, 0.0f));
        positions.insert(positions.begin() + 11, Vector3(0.0f, INFINITY, 0.0f));
        PositionCells cells;
        cells.File(positions, largestReach);

        std::vector<std::uint32_t> near;
        for (int search = 0; search < 200; ++search)
        {
            // Half the searches stand on a position, so that some lie exactly on the edge of the reach.
            const float reach = largestReach * random.NextFloat();
            // Odd searches start at index 21, past both non-finite entries, and end at 219. Adding
            // the reach to a vector shifts all three axes, so the position sits at the edge on
            // each of them.
            const Vector3 center =
                search % 2 == 0 ? inside() : positions[static_cast<std::size_t>(search) + 20] + reach;
            cells.Near(center, reach, near);
            // Sorted with no equal neighbours means that no index is given twice. The binary
            // search further down also needs this order.
            ASSERT_TRUE(std::ranges::is_sorted(near) && std::ranges::adjacent_find(near) == near.end())
                << layout;
            // A search that keeps only some positions gives exactly those of the whole search, in its order.
            const float within = reach * reach;
            const auto inSphere = [&](const Vector3& position) {
                const Vector3 d = position - center;
                return d.x * d.x + d.y * d.y + d.z * d.z <= within;
            };
            // The index beside the position is the one that the search gives for it.
            const auto keep = [&](const Vector3& position, std::uint32_t index) {
                EXPECT_EQ(position, positions[index]);
                return index % 3 != 0 && inSphere(position);
            };
            std::vector<std::uint32_t> kept;
            cells.Near(center, reach, keep, kept);
            std::vector<std::uint32_t> expected;
            std::ranges::copy_if(near, std::back_inserter(expected), [&](std::uint32_t index) {
                return index % 3 != 0 && inSphere(positions[index]);
            });
            ASSERT_EQ(kept, expected) << layout << ", search " << search;
            for (std::uint32_t index = 0; index < positions.size(); ++index)
            {
                const bool found = std::ranges::binary_search(near, index);
                // Only one direction is checked: a position within reach must be found, while one
                // that is found may lie outside it.
                if (WithinAlongEachAxis(positions[index], center, reach))
                {
                    ASSERT_TRUE(found) << layout << ": position " << index << ", search " << search;
                }
                if (index == 7 || index == 11)
                {
                    ASSERT_FALSE(found) << layout;
                }
            }
        }
    }
}

TEST(PositionCellsTest, ASearchMeetsOnlyTheCellsAroundIt)
{
    // 10,000 positions over a field of 100 by 100: a search of reach 5 around a point meets the cells of at
    // most three times that reach along each axis, a small part of the field.
    std::vector<Vector3> positions;
    positions.reserve(10'000);
    Xorshift random(0x2545u);
    for (int index = 0; index < 10'000; ++index)
        positions.emplace_back(random.NextFloat(0.0f, 100.0f), 0.0f, random.NextFloat(0.0f, 100.0f));
    PositionCells cells;
    cells.File(positions, 5.0f);
    std::vector<std::uint32_t> near;
    cells.Near(Vector3(50.0f, 0.0f, 50.0f), 5.0f, near);
    // The square within reach is 10 by 10, which holds about 100 of the 10,000 positions.
    EXPECT_GT(near.size(), 50u);
    // The limit works out as 10,000 * 225 / 10,000 + 100 = 325.
    EXPECT_LT(near.size(), 10'000u * 15u * 15u / (100u * 100u) + 100u);

    // The list still holds the previous result, so finding it empty shows that a search replaces
    // the contents instead of adding to them.
    cells.Near(Vector3(50.0f, 0.0f, 200.0f), 5.0f, near);
    EXPECT_TRUE(near.empty()) << "a search beyond every position";
    cells.File({}, 5.0f);
    cells.Near(Vector3(50.0f, 0.0f, 50.0f), 5.0f, near);
    EXPECT_TRUE(near.empty()) << "nothing filed";
}

} // namespace
} // namespace Orvane::Tests
