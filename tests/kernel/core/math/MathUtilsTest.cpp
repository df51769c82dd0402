/*
 * Checks the numeric helpers against results that can be worked out by hand: wrapping, angles,
 * rounding, geometry, text and colour codes, and integer pairs. Exact comparison is used where the
 * result must match to the bit, Near where rounding may differ. Much of it concerns the edges:
 * empty ranges, parallel lines, division by zero and values out of range.
 */
#include "kernel/core/math/MathUtils.h"
#include "kernel/core/collections/IntPair.h"
#include "kernel/core/math/AxisPair.h"
#include "kernel/core/math/ColorUtils.h"
#include "kernel/core/math/GeometryUtils.h"
#include "kernel/core/math/InclinedSquare.h"
#include "kernel/core/math/VectorUtils.h"
#include "tests/support/Near.h"

using namespace Orvane;
using namespace Orvane::Engine;
using Tests::Near;

TEST(MathUtilsTest, WrapsIntoTheRange)
{
    // The range includes its minimum but not its maximum: 25 in 10 to 20 goes back by 10 to 15,
    // and -360 in 0 to 360 gives 0.
    const int cases[][4] = {{25, 10, 20, 15}, {190, -180, 180, -170}, {-360, 0, 360, 0}, {-30, 0, 360, 330}};
    for (const auto& [value, min, max, expected] : cases)
    {
        EXPECT_EQ(MathUtils::Wrap(value, min, max), expected);
        EXPECT_EQ(MathUtils::Wrap(float(value), float(min), float(max)), expected);
    }
    // Adding 360 to so small a negative number rounds to 360 itself, which is outside the range,
    // so 0 must come out.
    EXPECT_EQ(MathUtils::Wrap(-1e-9f, 0.0f, 360.0f), 0.0f);
    // An empty range leaves an integer as it is; in floating point the result is not a number.
    EXPECT_EQ(MathUtils::Wrap(7, 3, 3), 7);
    EXPECT_TRUE(std::isnan(MathUtils::Wrap(7.0, 3.0, 3.0)));
}

TEST(MathUtilsTest, ClampsAnglesToAnArc)
{
    // Results lie between 0 and 360 even when the arc is given with negative bounds. -100 is
    // nearer to -45 than to 45, so it becomes 315.
    const float cases[][4] = {{-10, -45, 45, 350}, {350, -45, 45, 350},  {10, -45, 45, 10},
                              {100, -45, 45, 45},  {-100, -45, 45, 315}, {-10, -45, 0, 350},
                              {5, 10, 90, 10},     {-20, -90, -30, 330}};
    for (const auto& [angle, min, max, expected] : cases)
        EXPECT_EQ(MathUtils::ClampWrapAngle(angle, min, max), expected)
            << angle << " in " << min << ", " << max;
}

TEST(MathUtilsTest, RoundsAndHashes)
{
    // 0.5 needs one decimal to be told from 0. The number of decimals is capped at 15, and 0 gives
    // 0 rather than infinity.
    for (const auto& [difference, decimals] : {std::pair(0.01, 2), {0.5, 1}, {5, 0}, {1e-20, 15}, {0, 0}})
        EXPECT_EQ(MathUtils::GetNumberOfDecimalsForMinimumDifference(difference), decimals) << difference;
    EXPECT_EQ(MathUtils::DiscardLeastSignificantDecimal(123.456789), 123.46);
    EXPECT_EQ(MathUtils::DiscardLeastSignificantDecimal(1e-12), 0);
    EXPECT_EQ(MathUtils::ComputeByteArrayHash({}), -1494218850);
    EXPECT_EQ(MathUtils::ComputeByteArrayHash(std::vector<std::uint8_t>{'a', 'b', 'c'}), -34757373);
}

TEST(MathUtilsTest, LinesSegmentsAndSplines)
{
    Vector2 point;
    // All four arguments are end points. The second segment just touches the first with its end,
    // and that counts.
    EXPECT_TRUE(MathUtils::LineIntersectsLine({0, 0}, {4, 4}, {0, 2}, {1, 1}, point));
    EXPECT_EQ(point, Vector2(1, 1));
    // Segments on the same line have no single crossing point, so overlapping ones count as not
    // intersecting.
    EXPECT_FALSE(MathUtils::LineIntersectsLine({0, 0}, {4, 4}, {1, 1}, {2, 2}, point));
    // Each line is given by two of its points. y = 2x and y = 6 meet at (3, 6), beyond the points
    // given; parallel lines throw.
    EXPECT_THAT(MathUtils::InfiniteLineIntersect({0, 0}, {1, 2}, {0, 6}, {1, 6}), Near(Vector2(3, 6)));
    EXPECT_THROW(MathUtils::InfiniteLineIntersect({0, 0}, {1, 0}, {0, 1}, {1, 1}), std::invalid_argument);
    // The nearest point is the segment's end (2, 0, 0), so the squared distance is 9 + 16.
    EXPECT_EQ(MathUtils::PointToSegmentDistanceSq({5, 4, 0}, {}, {2, 0, 0}), 25);

    const Vector3 path[] = {{0, 0, 0}, {1, 5, 0}, {2, 0, 0}};
    // The curve passes through its points, and t is held between 0 and 1.
    for (const auto& [t, index] : {std::pair(-1.0f, 0), {0.5f, 1}, {1.0f, 2}, {9.0f, 2}})
        EXPECT_THAT(MathUtils::InterpolatePoints(path, t), Near(path[index]));
    EXPECT_THROW(MathUtils::InterpolatePoints({}, 0), std::invalid_argument);
}

