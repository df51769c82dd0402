/*
 * Checks the helpers that resize, copy and edit shared arrays, parallel maps and plain vectors.
 * Much of it is about return values: several helpers report whether a container was kept or
 * replaced, and the meaning of true differs between them. The containers keep their state within a
 * test, so the calls depend on the ones before.
 */
#include "kernel/core/jobs/NativeCollectionsExtension.h"

#include <gmock/gmock.h>

namespace Orvane
{

using namespace Engine;

namespace
{

using Native = NativeCollectionsExtension;
using testing::ElementsAre;

std::vector<int> Elements(const SharedArray<int>& array)
{
    return {array.begin(), array.end()};
}

TEST(NativeCollectionsTest, ContainersAreKeptOnlyWhenTheirLengthFits)
{
    SharedArray<int> array;
    // True means that the container was kept. An array not yet created has to be made even for
    // length 0.
    EXPECT_FALSE(Native::MakeLength(array, 0));
    EXPECT_FALSE(Native::MakeLength(array, 8));
    Native::FloodArray(array, 7);
    EXPECT_TRUE(Native::MakeLength(array, 8));
    EXPECT_TRUE(Native::EnsureMinLength(array, 6));
    // The negative length throws before the array is touched, so the eight sevens are still there.
    EXPECT_THROW(Native::MakeLength(array, -1), std::out_of_range);
    EXPECT_EQ(Elements(array), std::vector(8, 7));
    // Eight elements are fewer than 10, so a new array of 10 + 4 is made. Its elements are zero:
    // the old ones are not carried over.
    EXPECT_FALSE(Native::EnsureMinLength(array, 10, 4));
    EXPECT_EQ(Elements(array), std::vector(14, 0));
    Native::Release(array);
    EXPECT_FALSE(array.IsCreated());

    ParallelMap<int, int> map;
    map.Add(1, 2);
    EXPECT_TRUE(Native::MakeLength(map, 1));
    EXPECT_TRUE(map.Contains(1));
    // A change of length drops the map's pairs instead of moving them.
    EXPECT_FALSE(Native::MakeLength(map, 4));
    EXPECT_EQ(map.Count(), 0);
}

TEST(NativeCollectionsTest, CopiesReportInTheirOwnSense)
{
    std::vector list{1, 2};
    SharedArray<int> array, second;
    // From a list to an array, true means that the array already had the right length.
    EXPECT_FALSE(Native::Copy(list, array));
    EXPECT_TRUE(Native::Copy(list, array));
    // From array to array the sense is reversed: true means that the target had to be made anew.
    // Copying an array into a list reports the same way.
    EXPECT_TRUE(Native::Copy(array, second));
    EXPECT_FALSE(Native::Copy(array, second));

    std::vector back{9};
    EXPECT_TRUE(Native::Copy(second, back));
    EXPECT_FALSE(Native::Copy(second, back));
    // List to list appends, which is why 1, 2 appears twice.
    Native::Copy(back, list);
    EXPECT_THAT(list, ElementsAre(1, 2, 1, 2));
}

TEST(NativeCollectionsTest, ListsKeepTheirOrderAndRefuseBadIndices)
{
    std::vector list{4, 5, 6, 7};
    EXPECT_FALSE(Native::AddOnce(list, 7));
    EXPECT_TRUE(Native::AddOnce(list, 9));
    EXPECT_EQ(Native::RemoveAt(list, 1), 5);
    EXPECT_EQ(Native::Shift(list), 4);
    EXPECT_EQ(Native::Pop(list), 9);
    // Two elements are left, so index 2 is just past the end. The throw must leave the list as it
    // was.
    EXPECT_THROW(Native::RemoveAt(list, 2), std::out_of_range);
    EXPECT_THAT(list, ElementsAre(6, 7));

    list.clear();
    EXPECT_THROW(Native::Pop(list), std::out_of_range);
    EXPECT_THROW(Native::Shift(list), std::out_of_range);
}

TEST(NativeCollectionsTest, MultiMapRemovesEveryEqualPairAndClonesEachPairOnce)
{
    ParallelMultiMap<int, int> map;
    for (const auto& [key, value] : {std::pair{1, 10}, {1, 20}, {3, 10}, {1, 10}})
        map.Add(key, value);
    // Taken before the removals, so it still has all three values of key 1.
    const auto clone = Native::Clone(map);

    EXPECT_TRUE(Native::Remove(map, 1, 10));
    EXPECT_FALSE(Native::Remove(map, 1, 30));
    EXPECT_TRUE(Native::Contains(map, 3, 10));
    std::vector<int> values = Native::GetValues(map, 1);
    EXPECT_EQ(Native::PushValues(map, 2, values), 0);
    // Key 1 stands in the map three times. A clone that copied all its values at each occurrence
    // would push nine here, not 3.
    EXPECT_EQ(Native::PushValues(clone, 1, values), 3);
    EXPECT_THAT(values, ElementsAre(20, 10, 20, 10));
}

} // namespace
} // namespace Orvane
