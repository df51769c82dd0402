/*
 * Builds a small tree of named scene objects afresh for each test and runs the collection, text,
 * node and scene object helpers against it. Results are checked by return value, by the state left
 * in lists and objects, and by the messages captured in m_Console. Several tests depend on the
 * order of their statements, since console counts, names, tags and colliders build up within a
 * test. Destruction needs StepFrames() before its effect can be seen.
 */
#include "engine/base/OrderedMap.h"
#include "engine/physics/Colliders.h"
#include "kernel/core/extensions/CollectionsExtension.h"
#include "kernel/core/extensions/NodeUtils.h"
#include "kernel/core/extensions/SceneObjectExtension.h"
#include "kernel/core/extensions/StringSliceExtension.h"
#include "tests/support/KernelTest.h"

namespace Orvane
{

using namespace Engine;

namespace
{

using testing::ElementsAre;

// The tree is Root with the children Arm and Leg, and Hand below Arm. Members are initialized in
// the order they are declared, so a parent has to stand above its children here, because Child()
// dereferences it.
class ExtensionsTest : public Tests::KernelTest
{
protected:
    static Ref<SceneObject> Child(const Ref<SceneObject>& parent, std::string name)
    {
        return SceneObject::Create(std::move(name), &parent->GetTransform());
    }

