/*
 * Checks the ordered vertex group together with the object pool that lends out groups and
 * vertices. Small outlines are built along the x axis, so the x values alone show the order after
 * inserting, moving, reversing and removing. The last test follows releases in both directions,
 * from vertex to group and from group to vertices.
 */
#include "kernel/core/collections/VertexGroup.h"

#include <gmock/gmock.h>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;

// Adds nothing to Vertex, but as a type of its own it lets a test offer the group a vertex of the
// wrong type.
struct Corner : Vertex
{
};

/// Follows its corners, so that one which is released elsewhere drops out.
struct Outline : VertexGroup<Corner>
{
    // Registers the group's own handler with the corner, so releasing the corner anywhere also
    // takes it out of this group.
    void OnVertexAdded(Corner& corner) override { Pool<>::AddReleaseFunc(corner, m_VertexReleased); }
    void OnVertexRemoved(Corner& corner) override { removed.push_back(corner.GetPos().x); }

    // The x of each corner that left, in order. Outline does not clear it on release, so it can
    // still be read afterwards.
    std::vector<float> removed;
};

std::shared_ptr<Outline> OutlineThrough(std::initializer_list<float> xs)
{
    auto outline = Pool<>::Borrow<Outline>();
    for (const float x : xs)
        outline->Add(Vector3(x, 0, 0));
    return outline;
}

std::vector<float> XsOf(const IVertexGroup<Vertex>& group)
{
    std::vector<float> xs;
    xs.reserve(group.GetCount());
    for (int index = 0; index < group.GetCount(); ++index)
        xs.push_back(group.GetVertex(index)->GetPos().x);
    return xs;
}

TEST(VertexGroupTest, InsertPutsAVertexBeforeTheOneAtTheIndex)
{
    const auto outline = OutlineThrough({1, 2, 3});
    const auto first = outline->GetVertices().front();
    outline->Insert(1, Vector3(4, 0, 0));
    // The first corner is already in the group, so it moves: 1, 4, 2, 3 becomes 4, 2, 1, 3. Adding
    // it once more returns it and changes nothing.
    outline->Insert(3, first);
    EXPECT_EQ(outline->Add(first), first);
    // A plain Vertex is not a Corner and is refused with null; a bad index throws instead.
    EXPECT_EQ(outline->Add(std::make_shared<Vertex>()), nullptr);
    EXPECT_THROW(outline->Insert(5, std::make_shared<Corner>()), std::out_of_range);
    EXPECT_THROW(outline->RemoveAt(-1, false), std::out_of_range);
    EXPECT_THAT(XsOf(*outline), ElementsAre(4, 2, 1, 3));

    // Reversed and shifted by 10, the group reads 13, 11, 12, 14. Shift takes 13 from the front
    // and Pop takes 14 from the back; the argument decides whether the corner is also released.
    outline->Reverse();
    outline->Offset({10, 0, 0});
    EXPECT_TRUE(outline->Shift(true)->IsReleased());
    EXPECT_FALSE(outline->Pop(false)->IsReleased());
    EXPECT_THAT(XsOf(*outline), ElementsAre(11, 12));
}

TEST(VertexGroupTest, NearestSkipsTheVertexItselfAndPrefersTheLowerIndex)
{
    const auto outline = OutlineThrough({0, 2, -2});
    EXPECT_EQ(outline->GetNearestVertexIndex(Vector3()), 0);
    // Measured from the corner at 0, that corner itself is left out. 2 and -2 are equally far, and
    // the lower index wins.
    EXPECT_EQ(outline->GetNearestVertexIndex(outline->GetVertex(0)), 1);
    EXPECT_EQ(OutlineThrough({})->GetNearestVertex(Vector3()), nullptr);
}

TEST(VertexGroupTest, ReleasedGroupComesBackEmptyAndMayDieBeforeItsVertices)
{
    auto outline = OutlineThrough({1, 2, 3});
    const auto first = outline->GetVertices().front();
    // Releasing the middle corner takes it out at once, so 2 is recorded first. The group's own
    // release then empties it from the back: 3, then 1.
    outline->GetVertex(1)->Release();
    outline->Release();
    // The pool hands out the very object that was just released, now without vertices.
    EXPECT_EQ(Pool<>::Borrow<Outline>(), outline);
    EXPECT_EQ(outline->GetCount(), 0);
    EXPECT_THAT(outline->removed, ElementsAre(2, 3, 1));

    // The test gives up its group while it still holds a former corner. Returning that corner must
    // work without the group.
    outline.reset();
    EXPECT_TRUE(Pool<>::Revert(first));
}

} // namespace
} // namespace Orvane::Tests
