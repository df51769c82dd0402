/*
 * Checks the geometry of obstacle shapes and the store that collects them. A shape answers whether
 * a point lies inside it, optionally widened by a margin, and can move an outside point to its
 * surface. The store asks its shapes the same question and works only between Initialize and Exit.
 * Compound scene blocks come from a table that loads over several frames, so that test waits
 * before it asks.
 */
#include "kernel/world/ObstacleManager.h"
#include "engine/math/Rotation.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/data/tables/SceneBlockSOConfig.h"
#include "tests/support/KernelTest.h"
#include "tests/support/TestTables.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using Range = ObstacleManager::Range;

class ObstacleManagerTest : public KernelTest
{
protected:
    ~ObstacleManagerTest() override { ObstacleManager::Exit(); }

    // The shape is centred on the origin. The default quaternion lists w first, so it means no
    // rotation.
    static Range Shape(RangeType type, const Vector3& size, float radius = 0.0f,
                       const Quaternion& rotation = Quaternion(1.0f, 0.0f, 0.0f, 0.0f))
    {
        return {type, radius, Vector3(0.0f), size, rotation};
    }
};

TEST_F(ObstacleManagerTest, InsideTestsHonourBoundsAndMargins)
{
    const Quaternion turned = AngleAxis(45.0f, Vector3(0.0f, 1.0f, 0.0f));
    const Range circle{RangeType::Circle, 2.0f, Vector3(1.0f, 1.0f, 0.0f), Vector3(0.0f)};
    const struct
    {
        Range range;
        Vector3 position;
        Vector3 offset;
        bool inside;
    } cases[] = {
        {Shape(RangeType::Rectangle, {4, 2, 0}), {2, 1, 5}, {0, 0, 0}, true},
        {Shape(RangeType::Rectangle, {4, 2, 0}), {2.01f, 0, 0}, {0, 0, 0}, false},
        {Shape(RangeType::Rectangle, {4, 2, 0}), {2.01f, 0, 0}, {0.5f, 0, 0}, true},
        {circle, {1, 3, 9}, {0, 0, 0}, true},
        {circle, {3, 3, 0}, {0, 0, 0}, false},
        {circle, {3, 3, 0}, {1, 0.5f, 0}, true},
        {Shape(RangeType::Box, {2, 2, 2}), {1.2f, 0, 0}, {0, 0, 0}, false},
        {Shape(RangeType::Box, {2, 2, 2}, 0.0f, turned), {1.2f, 0, 0}, {0, 0, 0}, true},
        {Shape(RangeType::Cylinder, {0, 4, 0}, 1.0f), {0.5f, 1.9f, 0}, {0, 0, 0}, true},
        {Shape(RangeType::Cylinder, {0, 4, 0}, 1.0f), {0.5f, 2.1f, 0}, {0, 0, 0}, false},
        {Shape(RangeType::Cylinder, {0, 4, 0}, 1.0f), {0.5f, 2.1f, 0}, {0, 0.2f, 0}, true},
        {Shape(RangeType::Cylinder, {0, 4, 0}, 1.0f), {1.1f, 0, 0}, {0, 0, 0}, false},
        {Shape(RangeType::Cylinder, {0, 0, 0}, 1.0f), {0, 0.9f, 0}, {0, 0, 0}, true},
        {Shape(RangeType::Cylinder, {0, 0, 0}, 1.0f), {0, 1.1f, 0}, {0, 0, 0}, false},
        {Shape(RangeType::Capsule, {0, 4, 0}, 1.0f), {0, 2.9f, 0}, {0, 0, 0}, true},
        {Shape(RangeType::Capsule, {0, 4, 0}, 1.0f), {0, 3.1f, 0}, {0, 0, 0}, false},
        {Shape(RangeType::Sphere, {0, 0, 0}, 1.0f), {0.5f, 0.5f, 0.5f}, {0, 0, 0}, true},
        {Shape(RangeType::Mesh, {9, 9, 9}, 9.0f), {0, 0, 0}, {0, 0, 0}, false},
    };
    for (const auto& [range, position, offset, inside] : cases)
    {
        EXPECT_EQ(range.InRange(position, offset), inside)
            << static_cast<int>(range.type) << " at " << position.x << ", " << position.y << ", "
            << position.z;
    }
}

