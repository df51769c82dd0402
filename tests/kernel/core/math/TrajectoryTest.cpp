#include "engine/math/Rotation.h"
#include "kernel/core/math/CurveUtils.h"
#include "kernel/core/math/TrajectoryUtils.h"
#include "tests/support/Near.h"

using namespace Orvane;
using namespace Orvane::Engine;
using Tests::Near;

TEST(CurveUtilsTest, ControlPointsMakeASmoothCurve)
{
    const Vector4 line[] = {Vector4(0), Vector4(1), Vector4(2), Vector4(3)};
    std::vector<Vector4> first(3);
    std::vector<Vector4> second(3);
    CurveUtils::CalculateSmoothControlPoints(line, first, second);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_THAT(first[i], Near(line[i] + 1.0f / 3));
        EXPECT_THAT(second[i], Near(line[i] + 2.0f / 3));
    }
    EXPECT_THROW(CurveUtils::CalculateSmoothControlPointsLooped(line, first, second), std::invalid_argument);

    const Vector4 triangle[] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}};
    CurveUtils::CalculateSmoothControlPointsLooped(triangle, first, second);
    EXPECT_THAT(first[0] - triangle[0], Near(triangle[0] - second[2], 0.1f));
}

TEST(TrajectoryUtilsTest, AimsAheadOnlyOfATargetThatCanBeMet)
{
    EXPECT_THAT(TrajectoryUtils::CalculatePredict({}, {4, 0, 0}, {4, -3, 0}, 5, 1), Near(Vector3(4, 3, 0)));
    EXPECT_EQ(TrajectoryUtils::CalculateMoveTime({4, 0, 0}, {5, 0, 0}, 5), -1);
    EXPECT_EQ(TrajectoryUtils::CalculatePredict({}, {4, 0, 0}, {-1, 0, 0}, 5, 1), Vector3(4, 0, 0));
    EXPECT_EQ(TrajectoryUtils::CalculatePredict({}, {4, 0, 0}, {4, -3, 0}, 5, 0), Vector3(4, 0, 0));
}

TEST(TrajectoryUtilsTest, WalksAlongALine)
{
    const Vector3 line[] = {{0, 0, 0}, {0, 0, 3}, {4, 0, 3}};
    std::vector<Quaternion> rotations;
    ASSERT_TRUE(TrajectoryUtils::FillRotates(line, rotations));
    EXPECT_EQ(TrajectoryUtils::CalculateLineLength(line), 7);
    EXPECT_EQ(TrajectoryUtils::CalculateLineLength(std::span(line, 2)), 3);

    const struct
    {
        float distance;
        int index;
        Vector3 position;
        float yaw;
    } cases[] = {{1, 0, {0, 0, 2}, 0}, {2, 1, line[1], 0}, {4, 1, {2, 0, 3}, 45}, {99, 2, line[2], 90}};
    int index = 0;
    Vector3 position;
    Quaternion rotation;
    for (const auto& expected : cases)
    {
        position = {0, 0, 1};
        EXPECT_TRUE(TrajectoryUtils::EvaluateClipIndex(expected.distance, 0, position, Quaternion(), line,
                                                       rotations, index, position, rotation));
        EXPECT_EQ(index, expected.index);
        EXPECT_THAT(position, Near(expected.position));
        EXPECT_NEAR(ToEuler(rotation).y, expected.yaw, 1e-3);
    }
    EXPECT_FALSE(TrajectoryUtils::EvaluateLineIndex(1, 2, line[2], line, index, position));

    TrajectoryUtils::CalculateLineIndex(19, 7, line[0], line, index, position);
    EXPECT_THAT(position, Near(Vector3(2, 0, 3)));
    EXPECT_THROW(TrajectoryUtils::CalculateLineIndex(1, 7, {}, {}, index, position), std::invalid_argument);
}
