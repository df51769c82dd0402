/*
 * Checks the helpers of EcsUtils and the collider drawings of StatefulDebugSystem. The first tests
 * feed plain numbers, vectors and colliders to pure functions, with NaN, infinite and out-of-range
 * input among them. The mesh tests build tiny meshes in code and compare the geometry made from
 * their bounds or indices. The drawing tests submit a collider, advance the main loop by one frame
 * through DrawnPoints() and measure the lines of that frame, so each reading belongs to the
 * drawing made just before it.
 */
#include "game/core/physics/EcsUtils.h"
#include "engine/ecs/Transforms.h"
#include "engine/math/Rotation.h"
#include "engine/render/Graphics.h"
#include "engine/render/Mesh.h"
#include "game/core/physics/StatefulDebugSystem.h"
#include "tests/game/physics/PhysicsTest.h"

#include <numbers>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::IsEmpty;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(EcsUtilsTest, SampledSequences)
{
    // A position is percent * (count - 1), split into its floor and the rest: 0.3 of 5 samples is
    // 1.2, hence index 1 and 0.2. A negative percent is not clamped: -0.1 gives -0.4, hence index
    // -1 and 0.6. One sample leaves only position 0.
    struct Case
    {
        float percent;
        int count;
        int index;
        float lerp;
    } cases[] = {{1.0f, 5, 4, 0.0f},
                 {0.3f, 5, 1, 0.2f},
                 {-0.1f, 5, -1, 0.6f},
                 {0.7f, 1, 0, 0.0f},
                 {std::nanf(""), 5, 0, std::nanf("")},
                 {1e30f, 5, std::numeric_limits<int>::max(), 0.0f}};
    for (const Case& c : cases)
    {
        // Starts at a value that no case expects, so an index left unwritten is noticed.
        int index = 7;
        float lerp = 0.0f;
        EcsUtils::CalculateLerpIndex(c.percent, c.count, index, lerp);
        EXPECT_EQ(index, c.index) << c.percent;
        // NaN is near nothing, itself included, so it needs its own check. For the huge percent
        // only the index is compared.
        if (std::isnan(c.lerp))
        {
            EXPECT_TRUE(std::isnan(lerp));
        }
        else if (std::abs(c.percent) < 10.0f)
        {
            EXPECT_NEAR(lerp, c.lerp, 1e-5f) << c.percent;
        }
    }
    // 0.625 / 0.25 is 2.5, so frame 2 is showing. Unlike the index above, a time below zero gives
    // frame 0.
    EXPECT_EQ(EcsUtils::CalculateFrameIndex(0.625f, 0.25f), 2);
    EXPECT_EQ(EcsUtils::CalculateFrameIndex(-0.1f, 0.25f), 0);
    EXPECT_EQ(EcsUtils::CalculateFrameIndex(std::nanf(""), 0.25f), 0);
    // Dividing by a zero frame time gives infinity, which ends at the largest int like the huge
    // percent does.
    EXPECT_EQ(EcsUtils::CalculateFrameIndex(1.0f, 0.0f), std::numeric_limits<int>::max());
    EXPECT_FLOAT_EQ(EcsUtils::CalculateTimeOffset(2, 0.625f, 0.25f), 0.5f);
}