    const Ref<SceneObject> m_Root = SceneObject::Create("Root");
    const Ref<SceneObject> m_Arm = Child(m_Root, "Arm");
    const Ref<SceneObject> m_Hand = Child(m_Arm, "Hand");
    const Ref<SceneObject> m_Leg = Child(m_Root, "Leg");
};

TEST_F(ExtensionsTest, FailedReadsAreLoggedAndAnsweredWithAFallback)
{
    const std::array array{1, 2, 3};
    const std::vector<std::shared_ptr<std::string>>* const noList = nullptr;
    OrderedMap<int, std::string> names;
    names[1] = "one";

    // These reads succeed or come with an agreed default, so the error list has to be empty before
    // the failing reads below add to it. GetValueOrDefault treats an absent key as a normal case,
    // whereas Get logs it.
    EXPECT_EQ(CollectionsExtension::Get(array, 2), 3);
    EXPECT_EQ(CollectionsExtension::Get(&names, 1), "one");
    EXPECT_EQ(CollectionsExtension::GetValueOrDefault(names, 2), "");
    EXPECT_EQ(CollectionsExtension::GetValueOrDefault(names, 2, "other"), "other");
    EXPECT_EQ(CollectionsExtension::GetValueOrDefault(names, 2, [] { return "made"; }), "made");
    EXPECT_THAT(m_Console.Errors(), testing::IsEmpty());

    EXPECT_EQ(CollectionsExtension::Get(array, 3), 0);
    EXPECT_EQ(CollectionsExtension::Get(std::vector{1}, -1), 0);
    // For a list of shared pointers the fallback is a pointer to an object, not null, so a caller
    // can dereference the answer even though the list itself was null.
    EXPECT_NE(CollectionsExtension::Get(noList, 0), nullptr);
    EXPECT_EQ(CollectionsExtension::Get(names, 5), "");
    for (const char* message : {"Index '3' is out of array range.", "Index '-1' is out of list range.",
                                "List is null.", "Key '5' is not exist."})
        EXPECT_EQ(m_Console.Count(message), 1) << message;
}

TEST_F(ExtensionsTest, ListsGrowAndShrinkOrStayAsTheyWere)
{
    std::vector list{7, 8};
    CollectionsExtension::SetLength(list, 3);
    // Growing from 3 to 5 calls the generator once per new slot, giving 1 and 2 after the default
    // 0 from the previous call.
    CollectionsExtension::SetLength(list, 5, [next = 0]() mutable { return ++next; });
    EXPECT_THROW(CollectionsExtension::SetLength(list, -1), std::invalid_argument);
    // An empty function is refused even though shrinking to 1 would never call it. Both throws
    // happen before the list is touched, as the five elements below show.
    EXPECT_THROW(CollectionsExtension::SetLength(list, 1, std::function<int()>()), std::invalid_argument);
    EXPECT_THAT(list, ElementsAre(7, 8, 0, 1, 2));
    CollectionsExtension::SetLength(list, 1);
    EXPECT_THAT(list, ElementsAre(7));
}

TEST_F(ExtensionsTest, TextsAreSearchedForSlices)
{
    // Cutting at 1 leaves "中c".
    const StringSlice slice = StringSliceExtension::Slice("a中c", 1);
    EXPECT_TRUE(StringSliceExtension::EndsWith("x中c", slice));
    EXPECT_FALSE(StringSliceExtension::StartsWith("x中c", slice));
    EXPECT_TRUE(StringSliceExtension::Contains("中中cd", slice));
    // The text ends in the middle of a possible match: 中 fits but no c follows, so the comparison
    // must stop at the end of the text.
    EXPECT_FALSE(StringSliceExtension::Contains("xx中", slice));
    // An empty slice counts as a prefix of an empty text but is not contained in it.
    EXPECT_TRUE(StringSliceExtension::StartsWith("", {}));
    EXPECT_FALSE(StringSliceExtension::Contains("", {}));
}

TEST_F(ExtensionsTest, SearchesWalkTheHierarchyInTheirOrder)
{
    for (const auto& object : {m_Root, m_Arm, m_Hand, m_Leg})
        object->SetTag("x");
    std::vector<Ref<SceneObject>> tagged;
    SceneObjectExtension::FindSceneObjectsWithTag(*m_Root, "x", tagged);
    // Children come before their parent, so Hand precedes Arm. Root carries the tag too but is
    // left out, being the start of the search.
    EXPECT_THAT(tagged, ElementsAre(m_Hand, m_Arm, m_Leg));

    // A second Leg, one level deeper and under the earlier sibling. A plain depth-first walk would
    // meet it first; FindFirstChild has to prefer the nearer one.
    Child(m_Arm, "Leg");
    EXPECT_EQ(NodeUtils::FindFirstChild(m_Root, "Leg"), m_Leg);
    EXPECT_EQ(NodeUtils::FindFirstChild(m_Root, "Hand"), m_Hand);
    // FindChild looks at direct children, and Hand is a grandchild of Root.
    EXPECT_FALSE(NodeUtils::FindChild(m_Root, "Hand"));
    EXPECT_FALSE(NodeUtils::FindFirstChild(m_Root, ""));

    const auto own = m_Hand->AddComponent<BoxCollider>();
    const auto near = m_Arm->AddComponent<BoxCollider>();
    const auto far = m_Root->AddComponent<BoxCollider>();
    // Level 1 answers with Arm's collider and level 2 with Root's. The depth must exceed the
    // level: {2, 3} reaches Root, {2, 2} stops short. Level 0 finds nothing although Hand has a
    // collider of its own, and level 3 lies above Root.
    const struct
    {
        int level, depth;
        Ref<BoxCollider> expected;
    } cases[] = {{1, 2, near}, {2, 3, far}, {2, 2, {}}, {1, 1, {}}, {0, 9, {}}, {3, 9, {}}};
    for (const auto& [level, depth, expected] : cases)
        EXPECT_EQ(SceneObjectExtension::GetComponentInParent<BoxCollider>(*own, level, depth), expected);

    Ref<BoxCollider> found;
    Ref<SceneObject> carrier;
    EXPECT_TRUE(NodeUtils::FindParentComponent(m_Leg, found, carrier));
    EXPECT_EQ(carrier, m_Root);
}

TEST_F(ExtensionsTest, ChildrenAreAdoptedAndDestroyed)
{
    m_Leg->SetLayer(7);
    m_Leg->GetTransform().SetPosition({1, 2, 3});
    m_Arm->SetName("Arm(Clone)(Clone) 2");
    m_Arm->GetTransform().SetLocalScale(Vector3(4));
    NodeUtils::AddChild(m_Leg, m_Arm);
    // Adoption also shortens the name, so "Arm(Clone)(Clone) 2" ends after its first "(Clone)".
    EXPECT_EQ(m_Hand->GetTransform().Path(), "Root/Leg/Arm(Clone)/Hand");
    // Equal matrices mean that Arm's local transform was reset, including the scale of 4. The
    // layer is taken from the new parent as well, but it does not spread to Hand.
    EXPECT_EQ(m_Arm->GetTransform().LocalToWorld(), m_Leg->GetTransform().LocalToWorld());
    EXPECT_EQ(m_Arm->Layer(), 7);
    EXPECT_EQ(m_Hand->Layer(), 0);

    NodeUtils::DestroyChildren(&m_Root->GetTransform());
    // The children leave the hierarchy at once, while the objects themselves live on until the
    // frame ends. That is why m_Hand is still valid before StepFrames() and tests false after it.
    EXPECT_THAT(SceneObjectExtension::GetAllChildren(*m_Root), testing::IsEmpty());
    EXPECT_TRUE(m_Hand);
    StepFrames();
    EXPECT_FALSE(m_Hand);
}

TEST_F(ExtensionsTest, CopiedComponentsHaveTheTypesButNotTheValues)
{
    m_Arm->AddComponent<SphereCollider>()->radius = 9;
    SceneObjectExtension::CopyComponents(*m_Arm, *m_Leg);
    EXPECT_EQ(m_Leg->Components().size(), 2u);
    // The new collider has the default radius, not the 9 set on Arm.
    EXPECT_EQ(m_Leg->GetComponent<SphereCollider>()->radius, 0.5f);
}

} // namespace
} // namespace Orvane
