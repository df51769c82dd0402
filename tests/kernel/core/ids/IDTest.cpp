/*
 * Checks how integer IDs are counted, packed and drawn at random, with most cases at the limits of
 * their integer types. UniqueIdentifyManager keeps its count in static state, so each case resets
 * it before use.
 */
#include "kernel/core/ids/IDGenerator.h"
#include "kernel/core/ids/IdentificationUtils.h"
#include "kernel/core/ids/UniqueIdentifyManager.h"

#include <gmock/gmock.h>

namespace Orvane::Tests
{
namespace
{

using testing::ElementsAre;

TEST(IDTest, GeneratorCountsFromItsOriginAndWraps)
{
    IntIDGenerator generator(2147483646);
    EXPECT_THAT(generator.GenerateIDs(2), ElementsAre(2147483647, -2147483648));
    // A negative count gives an empty list and leaves the counter alone, as GetNext() shows by
    // still returning the last ID handed out.
    EXPECT_THAT(generator.GenerateIDs(-1), ElementsAre());
    EXPECT_EQ(generator.GetNext(), -2147483648);
    generator.Reset();
    // Reset() goes back to 0, not to the number given to the constructor.
    EXPECT_EQ(generator.GenerateID(), 1);
}

TEST(IDTest, UniqueSourceOnlyMovesForwardAndNeverGivesZero)
{
    // The count stands at 80 before Refresh. A lower value such as 50 is ignored, a higher one is
    // taken over. After 4294967294 the next ID is 1, so both 4294967295 and 0 are passed over.
    const struct
    {
        std::uint32_t refresh, first, second;
    } cases[] = {{50, 81, 82}, {90, 91, 92}, {4294967293, 4294967294, 1}, {4294967295, 1, 2}};
    for (const auto& [refresh, first, second] : cases)
    {
        UniqueIdentifyManager::Reset();
        UniqueIdentifyManager::GenerateID(80);
        UniqueIdentifyManager::Refresh(refresh);
        EXPECT_THAT(UniqueIdentifyManager::GenerateID(2), ElementsAre(first, second));
        EXPECT_EQ(UniqueIdentifyManager::CurrentID(), second);
    }
}

TEST(IDTest, PackedAndRandomIdsHaveTheirForm)
{
    // 3 * 65536 + 5 = 196613: the first number sits above the low 16 bits.
    EXPECT_EQ(IdentificationUtils::EncodeRelativeID(3, 5), 196613u);
    EXPECT_EQ(IdentificationUtils::DecodeRelativeID(3, 196613), 5u);
    // A shift by 32 acts like a shift by 0, so 1 and 2 combine to 3.
    EXPECT_EQ(IdentificationUtils::EncodeRelativeID(1, 2, 32), 3u);
    EXPECT_EQ(IdentificationUtils::GenerateIntID() >> 60, 4);
    EXPECT_NE(IdentificationUtils::GenerateIntID(), IdentificationUtils::GenerateIntID());
    EXPECT_THAT(IdentificationUtils::GenerateStringID(), testing::MatchesRegex("[1-9a-f][0-9a-f]{0,15}"));
}

} // namespace
} // namespace Orvane::Tests
