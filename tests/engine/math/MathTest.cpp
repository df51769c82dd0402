#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Curve.h"
#include "engine/math/Frustum.h"
#include "engine/math/Matrix.h"
#include "engine/math/Plane.h"
#include "engine/math/Random.h"
#include "engine/math/Rect.h"
#include "engine/math/Rotation.h"
#include "tests/support/Near.h"

#include <array>
#include <bit>
#include <cstdint>

using namespace Orvane::Engine;
using Orvane::Tests::Near;

TEST(VectorTest, TheTwoFlavoursDiffer)
{
    const Vector3 tiny(1e-6f, 0, 0);
    EXPECT_EQ(Normalized(tiny), Vector3());
    EXPECT_THAT(NormalizeSafe(tiny), Near(Axis::Right));
    EXPECT_EQ(NormalizeSafe(Vector3()), Vector3());
    EXPECT_TRUE(NearlyEqual(tiny, Vector3()));
    EXPECT_EQ(LerpClamped(Vector2(), Vector2(1, 2), 2), Vector2(1, 2));
    EXPECT_EQ(LerpUnclamped(Vector2(), Vector2(1, 2), 2), Vector2(2, 4));
}

TEST(VectorTest, PrintsItsComponents)
{
    EXPECT_EQ(fmt::format("{} {} {:.1f}", Vector3(1, -0.0f, 3), Vector2Int(1, -2), Vector2(1, 2)),
              "(1.00, 0.00, 3.00) (1, -2) (1.0, 2.0)");
    EXPECT_EQ(fmt::format("{} {}", Quaternion(), Color::Red),
              "(0.00000, 0.00000, 0.00000, 1.00000) RGBA(1.000, 0.000, 0.000, 1.000)");
}

TEST(RotationTest, EulerAnglesApplyZThenXThenYAndReadBack)
{
    EXPECT_THAT(FromEuler(0, 90, 0) * Axis::Forward, Near(Axis::Right));
    EXPECT_THAT(FromEuler(90, 0, 0) * Axis::Forward, Near(Axis::Down));
    EXPECT_THAT(FromEuler(90, 90, 90) * Axis::Right, Near(Axis::Right));
    for (const Vector3& angles : {Vector3(0), Vector3(10, 200, 350), Vector3(300, 0, 45), Vector3(90, 30, 0)})
        EXPECT_THAT(ToEuler(FromEuler(angles)), Near(angles, 1e-3f));
}

TEST(RotationTest, LooksAlongADirectionUnlessItIsDegenerate)
{
    EXPECT_TRUE(NearlyEqual(LookRotation({3, 0, 0}), FromEuler(0, 90, 0)));
    for (const Vector3& forward : {Vector3(0), Axis::Up, Vector3(NAN), Vector3(INFINITY)})
        EXPECT_EQ(LookRotation(forward), Quaternion());
    for (const Vector3& to : {Axis::Up, Axis::Down, Normalized(Vector3(1, 2, 3))})
        EXPECT_THAT(FromToRotation(Axis::Up, to) * Axis::Up, Near(to));
}

TEST(RotationTest, InterpolatesAlongTheShorterArc)
{
    const Quaternion from = FromEuler(0, 350, 0);
    const Quaternion to = FromEuler(0, 30, 0);
    EXPECT_NEAR(ToEuler(SlerpUnclamped(from, to, 1.5f)).y, 50, 1e-3);
    EXPECT_NEAR(ToEuler(SlerpClamped(from, to, 1.5f)).y, 30, 1e-3);
    EXPECT_NEAR(ToEuler(RotateTowards(from, to, 15)).y, 5, 1e-3);
}

TEST(MatrixTest, TransformsDecomposesAndProjects)
{
    const Matrix4 matrix = TRS({1, 2, 3}, FromEuler(0, 90, 0), {-2, 3, 4});
    EXPECT_THAT(TransformPoint(matrix, Axis::Forward), Near(Vector3(5, 2, 3)));
    EXPECT_THAT(ScaleOf(matrix), Near(Vector3(-2, 3, 4)));
    EXPECT_TRUE(NearlyEqual(RotationOf(matrix), FromEuler(0, 90, 0)));
    EXPECT_THAT(Bounds::FromSize({}, Vector3(2)).Transformed(matrix).extents, Near(Vector3(4, 3, 2)));

    const Matrix4 camera = Perspective(90, 2, 1, 10) * ViewMatrix({0, 0, -5}, Quaternion());
    EXPECT_THAT(ProjectPoint(camera, {20, 10, 5}), Near(Vector3(1)));
}

