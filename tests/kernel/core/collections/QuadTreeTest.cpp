/*
 * Checks how the quad tree numbers its cells, finds the cell for a position and drives the object
 * attached to a cell. The first test asks a tree for numbers, centres and random points; the
 * second fills it with Tile objects, which write each call they get into one shared string. That
 * string then shows which calls reached which cell, and in what order.
 */
#include "kernel/core/collections/QuadTree.h"

#include "tests/support/KernelTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using QuadTreeTest = KernelTest;

// Stands in for a cell's object and takes its id from the node given to Initialize.
struct Tile : IQuadObject
{
    void Initialize(const std::shared_ptr<QuadNode>& node) override { id = node->ID(); }
    void Exit() override { Note("exit"); }
    bool Used() const override { return used; }
    void UseOn() override { used = true; }
    void UseOff() override { used = false; }
    void Show() override { Note("show"); }
    void Hide() override { Note("hide"); }
    void ValidShow() override { Note("valid"); }
    void InvalidShow() override { Note("invalid"); }
    void Note(const std::string& call) const { calls += call + std::to_string(id) + " "; }

    // Static, so that the record outlives the tiles that the second fill replaces.
    static inline std::string calls;
    int id = 0;
    bool used = false;
};

TEST_F(QuadTreeTest, CellsAreNumberedByColumnAndOwnTheirOriginEdges)
{
    QuadTree tree;
    EXPECT_EQ(tree.Query({}), 0);
    // The area spans 0 to 4 in x and z, and one level splits it into four cells of side 2. Numbers
    // run along z first: 1 and 2 lie at low x, 3 and 4 at high x.
    tree.FillQuadTree(0, 4, 4, 4, 1);

    const struct
    {
        Vector3 position;
        int cell;
    } cases[] = {{{1, 0, 1}, 1},       {{0, 0, 4}, 2}, {{2, 0, 2}, 3},
                 {{3.5f, 7, 3.5f}, 4}, {{4, 0, 1}, 0}, {{1, 0, 0}, 0}};
    for (const auto& [position, cell] : cases)
    {
        EXPECT_EQ(tree.Query(position), cell);
        EXPECT_EQ(tree.Contains(cell, position), cell != 0);
    }
    EXPECT_EQ(tree.GetCenter(2), Vector3(1, 0, 3));
    EXPECT_EQ(m_Console.Count("QuadNode id=3, pos=( 3, 0, 1 )."), 1);
    const Vector3 way = glm::abs(tree.GetRandomPos(4) - tree.GetCenter(4));
    // The cell is 2 wide, so a point inside it is at most 1 from the centre on either axis.
    EXPECT_LE(std::max(way.x, way.z), 1.0f);

    tree.Clear();
    EXPECT_EQ(tree.GetCenter(2), Vector3());
    // Clear drops the nodes, so no centre is found, but a position still gets its number from the
    // area's measures.
    EXPECT_EQ(tree.Query({1, 0, 3}), 2);
    // Three levels give 4 x 4 x 4 = 64 cells, and the far corner is in the last.
    tree.FillQuadTree(0, 8, 8, 8, 3);
    EXPECT_EQ(tree.Query({7.5f, 0, 7.5f}), 64);
}

TEST_F(QuadTreeTest, CellObjectsAreDrivenByNumberAndExitWhenReplaced)
{
    QuadTree tree;
    tree.FillQuadTree(0, 4, 4, 4, 1);
    tree.FillQuadObject<Tile>();
    // Cell 2 is marked as in use, so the Show below passes it by, yet Hide still reaches it.
    // Numbers 0 and 5 belong to no cell and are ignored.
    tree.UseQuadObject(2, true);
    for (const int id : {0, 1, 2, 5})
        tree.ShowQuadObject(id);
    tree.HideQuadObject(2);
    tree.TagQuadObject(3, true);
    tree.TagQuadObject(4, false);
    // Filling again exits the four earlier tiles in the order of their numbers before the string
    // is compared.
    tree.FillQuadObject<Tile>();
    EXPECT_EQ(Tile::calls, "show1 hide2 valid3 invalid4 exit1 exit2 exit3 exit4 ");
}

} // namespace
} // namespace Orvane::Tests
