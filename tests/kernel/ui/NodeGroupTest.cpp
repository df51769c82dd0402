/*
 * Checks two helpers: UINodeGroup, which shows or hides nodes by key, and UITreeBuilder, which
 * parents registered items by their ids. TreeItem supplies the ids and carries out the parenting.
 * The builder's item list is static and survives a failed build, so the tests clear it between
 * cases, and the order of adding matters where a build is expected to fail.
 */
#include "kernel/ui/UINodeGroup.h"

#include "tests/support/KernelTest.h"

namespace Orvane
{

using namespace Engine;

/// A node that names its parent by id.
class TreeItem final : public Component, public ITreeNode
{
public:
    int NodeID() const override { return m_ID; }
    int ParentNodeID() const override { return m_Parent; }
    Ref<Transform> NodeTransform() const override { return GetTransform(); }
    // Keeps the local pose, so an item takes its place relative to the new parent.
    void SetParentNode(Ref<Transform> parent) override { GetTransform().SetParent(parent, KeepPose::Local); }

    int m_ID = 0;
    int m_Parent = 0;

    ORVANE_TYPE(TreeItem, Component)
};

namespace Tests
{
namespace
{

using testing::ElementsAre;

class NodeGroupTest : public KernelTest
{
protected:
    // Creates an item named after its id and adds it to the shared builder at once; the order of
    // these calls is the order of adding.
    Ref<TreeItem> Item(int id, int parent)
    {
        const Ref<TreeItem> item = SceneObject::Create(std::to_string(id))->AddComponent<TreeItem>();
        item->m_ID = id;
        item->m_Parent = parent;
        UITreeBuilder<TreeItem>::Add(item);
        return item;
    }

    static std::string ParentOf(const Ref<TreeItem>& item)
    {
        const Ref<Transform> parent = item->GetTransform().Parent();
        return parent ? parent->Name() : "-";
    }
};

TEST_F(NodeGroupTest, GroupShowsOrHidesOnlyTheNamedNodes)
{
    UINodeGroup<std::string> group;
    std::vector<Ref<SceneObject>> nodes;
    for (const char* key : {"a", "b", "c"})
    {
        nodes.push_back(SceneObject::Create(key));
        group.Add(key, Ref<Transform>(&nodes.back()->GetTransform()));
    }
    // A second node under a key in use is reported and dropped, so the count stays at 3.
    group.Add("a", Ref<Transform>(&SceneObject::Create("other")->GetTransform()));
    EXPECT_EQ(m_Console.Count("Repeatedly add the node: a"), 1);
    EXPECT_EQ(group.Count(), 3);

    // Gives one character a node, its name or "-" when inactive: "-b-" means that only b is shown.
    const auto shown = [&nodes] {
        std::string text;
        for (const auto& node : nodes)
            text += node->IsActiveSelf() ? node->Name() : "-";
        return text;
    };
    const std::vector<std::string> b{"b"}, none{}, missing{"x"};
    // Both calls set every node: Show leaves only the named ones on, Hide only the others. An
    // empty list changes nothing, while a list with just an unknown key hides the whole group.
    group.Show(b);
    EXPECT_EQ(shown(), "-b-");
    group.Hide(b);
    EXPECT_EQ(shown(), "a-c");
    group.Show(none);
    EXPECT_EQ(shown(), "a-c");
    group.Show(missing);
    EXPECT_EQ(shown(), "---");
    group.ShowAll();
    EXPECT_EQ(shown(), "abc");
}

TEST_F(NodeGroupTest, TreeLinksUnderParentsOrUnderTheTopOfEachChain)
{
    // A chain 1, 2, 3 and a loose item. The parents 0 and -5 belong to no item, yet they mean "no
    // parent" and are not reported as missing.
    const Ref<TreeItem> one = Item(1, 0), two = Item(2, 1), three = Item(3, 2), loose = Item(4, -5);
    UITreeBuilder<TreeItem>::Build();
    EXPECT_EQ(ParentOf(two), "1");
    EXPECT_EQ(ParentOf(three), "2");
    EXPECT_EQ(ParentOf(loose), "-");
    EXPECT_EQ(m_Console.Count("UI tree build completed: 2 all=4"), 1);

    for (const auto& item : {one, two, three})
    {
        item->GetTransform().SetParent(nullptr);
        UITreeBuilder<TreeItem>::Add(item);
    }
    // Here item 3 goes under the top of its chain, 3 to 2 to 1, and not under its direct parent 2.
    UITreeBuilder<TreeItem>::BuildTwoLayerTree();
    EXPECT_EQ(ParentOf(two), "1");
    EXPECT_EQ(ParentOf(three), "1");
}

TEST_F(NodeGroupTest, MissingParentsAndCyclesAreReported)
{
    const Ref<TreeItem> three = Item(3, 2);
    // Parent 2 was not added, so the build throws. Adding id 3 again is then reported as a repeat,
    // which shows that the item is still held.
    EXPECT_THROW(UITreeBuilder<TreeItem>::Build(), std::out_of_range);
    Item(3, 2);
    EXPECT_EQ(m_Console.Count("Repeatedly add node: 3"), 1) << "a failed build keeps its nodes";
    UITreeBuilder<TreeItem>::Clear();

    const Ref<TreeItem> two = Item(2, 1);
    UITreeBuilder<TreeItem>::Add(three);
    EXPECT_THROW(UITreeBuilder<TreeItem>::BuildTwoLayerTree(), std::out_of_range);
    EXPECT_EQ(m_Console.Count("The node data is not filled up: 1"), 0) << "node 2 fails first, at its parent";
    UITreeBuilder<TreeItem>::Clear();

    // The same two items in the other order. Item 3 comes first, and climbing from it through 2
    // finds that 1 is missing, which is reported before the exception. Item 3 is under 2
    // afterwards, although the build threw.
    UITreeBuilder<TreeItem>::Add(three);
    UITreeBuilder<TreeItem>::Add(two);
    EXPECT_THROW(UITreeBuilder<TreeItem>::BuildTwoLayerTree(), std::out_of_range);
    EXPECT_EQ(m_Console.Count("The node data is not filled up: 1"), 1);
    EXPECT_EQ(ParentOf(three), "2");
    UITreeBuilder<TreeItem>::Clear();

    // Items 5 and 6 name each other and 7 hangs on 5, so no chain has a top. The build reports the
    // cycle instead of throwing or climbing forever, and leaves 5 and 7 without a parent.
    const Ref<TreeItem> five = Item(5, 6);
    Item(6, 5);
    const Ref<TreeItem> seven = Item(7, 5);
    UITreeBuilder<TreeItem>::BuildTwoLayerTree();
    EXPECT_EQ(m_Console.Count("The node parents form a cycle: 5"), 1);
    EXPECT_EQ(m_Console.Count("The node parents form a cycle: 6"), 1);
    EXPECT_EQ(ParentOf(five), "-");
    EXPECT_EQ(ParentOf(seven), "-");
}

} // namespace
} // namespace Tests
} // namespace Orvane
