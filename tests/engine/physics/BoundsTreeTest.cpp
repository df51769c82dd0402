#include "engine/physics/Backend.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace Orvane::Engine
{
namespace
{

/// What a filling put under one key, as the tree should hold it after the commit.
struct Entry
{
    int value = 0;
    Bounds bounds;
    bool isMoving = false;
    std::optional<CollisionFilter> filter;
};

bool Overlap(const Bounds& a, const Bounds& b, float slack)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        if (std::abs(a.center[axis] - b.center[axis]) > a.extents[axis] + b.extents[axis] + slack)
            return false;
    }
    return true;
}

bool MayTouch(const Entry& a, const Entry& b)
{
    return (a.isMoving || b.isMoving) && (!a.filter || !b.filter || a.filter->Accepts(*b.filter));
}

/// Whether the box, grown by `extents` and `slack`, meets the segment from `start` along `displacement`.
bool Meets(const Bounds& box, const Vector3& start, const Vector3& displacement, const Vector3& extents,
           float slack)
{
    float enter = 0.0f;
    float leave = 1.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float low = box.center[axis] - box.extents[axis] - extents[axis] - slack;
        const float high = box.center[axis] + box.extents[axis] + extents[axis] + slack;
        if (displacement[axis] == 0.0f)
        {
            if (start[axis] < low || start[axis] > high)
                return false;
            continue;
        }
        float a = (low - start[axis]) / displacement[axis];
        float b = (high - start[axis]) / displacement[axis];
        if (a > b)
            std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
    }
    return enter <= leave;
}

TEST(BoundsTreeTest, PairsAndSweepsFollowTheBoxesThroughEveryKindOfFilling)
{
    // Keys that walk and jump in every filling, and in every third change motion and filter, are put twice
    // in one filling, or are left out and come back; and fillings that change nothing or only the values.
    constexpr int keys = 400;
    constexpr float side = 30.0f;
    const std::optional<CollisionFilter> filters[] = {
        std::nullopt,
        CollisionFilter{.belongsTo = 1, .collidesWith = 2},
        CollisionFilter{.belongsTo = 2, .collidesWith = 1},
        CollisionFilter{.belongsTo = 4, .collidesWith = 4},
    };
    std::mt19937 random(5);
    std::uniform_real_distribution<float> anywhere(0.0f, side);
    std::uniform_real_distribution<float> stride(-0.3f, 0.3f);
    std::uniform_real_distribution<float> size(0.1f, 1.2f);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> filterOf(0, 3);

    std::vector<Bounds> boxes(keys);
    std::vector<bool> moving(keys);
    std::vector<int> filter(keys);
    for (int key = 0; key < keys; ++key)
    {
        boxes[key] = {{anywhere(random), 0.0f, anywhere(random)}, {size(random), 0.5f, size(random)}};
        moving[key] = percent(random) < 70;
        filter[key] = filterOf(random);
    }

    BoundsTree tree;
    for (int filling = 0; filling < 16; ++filling)
    {
        SCOPED_TRACE(filling);
        const bool still = filling % 5 == 4;
        if (!still)
        {
            for (int key = 0; key < keys; ++key)
            {
                const int roll = percent(random);
                if (roll < 5)
                    boxes[key].center = {anywhere(random), 0.0f, anywhere(random)};
                else if (moving[key])
                    boxes[key].center += Vector3(stride(random), 0.0f, stride(random));
                if (filling % 3 != 2)
                    continue;
                if (roll >= 95)
                    moving[key] = !moving[key];
                else if (roll >= 92)
                    filter[key] = filterOf(random);
            }
        }

        // The values follow the order of the keys put, which shifts as other keys are left out every third
        // filling and stays in between; in one still filling every fifth key is put first, so that the same
        // boxes come with other values.
        std::vector<int> order;
        for (int key = 0; key < keys; ++key)
        {
            if ((key * 7 + filling / 3) % 23 != 0)
                order.push_back(key);
        }
        if (filling == 9)
            std::ranges::stable_partition(order, [](int key) { return key % 5 == 0; });
        std::vector<std::optional<Entry>> held(keys);
        int value = 0;
        for (const int key : order)
        {
            if (filling % 3 == 2 && percent(random) < 3)
            {
                // Put first elsewhere, in another group, then where it stays.
                tree.Put(key, value++, {{anywhere(random), 0.0f, anywhere(random)}, {1.0f, 1.0f, 1.0f}},
                         !moving[key], filters[(filter[key] + 1) % 4]);
            }
            held[key] = Entry{value, boxes[key], moving[key], filters[filter[key]]};
            tree.Put(key, value++, boxes[key], moving[key], filters[filter[key]]);
        }
        tree.Commit();

        std::vector<const Entry*> byValue(static_cast<std::size_t>(value), nullptr);
        for (const std::optional<Entry>& entry : held)
        {
            if (entry)
                byValue[static_cast<std::size_t>(entry->value)] = &*entry;
        }

        std::set<std::pair<int, int>> reported;
        tree.ForEachPair([&](int a, int b) {
            ASSERT_TRUE(byValue[a] && byValue[b]) << "a value of a box put again: " << a << ", " << b;
            EXPECT_TRUE(reported.insert(std::minmax(a, b)).second) << a << " and " << b << " twice";
            EXPECT_TRUE(MayTouch(*byValue[a], *byValue[b]));
            EXPECT_TRUE(Overlap(byValue[a]->bounds, byValue[b]->bounds, 0.1f));
        });
        std::size_t expected = 0;
        for (int a = 0; a < value; ++a)
        {
            for (int b = a + 1; b < value; ++b)
            {
                if (!byValue[a] || !byValue[b] || !MayTouch(*byValue[a], *byValue[b]) ||
                    !Overlap(byValue[a]->bounds, byValue[b]->bounds, 0.0f))
                    continue;
                ++expected;
                EXPECT_TRUE(reported.contains({a, b})) << a << " and " << b << " overlap";
            }
        }
        EXPECT_GT(expected, 50u);

        const Bounds probe{{anywhere(random), 0.0f, anywhere(random)}, {0.3f, 0.3f, 0.3f}};
        const Vector3 displacement(anywhere(random) - side / 2, 0.0f, anywhere(random) - side / 2);
        std::set<int> swept;
        tree.Sweep(probe, displacement, [&](int found) {
            ASSERT_TRUE(byValue[found]);
            EXPECT_TRUE(swept.insert(found).second);
            EXPECT_TRUE(Meets(byValue[found]->bounds, probe.center, displacement, probe.extents, 0.1f));
        });
        for (int at = 0; at < value; ++at)
        {
            if (byValue[at] && Meets(byValue[at]->bounds, probe.center, displacement, probe.extents, 0.0f))
            {
                EXPECT_TRUE(swept.contains(at)) << at << " lies on the way";
            }
        }
    }

    // A commit with nothing put drops everything.
    tree.Commit();
    tree.ForEachPair([](int a, int b) { ADD_FAILURE() << a << " and " << b << " were dropped"; });
    tree.Sweep({{0.0f, 0.0f, 0.0f}, {side, side, side}}, {1.0f, 0.0f, 0.0f},
               [](int found) { ADD_FAILURE() << found << " was dropped"; });
}

} // namespace
} // namespace Orvane::Engine