TEST(EcsUtilsTest, VectorsAndOverlaps)
{
    // The two calls enclose the tolerance: a difference of 0.00001 still counts as equal, twice
    // that does not.
    EXPECT_TRUE(EcsUtils::IsEqual(Vector3(0.0f), {0.00001f, 0.0f, 0.0f}));
    EXPECT_FALSE(EcsUtils::IsEqual(Vector3(0.0f), {0.00002f, 0.0f, 0.0f}));
    EXPECT_FALSE(EcsUtils::IsEqual(Vector3(0.0f), {0.0f, std::nanf(""), 0.0f}));
    // The factor is clamped to the range 0 to 1, so the result never leaves the segment between
    // the two ends.
    EXPECT_EQ(EcsUtils::Lerp(Vector3(1.0f), Vector3(3.0f), -1.0f), Vector3(1.0f));
    EXPECT_EQ(EcsUtils::Lerp(Vector3(1.0f), Vector3(3.0f), 2.0f), Vector3(3.0f));
    EXPECT_EQ(EcsUtils::Lerp(Vector3(1.0f), Vector3(3.0f), 0.5f), Vector3(2.0f));

    // The last argument is a squared distance: (3, 4, 0) is 5 away, and 25 just reaches it, so the
    // border counts as inside.
    EXPECT_TRUE(EcsUtils::CheckCollisionBySphere(Vector3(0.0f), {3.0f, 4.0f, 0.0f}, 25.0f));
    EXPECT_FALSE(EcsUtils::CheckCollisionBySphere(Vector3(0.0f), {3.0f, 4.0f, 0.0f}, 24.99f));
    // A height difference of 100 is ignored; x and z alone give 9 + 16 = 25.
    EXPECT_TRUE(EcsUtils::CheckCollisionBySphereNoY(Vector3(0.0f), {3.0f, 100.0f, 4.0f}, 25.0f));
    // Comparisons with NaN are false, and an unknown position must not count as a hit.
    EXPECT_FALSE(EcsUtils::CheckCollisionBySphere(Vector3(std::nanf("")), Vector3(0.0f), 25.0f));

    // The angles are radians here, whereas FromEuler() below is given degrees. A quarter turn
    // about z takes the x axis to the y axis.
    ExpectNear(EcsUtils::RotateAroundPivot({1.0f, 0.0f, 0.0f}, Vector3(0.0f),
                                           {0.0f, 0.0f, std::numbers::pi_v<float> / 2}),
               {0.0f, 1.0f, 0.0f});
    EXPECT_EQ(EcsUtils::RotateAroundPivot(Vector3(2.0f), Vector3(2.0f), Vector3(1.0f)), Vector3(2.0f));

    // The rotation is multiplied from the left, which turns the scaled columns without changing
    // their lengths, so 2, 3 and 4 can be read back. In the other order the rotation would mix the
    // scales.
    Matrix4 matrix(1.0f);
    matrix[0] = {2.0f, 0.0f, 0.0f, 0.0f};
    matrix[1] = {0.0f, 3.0f, 0.0f, 0.0f};
    matrix[2] = {0.0f, 0.0f, 4.0f, 0.0f};
    ExpectNear(EcsUtils::Scale(glm::mat4_cast(FromEuler(30.0f, 40.0f, 50.0f)) * matrix), {2.0f, 3.0f, 4.0f});
}

TEST(EcsUtilsTest, TriggerTestsAnswerForTheLeafOfTheKey)
{
    const SurfaceMaterial trigger{.response = CollisionResponse::RaiseTriggerEvents, .customTags = 0x4};
    const ColliderBlob convex = ColliderShape::Create(SphereGeometry{.radius = 1.0f}, {}, trigger);
    // A convex collider is its own single leaf, so a key such as 17 makes no difference.
    EXPECT_TRUE(EcsUtils::CheckTriggerByConvex(convex, 17));
    // One common bit is enough: 0x6 and 0x4 share 0x4, while 256 shares nothing with it.
    EXPECT_TRUE(EcsUtils::CheckTriggerByConvexTags(convex, 0, 0x6));
    EXPECT_FALSE(EcsUtils::CheckTriggerByConvexTags(convex, 0, 256));

    const ColliderShape::Child children[] = {{ColliderShape::Create(SphereGeometry{.radius = 1.0f}), Pose()},
                                             {convex, Pose()}};
    const ColliderBlob compound = ColliderShape::CreateCompound(children);
    EXPECT_FALSE(EcsUtils::CheckTriggerByConvex(compound, 0));
    EXPECT_TRUE(EcsUtils::CheckTriggerByConvex(compound, 1));
    // Two children give the keys 0 and 1; a key past them answers false, even for a wide tag mask.
    EXPECT_FALSE(EcsUtils::CheckTriggerByConvex(compound, 2));
    EXPECT_FALSE(EcsUtils::CheckTriggerByConvexTags(compound, 2, 0xFF));
}

class MeshColliderTest : public SceneTest
{
protected:
    // Four corners of a unit square in the y = 0 plane; the caller picks the indices, so it can
    // also pass too few or one out of range.
    static Ref<Mesh> Quad(std::vector<std::uint32_t> indices)
    {
        MeshData data;
        data.positions = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}};
        data.subMeshes.push_back({.indices = std::move(indices)});
        return Asset::Create<Mesh>(std::move(data));
    }

    // Two opposite corners are enough to set the bounds. There is no submesh, so kinds that read
    // indices find none.
    static Ref<Mesh> Bounded(const Vector3& center, const Vector3& extents)
    {
        MeshData data;
        data.positions = {center - extents, center + extents};
        return Asset::Create<Mesh>(std::move(data));
    }
};

