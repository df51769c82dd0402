#include "kernel/core/math/RandomUtils.h"

#include <gmock/gmock.h>

using namespace Orvane;
using namespace Orvane::Engine;
using testing::ElementsAre;

namespace
{

template <class Draw>
std::set<int> Outcomes(Draw draw)
{
    RandomUtils::GenerateSeedRandomGenerator(1);
    Random::Seed(1);
    std::set<int> outcomes;
    for (int i = 0; i < 200; ++i)
        outcomes.insert(draw());
    return outcomes;
}

} // namespace

TEST(RandomUtilsTest, DrawsCoverTheirRangeAndNoMore)
{
    EXPECT_THAT(Outcomes([] { return RandomUtils::GetRandomInt(-3); }), ElementsAre(-2, -1, 0));
    EXPECT_THAT(Outcomes([] { return RandomUtils::GetRandomInt(1, 3); }), ElementsAre(1, 2));
    EXPECT_THAT(Outcomes([] { return RandomUtils::GetRandomInt(7, 3); }), ElementsAre(3));
    EXPECT_THAT(Outcomes([] { return FloorToInt(RandomUtils::GetRandomFloat(3, 1)); }), ElementsAre(1, 2));
    const auto anyInt = [] { return RandomUtils::GetRandomInt(false); };
    EXPECT_EQ(Outcomes(anyInt), Outcomes(anyInt));
}

TEST(RandomUtilsTest, AWeightOfZeroNeverWins)
{
    EXPECT_THAT(Outcomes([] {
                    return RandomUtils::GetRandomWeightIndex(std::array{0, 1, 0, 1, 0});
                }),
                ElementsAre(1, 3));
    EXPECT_THAT(Outcomes([] {
                    return RandomUtils::GetProbabilityInt({{5, 0}, {7, 1}, {9, 1}});
                }),
                ElementsAre(7, 9));
    EXPECT_EQ(RandomUtils::GetRandomWeightIndex(std::array{0, 0}), 0);
    EXPECT_EQ(RandomUtils::GetProbabilityInt({{1, 0}, {2, 0}}), 0);
    EXPECT_EQ(RandomUtils::GetProbabilityInt({{4, 0}}), 4);
}

TEST(RandomUtilsTest, IndexesAreDistinctAndNeedSomeLeftOver)
{
    std::vector<int> indexes{-1};
    EXPECT_FALSE(RandomUtils::GetRandomIndexes(3, 8, indexes));
    EXPECT_THAT(indexes, ElementsAre(-1));
    EXPECT_TRUE(RandomUtils::GetRandomIndexes(50, 56, indexes));
    EXPECT_EQ(std::set(indexes.begin(), indexes.end()).size(), 50u);
}

TEST(RandomUtilsTest, AZeroOffsetLeavesTheCallersGeneratorAlone)
{
    Xorshift random(7);
    EXPECT_EQ(RandomUtils::GetRandomRotationOffset(random, Vector3()), Quaternion());
    EXPECT_EQ(random.State(), Xorshift(7).State());
    EXPECT_NEAR(Length(RandomUtils::GetRandomPositionOffset(random, Vector3(2), false)), 2, 1e-5);
}
