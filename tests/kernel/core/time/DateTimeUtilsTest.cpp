/*
 * Checks conversion between dates and second counts, and the week and hour helpers, against a
 * fixed time zone and a frozen clock, so results do not depend on the machine or the day.
 */
#include "kernel/core/time/DateTimeUtils.h"
#include "engine/base/Clock.h"

#include <gtest/gtest.h>

using namespace Orvane;
using namespace Orvane::Engine;

TEST(DateTimeUtilsTest, TimestampsCountWholeUtcSeconds)
{
    // POSIX names the offset west of Greenwich, so EAST-8 is eight hours ahead of UTC. tzset makes
    // the C library take up the change.
    setenv("TZ", "EAST-8", 1);
    tzset();
    EXPECT_EQ(DateTimeUtils::Encode(DateTime(2020, 1, 1) + TimeSpan::FromSeconds(0.999)), 1577836800u);
    // One second before 1970 is -1, which wraps to the largest unsigned value. Decoding that value
    // throws, so such dates do not survive a round trip.
    EXPECT_EQ(DateTimeUtils::Encode(DateTime(1969, 12, 31, 23, 59, 59)), UINT64_MAX);
    // The custom count starts at 2020-01-01 UTC: 08:00:05 local time is 00:00:05 UTC, hence 5.
    EXPECT_EQ(DateTimeUtils::CustomEncode(DateTime(2020, 1, 1, 8, 0, 5, DateTimeKind::Local)), 5u);
    EXPECT_EQ(DateTimeUtils::CustomDecodeLocal(86400), DateTime(2020, 1, 2, 8));
    EXPECT_THROW(DateTimeUtils::Decode(UINT64_MAX), std::out_of_range);
}

TEST(DateTimeUtilsTest, WeeksBeginOnSundayAndHoursCountDown)
{
    // A Wednesday, so the week began on Sunday 5 May. From 23:15 the next hour is 45 minutes or
    // 2700 seconds away, and the 3 days and 23:15 hours since Sunday count as 3 whole days.
    Clock::Freeze(DateTime(2024, 5, 8, 23, 15, 0, DateTimeKind::Utc));
    EXPECT_EQ(DateTimeUtils::WeekStartDateTime(), DateTime(2024, 5, 5));
    EXPECT_EQ(DateTimeUtils::LastWeekStartDateTime(), DateTime(2024, 4, 28));
    EXPECT_EQ(DateTimeUtils::NextHourTime(), 2700u);
    EXPECT_EQ(DateTimeUtils::TimeDifferenceByDay(Clock::UtcNow(), DateTime(2024, 5, 5)), 3u);
}
