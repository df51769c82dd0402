/*
 * Puts the insertion-ordered map and set through insertion, erasure and copying, and joins their
 * elements into one string so that a single comparison shows the whole order.
 */
#include "engine/base/OrderedMap.h"
#include "engine/base/OrderedSet.h"
#include "engine/base/Text.h"

#include <gtest/gtest.h>

#include <ranges>

using namespace Orvane::Engine;

TEST(OrderedMapTest, KeepsTheOrderOfInsertionThroughErasingAssigningAndCopying)
{
    OrderedMap<std::string, int> map{{"z", 1}, {"a", 2}, {"m", 3}, {"z", 9}};
    // Kept to check that values stay at their address: erasing "a" and adding it again must not
    // move "m".
    const int* const last = map.TryGet(std::string_view("m"));
    EXPECT_EQ(map.at("z"), 1);
    map.insert_or_assign("z", 4);
    EXPECT_EQ(map.erase("a"), 1u);
    // An erased key that returns goes to the back, while "z", merely reassigned, keeps its front
    // place: hence "zma" and "435".
    map["a"] = 5;
    EXPECT_FALSE(map.try_emplace("m", 6).second);
    EXPECT_EQ(last, map.TryGet("m"));

    const auto copy = map;
    map.clear();
    EXPECT_EQ(Join(copy | std::views::keys, ""), "zma");
    EXPECT_EQ(Join(copy | std::views::values, ""), "435");
    EXPECT_TRUE(copy.contains("a"));
    EXPECT_THROW(map.at("a"), std::out_of_range);
}

TEST(OrderedMapTest, AValueMayUseTheMapWhileItIsDestroyed)
{
    OrderedMap<int, std::shared_ptr<void>> map;
    // The deleter runs even for a null pointer. It finds key 1 gone already, so an entry must
    // leave the map before its value is destroyed.
    map.emplace(1, std::shared_ptr<void>(nullptr, [&](void*) { EXPECT_EQ(map.erase(1), 0u); }));
    // Adds key 3 in the middle of `clear`, which must neither break nor remove the newcomer.
    map.emplace(2, std::shared_ptr<void>(nullptr, [&](void*) { map[3]; }));
    map.erase(map.begin());
    map.clear();
    EXPECT_EQ(map.size(), 1u);
    EXPECT_TRUE(map.contains(3));
}

TEST(OrderedSetTest, HoldsEachElementOnceInTheOrderOfInsertion)
{
    OrderedSet<int> set{5, 2, 9, 2, 4};
    EXPECT_EQ(erase_if(set, [](int element) { return element % 2 == 0; }), 2u);
    OrderedSet<int> moved = std::move(set);
    moved.insert(2);
    EXPECT_FALSE(moved.insert(5).second);
    EXPECT_EQ(Join(moved, ","), "5,9,2");
}
