/*
 * Checks how spawn nodes shift with the camera size and how they are looked up by direction. A
 * table row turns a size into an offset, a ChangeOSize event makes the nodes apply it to their
 * origin, and SpawnNodeManager answers for the node registered under a direction. The manager is
 * static, so the fixture calls its Exit after each test.
 */
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/data/SceneMapTables.h"
#include "game/scene/SpawnNodes.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/KernelTest.h"
#include "tests/support/TestTables.h"

#include <gtest/gtest.h>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using Direction = SpawnNodeManager::Direction;

class SpawnNodeTest : public KernelTest
{
protected:
    SpawnNodeTest()
    {
        // The keys 10 and 20 are the size thresholds of the offsets.
        TestTables()
            .Table<SpawnNodeSOConfig>(
                R"([{"id": 1, "offset": {"10": {"x": 1, "y": 0.5}, "20": {"x": 2, "y": 1}}}])")
            .Install(m_Content.Path());
        EventDispatcher::Initialize();
    }

    ~SpawnNodeTest() override { SpawnNodeManager::Exit(); }

    static Ref<SceneObject> Node(Direction direction, const Vector3& origin)
    {
        const Ref<SceneObject> go = SceneObject::Create("Node");
        // The object stays inactive until origin and direction are set, so the node does not
        // become active with default values.
        go->SetActive(false);
        go->GetTransform().SetLocalPosition(origin);
        go->AddComponent<SpawnNode>()->m_Direction = direction;
        go->SetActive(true);
        return go;
    }
};

TEST_F(SpawnNodeTest, TheOffsetIsTheFirstThresholdAboveTheNearestInteger)
{
    const SpawnNodeSOData& row = *DataSOManager::Get<SpawnNodeSOConfig>()->Common();
    // A threshold must lie strictly above the rounded size. 9.4 rounds to 9 and takes the entry of
    // 10, while 9.5 rounds to 10 and takes that of 20. No threshold lies above 25, so the offset
    // is zero.
    const struct
    {
        float oSize;
        Vector2 offset;
    } cases[] = {{9.4f, {1.0f, 0.5f}},  {10.0f, {2.0f, 1.0f}}, {10.5f, {2.0f, 1.0f}},
                 {12.5f, {2.0f, 1.0f}}, {9.5f, {2.0f, 1.0f}},  {25.0f, {0.0f, 0.0f}}};
    for (const auto& [oSize, offset] : cases)
        EXPECT_EQ(row.GetOffset(oSize), offset) << "size " << oSize;
    // A row without offsets also gives zero.
    EXPECT_EQ(SpawnNodeSOData().GetOffset(5.0f), Vector2(0.0f));
}

TEST_F(SpawnNodeTest, NodesFollowTheCameraSizeFromTheirOriginAndAreFoundByDirection)
{
    EXPECT_EQ(SpawnNodeManager::GetY(), 2.0f);
    EXPECT_EQ(SpawnNodeManager::GetZ(), 0.0f);
    Node(Direction::LeftDown, {-5.0f, -3.0f, 0.0f});
    const Ref<SceneObject> up = Node(Direction::Up, {0.0f, 4.0f, 1.0f});
    DataSOManager::Get<SpawnNodeSOConfig>();

    // Offsets push outward along the node's direction: at size 9, LeftDown moves by -1 and -0.5,
    // and Up by 0.5 in y alone. Each is added to the origin, not to the last position: size 15
    // gives x -5 - 2 = -7, not -8.
    const struct
    {
        float oSize;
        Vector3 leftDown;
        Vector3 up;
    } cases[] = {{9.0f, {-6.0f, -3.5f, 0.0f}, {0.0f, 4.5f, 1.0f}},
                 {15.0f, {-7.0f, -4.0f, 0.0f}, {0.0f, 5.0f, 1.0f}},
                 {30.0f, {-5.0f, -3.0f, 0.0f}, {0.0f, 4.0f, 1.0f}}};
    for (const auto& [oSize, leftDownAt, upAt] : cases)
    {
        EventDispatcher::TriggerEvent(Events::CameraEvent::ChangeOSize, oSize);
        Vector3 position;
        ASSERT_TRUE(SpawnNodeManager::FindPosition(Direction::LeftDown, position));
        EXPECT_EQ(position, leftDownAt) << "size " << oSize;
        ASSERT_TRUE(SpawnNodeManager::FindPosition(Direction::Up, position));
        EXPECT_EQ(position, upAt) << "size " << oSize;
    }

    DestroyNow(up);
    // Starts away from zero to show that a failed lookup overwrites the position with zero.
    Vector3 position{1.0f};
    EXPECT_FALSE(SpawnNodeManager::FindPosition(Direction::Up, position));
    EXPECT_EQ(position, Vector3(0.0f));
}

TEST_F(SpawnNodeTest, ARefusedSecondNodeLeavesTheFirstRegisteredWhenItGoes)
{
    const Ref<SceneObject> first = Node(Direction::Right, {1.0f, 0.0f, 0.0f});
    const ConsoleCapture console;
    const Ref<SceneObject> second = Node(Direction::Right, {9.0f, 0.0f, 0.0f});
    EXPECT_EQ(console.Count("SpawnNodeManager repeat register node: Right"), 1);
    // The refused node shares its direction with the first, so its destruction must not clear the
    // entry by direction alone.
    DestroyNow(second);
    Ref<Transform> node;
    ASSERT_TRUE(SpawnNodeManager::FindNode(Direction::Right, node));
    EXPECT_EQ(node.Get(), &first->GetTransform());
    DestroyNow(first);
    EXPECT_FALSE(SpawnNodeManager::FindNode(Direction::Right, node));
}

} // namespace
} // namespace Orvane::Tests