TEST_F(MeshColliderTest, ShapesComeFromTheBoundsOrTheFirstVertices)
{
    // The bounds are 4 high and the radius is 0.5, so the ends of the axis lie 2 - 0.5 = 1.5 from
    // the centre: 5 - 1.5 = 3.5 and 5 + 1.5 = 6.5.
    const ColliderBlob capsule = EcsUtils::CreateCollider(
        Bounded({0.0f, 5.0f, 0.0f}, {0.5f, 2.0f, 0.5f}).Get(), ColliderKind::Capsule);
    EXPECT_EQ(*capsule->As<CapsuleGeometry>(),
              (CapsuleGeometry{{0.0f, 3.5f, 0.0f}, {0.0f, 6.5f, 0.0f}, 0.5f}));
    const ColliderBlob box =
        EcsUtils::CreateCollider(Bounded({1.0f, 2.0f, 3.0f}, Vector3(1.0f)).Get(), ColliderKind::Box);
    EXPECT_EQ(box->As<BoxGeometry>()->center, Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(box->As<BoxGeometry>()->size, Vector3(2.0f));
    // The sphere takes the largest of the three extents.
    EXPECT_EQ(EcsUtils::CreateCollider(Bounded(Vector3(0.0f), {1.0f, 3.0f, 2.0f}).Get(), ColliderKind::Sphere)
                  ->As<SphereGeometry>()
                  ->radius,
              3.0f);

    // The two triangles share the edge 2-0. The fourth corner is the fifth index, because the
    // fourth one repeats corner 2.
    const ColliderBlob quad = EcsUtils::CreateCollider(Quad({0, 1, 2, 2, 3, 0}).Get(), ColliderKind::Quad);
    const Ref<Mesh> mesh = Quad({0, 1, 2, 2, 3, 0});
    const MeshData& data = mesh->Data();
    EXPECT_EQ(quad->As<QuadGeometry>()->vertices,
              (std::array{data.positions[0], data.positions[1], data.positions[2], data.positions[3]}));
    EXPECT_EQ(
        EcsUtils::CreateCollider(mesh.Get(), ColliderKind::Triangle)->As<TriangleGeometry>()->vertices[2],
        data.positions[2]);
    EXPECT_EQ(EcsUtils::CreateCollider(mesh.Get(), ColliderKind::Convex)->Kind(), ColliderKind::Convex);
}

TEST_F(MeshColliderTest, MissingOrTooSmallMeshesAndOtherKindsAreRefused)
{
    EXPECT_THROW(EcsUtils::CreateCollider(nullptr, ColliderKind::Box), std::invalid_argument);
    EXPECT_THROW(EcsUtils::CreateCollider(Quad({0, 1, 2}).Get(), ColliderKind::Quad), std::invalid_argument);
    // The 9 stands at the fifth index, the one a quad needs for its last corner, and the mesh has
    // only four vertices.
    EXPECT_THROW(EcsUtils::CreateCollider(Quad({0, 1, 2, 2, 9, 0}).Get(), ColliderKind::Quad),
                 std::invalid_argument);
    EXPECT_THROW(
        EcsUtils::CreateCollider(Bounded(Vector3(0.0f), Vector3(1.0f)).Get(), ColliderKind::Triangle),
        std::invalid_argument);
    // These kinds are refused whatever the mesh holds. std::invalid_argument derives from
    // std::logic_error, so the checks above ask for the narrower type.
    EXPECT_THROW(EcsUtils::CreateCollider(Quad({0, 1, 2}).Get(), ColliderKind::Cylinder), std::logic_error);
    EXPECT_THROW(EcsUtils::CreateCollider(Quad({0, 1, 2}).Get(), ColliderKind::Compound), std::logic_error);
}

/// Collider drawings, read back from the lines of the frame.
class ColliderDrawingTest : public PhysicsTest
{
protected:
    // Runs one frame and collects both ends of its lines. A second call would run another frame,
    // so a test that measures a drawing twice must keep the points.
    static std::vector<Vector3> DrawnPoints()
    {
        MainLoop::Step(1.0 / 60.0);
        std::vector<Vector3> points;
        for (const DebugLine& line : Graphics::LastDebugLines())
        {
            EXPECT_EQ(line.color, Color::Blue);
            points.push_back(line.from);
            points.push_back(line.to);
        }
        return points;
    }

    // Gives 0 for an empty list, so a drawing that is missing cannot pass for one with a radius.
    static float Farthest(const std::vector<Vector3>& points, const Vector3& center)
    {
        float farthest = 0.0f;
        for (const Vector3& point : points)
            farthest = std::max(farthest, Distance(point, center));
        return farthest;
    }

    // The centre of the bounding box, not the mean of the points, which would shift towards parts
    // drawn with more lines.
    static Vector3 Middle(const std::vector<Vector3>& points)
    {
        Vector3 low(std::numeric_limits<float>::max());
        Vector3 high(std::numeric_limits<float>::lowest());
        for (const Vector3& point : points)
        {
            low = glm::min(low, point);
            high = glm::max(high, point);
        }
        return (low + high) * 0.5f;
    }
};

TEST_F(ColliderDrawingTest, ShapesAreDrawnAtTheirEntitysPlaceAndScale)
{
    // The real part comes first in this constructor.
    const Quaternion identity(1.0f, 0.0f, 0.0f, 0.0f);
    // A sphere can't be stretched, so the largest scale counts: 0.5 * 2 = 1.
    StatefulDebugSystem::DrawCollider(ColliderShape::Create(SphereGeometry{.radius = 0.5f}),
                                      {1.0f, 2.0f, 3.0f}, identity, {2.0f, 1.0f, 1.0f});
    EXPECT_NEAR(Farthest(DrawnPoints(), {1.0f, 2.0f, 3.0f}), 1.0f, 1e-4f);

    // Both ends coincide, so the capsule has no axis direction; it still has to be drawn, with its
    // full radius.
    const ColliderBlob ball = ColliderShape::Create(CapsuleGeometry{Vector3(0.0f), Vector3(0.0f), 0.5f});
    StatefulDebugSystem::DrawCollider(ball, Vector3(0.0f), identity, Vector3(1.0f));
    EXPECT_NEAR(Farthest(DrawnPoints(), Vector3(0.0f)), 0.5f, 1e-4f);

    // The y of the scale runs along the capsule and is left out of its radius.
    const ColliderBlob upright =
        ColliderShape::Create(CapsuleGeometry{{0.0f, -1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.5f});
    // The radius becomes 0.5 * 3 = 1.5; had the 5 counted, it would be 2.5.
    StatefulDebugSystem::DrawCollider(upright, Vector3(0.0f), identity, {3.0f, 5.0f, 1.0f});
    std::vector<Vector3> capsule = DrawnPoints();
    float widest = 0.0f;
    for (const Vector3& point : capsule)
        widest = std::max(widest, Length(Vector3(point.x, 0.0f, point.z)));
    EXPECT_NEAR(widest, 1.5f, 1e-3f);

    // A turned cylinder off its entity's centre stands where its collider stands.
    const Quaternion turn = FromEuler(0.0f, 0.0f, 90.0f);
    const ColliderBlob cylinder = ColliderShape::Create(
        CylinderGeometry{.center = {2.0f, 0.0f, 0.0f}, .orientation = turn, .height = 2.0f, .radius = 0.5f});
    StatefulDebugSystem::DrawCollider(cylinder, {0.0f, 0.0f, 10.0f}, identity, Vector3(1.0f));
    // The turn acts about the cylinder's own centre. If it moved the centre as well, the middle
    // would be at (0, 2, 10).
    ExpectNear(Middle(DrawnPoints()), {2.0f, 0.0f, 10.0f}, 1e-3f);

    const ColliderShape::Child children[] = {{ball, Pose()}};
    // The child can be drawn on its own, as shown above, but a compound draws nothing.
    StatefulDebugSystem::DrawCollider(ColliderShape::CreateCompound(children), Vector3(0.0f), identity,
                                      Vector3(1.0f));
    EXPECT_THAT(DrawnPoints(), IsEmpty());
}

TEST_F(ColliderDrawingTest, TheSystemSkipsEntitiesBeingRemoved)
{
    // The debug group that adds it is filled on request; here the test updates it.
    StatefulDebugSystem& debug = m_World.GetOrCreateSystem<StatefulDebugSystem>();
    const Entity body = Sphere({0.0f, 0.0f, 5.0f});
    // Sphere() leaves the matrix at its default, so the test writes the place itself before the
    // debug system runs.
    Entities().Add(body, LocalToWorld{glm::translate(Matrix4(1.0f), Vector3(0.0f, 0.0f, 5.0f))});
    Entities().Add<RemoveTag>(body);
    // The tag can be present but switched off. Only an enabled one hides the body, so the same
    // entity is checked in both states.
    Entities().SetEnabled<RemoveTag>(body, false);
    debug.Update();
    EXPECT_NEAR(Farthest(DrawnPoints(), {0.0f, 0.0f, 5.0f}), 1.0f, 1e-4f);
    Entities().SetEnabled<RemoveTag>(body, true);
    debug.Update();
    EXPECT_THAT(DrawnPoints(), IsEmpty());
}

} // namespace
} // namespace Orvane::Tests
