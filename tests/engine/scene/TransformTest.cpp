/*
 * Checks that a child transform follows its parent and keeps its world pose when detached, and
 * that siblings can be reordered while a cycle is refused. Both tests start from the fixture's
 * parent with one child.
 */
#include "tests/support/SceneTest.h"

namespace Orvane::Engine
{
namespace
{

class TransformTest : public Tests::SceneTest
{
protected:
    Transform& m_Parent = SceneObject::Create("Parent")->GetTransform();
    Transform& m_Child = SceneObject::Create("Child", m_Parent)->GetTransform();
};

TEST_F(TransformTest, ChildFollowsItsParentAndKeepsItsWorldPoseWhenItLeaves)
{
    // With the parent at x 10, the yaw of 90 turns the child's local z into world x and the scale
    // of 2 doubles its offset, so it lands at x 10 + 1 * 2 = 12.
    m_Child.SetLocalPosition({0, 0, 1});
    const std::uint32_t version = m_Child.PoseVersion();
    m_Parent.SetPosition({10, 0, 0});
    m_Parent.SetEulerAngles({0, 90, 0});
    m_Parent.SetLocalScale(Vector3(2));
    EXPECT_GT(m_Child.PoseVersion(), version);

    // The first pass reads the pose through the parent and then detaches the child; the second
    // expects the same numbers from a root.
    for (int pass = 0; pass < 2; ++pass)
    {
        EXPECT_TRUE(NearlyEqual(m_Child.Position(), {12, 0, 0}));
        EXPECT_TRUE(NearlyEqual(m_Child.Forward(), Axis::Right));
        EXPECT_TRUE(NearlyEqual(m_Child.InverseTransformPoint({16, 0, 0}), {0, 0, 2}));
        EXPECT_TRUE(NearlyEqual(Vector3(m_Child.WorldToLocal() * Vector4(16, 0, 0, 1)), {0, 0, 2}));
        m_Child.SetParent(nullptr);
    }
}

TEST_F(TransformTest, ChildrenAreOrderedAndCyclesRefused)
{
    Transform& second = SceneObject::Create("Second", m_Parent)->GetTransform();
    second.SetAsFirstSibling();
    // Second already hangs below the parent, so this would close a loop: the call leaves the
    // parent a root and logs one message.
    m_Parent.SetParent(second);

    EXPECT_EQ(&m_Parent.Child(0), &second);
    EXPECT_EQ(m_Child.SiblingIndex(), 1);
    EXPECT_FALSE(m_Parent.Parent());
    EXPECT_EQ(m_Console.Count("cannot become a child"), 1);
}

} // namespace
} // namespace Orvane::Engine