TEST(GeometryTest, BouncesProjectsAndOverlaps)
{
    Vector3 direction(0.5f);
    GeometryUtils::BounceDirection(direction, {0, 5, 10}, {0, 10}, {0, 10}, {0, 10});
    // On the lower bound the component becomes 1, on the upper -1, and inside the range it stays.
    EXPECT_EQ(direction, Vector3(1, 0.5f, -1));
    // Twice the arctangent of tan(45°) * √3 is 120°.
    EXPECT_NEAR(GeometryUtils::CalculateFieldOfViewVtoH(0, 90, std::sqrt(3.0f)), 120, 1e-3);
    // Height is left out before normalising: (3, 4) has length 5.
    EXPECT_THAT(DirectionUtils::Convert2D({}, {3, 9, 4}, AxisPair::XZ), Near(Vector3(0.6f, 0, 0.8f)));

    const InclinedSquare wide({5, 5}, {10, 2});
    EXPECT_TRUE(wide.Contains({{5, 5}, {1, 1}}));
    // Seen from (5, 5), the long side runs towards growing x and falling y, so it meets (8, 2) but
    // not its mirror image (8, 8).
    EXPECT_TRUE(wide.Overlaps({{8, 2}, {2, 1}}));
    EXPECT_FALSE(wide.Overlaps({{8, 8}, {2, 1}}));
    EXPECT_FALSE(wide.Overlaps({{5, 5}, {2, 10}}));
}

TEST(EncodingTest, VectorsKeepTheirCodesAndTexts)
{
    EXPECT_EQ(VectorUtils::EncodeFloat2(Axis::Down), Vector2(11, 15));
    EXPECT_THAT(VectorUtils::DecodeFloat3(Vector2(0.5f)), Near(Axis::Back));
    EXPECT_THAT(VectorUtils::DecodeNormalFloat3(VectorUtils::EncodeNormalFloat(Axis::Forward)),
                Near(Axis::Forward, 0.15f));
    // -0.1 must be written as "0", without a minus sign.
    EXPECT_EQ(VectorUtils::ConvertString(Vector3(2.5f, -2.5f, -0.1f)), "2,-2,0");
    // The factor is 1000, which keeps three decimals in integer text. Reading back ignores a third
    // part, but a missing second one throws.
    EXPECT_EQ(VectorUtils::ConvertStringByMultiple(Vector2(1.25f, -0.5f)), "1250,-500");
    EXPECT_EQ(VectorUtils::ConvertVector2ByMultiple("1500,-250,x"), Vector2(1.5f, -0.25f));
    EXPECT_THROW(VectorUtils::ConvertVector2("1500"), std::invalid_argument);
}

TEST(EncodingTest, ColoursKeepTheirCodesAndTexts)
{
    // Components above 1 are not clamped here: 1.5 gives 17E, so the text has nine digits.
    EXPECT_EQ(ColorUtils::ColorToHexStringWithAlpha({1.5f, 0.5f, 0, 1}), "17E8000FF");
    EXPECT_EQ(ColorUtils::HexStringToInt(ColorUtils::IntToHexString(-26)), -26);
    // The bytes run alpha, blue, green, red from the highest down, and a text without alpha counts
    // as opaque. Unlike the hex text, this code clamps: -1 becomes 00 and 2 becomes FF.
    EXPECT_EQ(ColorUtils::EncodeRGBA(ColorUtils::HexStringToColor("ff8000")), 0xFF0080FFu);
    EXPECT_EQ(ColorUtils::EncodeRGBA({-1, 2, 0.5f, 0}), 0x0080FF00u);
    EXPECT_EQ(ColorUtils::DecodeID(ColorUtils::EncodeID(300)), 300);
    for (const char* text : {"FF80", "#FF8000"})
        EXPECT_THROW(ColorUtils::HexStringToColor(text), std::invalid_argument) << text;
}

TEST(IntPairTest, ComputesElementByElementWithTheLeftOperandFirst)
{
    const IntPair pair(3, 4);
    EXPECT_EQ(10 - pair, IntPair(7, 6));
    EXPECT_EQ(12 / pair, IntPair(4, 3));
    // Dividing an element by zero gives 0 instead of a crash.
    EXPECT_EQ(pair / Vector2Int(0, 2), IntPair(0, 2));
    // The second sum exceeds the 32-bit range and wraps round to a negative number.
    EXPECT_EQ((UIntPair(1, INT32_MAX) + pair).ToString(), "(4,-2147483645)");
    // The pair has no third element, so z passes through unchanged.
    EXPECT_EQ(pair * Vector3(1.5f, 2, 9), Vector3(4.5f, 8, 9));
    EXPECT_EQ(pair / 2.0f, Vector2(1.5f, 2));
    EXPECT_EQ(pair * 0, IntPair::zero);

    EXPECT_NE(pair, pair.Descending());
    EXPECT_EQ(UIntPair(1, 2), UIntPair(2, 1));
    // 2 * 100000 + 1, with the larger element first. As (1, 2) and (2, 1) are equal, their hashes
    // must be equal too.
    EXPECT_EQ(UIntPair(1, 2).GetHashCode(), 200001);
}