TEST(MatrixTest, TransformMatrixHasTheBitsOfTheScaledRotationMatrix)
{
    const struct
    {
        Quaternion rotation;
        Vector3 scale;
    } cases[] = {{Quaternion(), Vector3(1)},
                 {FromEuler(10, 250, -35), Vector3(0.3f, -2, 7)},
                 {glm::normalize(Quaternion(-0.1f, 0.7f, -0.2f, 0.6f)), Vector3(1e-20f, 3e20f, -0.0f)},
                 {Quaternion(0.5f, -0.5f, 0.5f, -0.5f), Vector3(1.5f)}};
    const auto bits = [](const Matrix4& matrix) {
        std::array<std::uint32_t, 16> elements{};
        std::size_t next = 0;
        for (int column = 0; column < 4; ++column)
        {
            for (int row = 0; row < 4; ++row)
                elements[next++] = std::bit_cast<std::uint32_t>(matrix[column][row]);
        }
        return elements;
    };
    int index = 0;
    for (const auto& [rotation, scale] : cases)
    {
        ++index;
        const Vector3 position(1.25f, -3, 1e7f);
        const glm::mat3 axes = glm::mat3_cast(rotation);
        const Matrix4 expected(Vector4(axes[0] * scale.x, 0), Vector4(axes[1] * scale.y, 0),
                               Vector4(axes[2] * scale.z, 0), Vector4(position, 1));
        Matrix4 assigned(0.0f);
        AssignTRS(assigned, position, rotation, scale);
        const Matrix4 returned = TRS(position, rotation, scale);
        EXPECT_EQ(bits(assigned), bits(expected)) << "case " << index;
        EXPECT_EQ(bits(returned), bits(expected)) << "case " << index;
    }
}

TEST(ShapeTest, EdgesAndMisses)
{
    EXPECT_EQ(Plane().Raycast({{0, 3, 0}, {0, -2, 0}}), 3.0f);
    EXPECT_EQ(Plane().Raycast({{0, 3, 0}, Axis::Up}), std::nullopt);
    EXPECT_EQ(Plane().Raycast({{0, -3, 0}, Axis::Right}), std::nullopt);
    EXPECT_FALSE((Rect{0, 0, 1, 1}.Contains({1, 0})));
    EXPECT_TRUE(Bounds::FromSize({}, Vector3(2)).Contains({1, 0, 0}));
}

TEST(FrustumTest, ABoxThatOnlyTouchesAPlaneAndAPointOnItAreOutside)
{
    const Plane plane{Axis::Right, 0.0f};
    const struct
    {
        Vector3 center;
        Vector3 extents;
        bool inside;
    } cases[] = {
        {{-0.4f, 0, 0}, Vector3(0.5f), true},   // reaches across
        {{-0.5f, 0, 0}, Vector3(0.5f), false},  // touches from outside
        {{-0.6f, 0, 0}, Vector3(0.5f), false},  // clear of it
        {{0, 0, 0}, Vector3(0.0f), false},      // a point on the plane
        {{1e-3f, 0, 0}, Vector3(0.0f), true},   // a point just inside
        {{-1e-3f, 5, 5}, Vector3(0.0f), false}, // a point just outside
    };
    for (const auto& [center, extents, inside] : cases)
        EXPECT_EQ(Frustum::Inside(plane, {center, extents}), inside) << fmt::format("{} {}", center, extents);
}

TEST(FrustumTest, HoldsThePlanesOfAProjectionWithTheSameEdgeRule)
{
    // Looks along -z from the origin: x and y within the depth, the near plane at 1 and the far one at 10.
    const Frustum frustum = Frustum::FromMatrix(Perspective(90.0f, 1.0f, 1.0f, 10.0f));
    const struct
    {
        Bounds box;
        bool inside;
    } cases[] = {
        {{{0, 0, -5}, Vector3(0.5f)}, true},
        {{{0, 0, -0.5f}, Vector3(0.5f)}, false},  // touches the near plane from the camera's side
        {{{0, 0, -0.6f}, Vector3(0.5f)}, true},   // reaches across the near plane
        {{{0, 0, -11.0f}, Vector3(0.5f)}, false}, // beyond the far plane
        {{{-7, 0, -5}, Vector3(1.0f)}, false},    // clear of the left plane
        {{{-5.5f, 0, -5}, Vector3(1.0f)}, true},  // reaches across the left plane
        {{{0, 0, -20}, Vector3(100.0f)}, true},   // holds the whole view
    };
    for (const auto& [box, inside] : cases)
        EXPECT_EQ(frustum.Intersects(box), inside) << fmt::format("{}", box.center);
    EXPECT_EQ(frustum.Intersects({{0, 0, -1}, Vector3(0.0f)}), false) << "a point on the near plane";
}

TEST(CurveTest, FollowsItsTangentsAndHoldsItsEnds)
{
    const Curve line = Curve::Linear(1, 10, 3, 20);
    EXPECT_EQ(line.Evaluate(0), 10);
    EXPECT_FLOAT_EQ(line.Evaluate(1.5f), 12.5f);
    EXPECT_EQ(line.Evaluate(9), 20);
    EXPECT_FLOAT_EQ(Curve::EaseInOut(0, 0, 1, 1).Evaluate(0.25f), 0.15625f);
    EXPECT_EQ(Curve().Evaluate(1), 0);
}

TEST(RandomTest, XorshiftDrawsTheSequenceThatClientsShare)
{
    Xorshift generator(1);
    EXPECT_EQ(generator.NextUInt(), 270369u);
    EXPECT_EQ(generator.NextFloat(), (67634689 >> 9) / 8388608.0f);
    EXPECT_EQ(generator.NextInt(100), 61);
    EXPECT_EQ(Xorshift::ForIndex(7, 100).State(), Xorshift(3831175019u).State());
}

TEST(RandomTest, IntegerRangesLeaveTheirSecondLimitOut)
{
    Random::Seed(1);
    std::set<int> drawn;
    for (int i = 0; i < 100; ++i)
        drawn.insert({Random::Range(1, 3), Random::Range(9, 7), Random::Range(5, 5)});
    EXPECT_THAT(drawn, testing::ElementsAre(1, 2, 5, 8, 9));
}