TEST_F(ObstacleManagerTest, OutsidePointsGoToTheClosestPointOfTheShape)
{
    const struct
    {
        Range range;
        Vector3 position;
        Vector3 closest;
    } cases[] = {
        {Shape(RangeType::Sphere, {0, 0, 0}, 1.0f), {3, 0, 0}, {1, 0, 0}},
        {Shape(RangeType::Box, {2, 2, 2}), {3, 0.5f, 0}, {1, 0.5f, 0}},
        {Shape(RangeType::Rectangle, {4, 2, 0}), {5, 5, 7}, {2, 1, 7}},
        {Shape(RangeType::Cylinder, {0, 4, 0}, 1.0f), {0, 5, 0}, {0, 3, 0}},
        {Shape(RangeType::Circle, {0, 0, 0}, 2.0f), {0, 4, 3}, {0, 2, 3}},
        {Shape(RangeType::Capsule, {0, 4, 0}, 1.0f), {3, 1, 0}, {1, 1, 0}},
        {Shape(RangeType::Mesh, {0, 0, 0}), {3, 1, 0}, {3, 1, 0}},
        {Shape(RangeType::Sphere, {0, 0, 0}, 1.0f), {0.5f, 0, 0}, {0.5f, 0, 0}},
    };
    for (const auto& [range, position, closest] : cases)
    {
        const Vector3 moved = range.RangePosition(position);
        EXPECT_NEAR(glm::length(moved - closest), 0.0f, 1e-5f) << static_cast<int>(range.type);
    }
    EXPECT_FALSE(Shape(RangeType::Mesh, {1, 1, 1}).IsValid());
    EXPECT_TRUE(Shape(RangeType::Capsule, {1, 1, 1}).IsValid());
    // A ray has no volume and so no range type. A mesh does convert, but the range made from it
    // counts as invalid.
    EXPECT_EQ(ObstacleManager::Convert(CollisionMode::Ray), RangeType::Unknown);
    EXPECT_EQ(ObstacleManager::Convert(CollisionMode::Mesh), RangeType::Mesh);
}

TEST_F(ObstacleManagerTest, StoreAnswersOnlyWhileItExists)
{
    const Range sphere{RangeType::Sphere, 1.0f, Vector3(0.0f), Vector3(0.0f)};
    // Added before Initialize, so it is dropped: the first query after Initialize does not find it
    // either.
    ObstacleManager::AddObstacle(sphere);
    EXPECT_FALSE(ObstacleManager::IsImpeded(Vector3(0.0f)));

    ObstacleManager::Initialize();
    ObstacleManager::AddObstacle(Range::Null);
    EXPECT_FALSE(ObstacleManager::IsImpeded(Vector3(0.0f)));
    // The mesh comes first to show that a range which is not valid does not stop the ones after it
    // from being added.
    const Range shapes[] = {Shape(RangeType::Mesh, {1, 1, 1}), sphere};
    ObstacleManager::AddObstacles(shapes);
    EXPECT_TRUE(ObstacleManager::IsImpeded(Vector3(0.5f, 0.0f, 0.0f)));
    EXPECT_FALSE(ObstacleManager::IsImpeded(Vector3(1.5f, 0.0f, 0.0f)));
    // The margin of 0.5 widens the sphere to exactly 1.5, and the edge counts as inside.
    EXPECT_TRUE(ObstacleManager::IsImpeded(Vector3(1.5f, 0.0f, 0.0f), Vector3(0.5f, 0.0f, 0.0f)));

    ObstacleManager::Clear();
    EXPECT_FALSE(ObstacleManager::IsImpeded(Vector3(0.0f)));
}

TEST_F(ObstacleManagerTest, CompoundBlockAddsOneTurnedBoxPerCollider)
{
    TestTables()
        .Table<SceneBlockSOConfig>(R"([
            {"id": 3, "compound": true,
             "colliderCenters": [[0, 0, 0], [5, 0, 0]],
             "colliderSizes": [[2, 2, 2], [2, 2, 2]],
             "colliderEulers": [[0, 45, 0], [0, 0, 0]]},
            {"id": 4, "compound": false, "colliderMode": "None"}])")
        .Install(m_Content.Path());
    SystemConfig::Initialize();
    AddressManager::Initialize();
    ObstacleManager::Initialize();

    // Block 4 has no collider and adds nothing, which the last check at the origin confirms. Both
    // blocks are requested before the wait for the table.
    ObstacleManager::AddObstacleBlock(4, Vector3(0.0f));
    ObstacleManager::AddObstacleBlock(3, Vector3(10.0f, 0.0f, 0.0f));
    PumpUntil([] { return DataSOManager::Get<SceneBlockSOConfig>() != nullptr; }, [] { StepFrames(); });
    StepFrames();

    // The first box sits at x 10 and is turned, so it reaches 11.41 and holds 11.2. The second
    // sits at 10 + 5 = 15 unturned and ends at 16, so 16.2 is inside only with the margin of 0.25.
    EXPECT_TRUE(ObstacleManager::IsImpeded(Vector3(11.2f, 0.0f, 0.0f)));
    EXPECT_FALSE(ObstacleManager::IsImpeded(Vector3(16.2f, 0.0f, 0.0f)));
    EXPECT_TRUE(ObstacleManager::IsImpeded(Vector3(16.2f, 0.0f, 0.0f), Vector3(0.25f, 0.0f, 0.0f)));
    EXPECT_FALSE(ObstacleManager::IsImpeded(Vector3(0.0f)));
}

} // namespace
} // namespace Orvane::Tests
