/*
 * Checks how dates and spans are computed, written and read, then how `Clock` and `Stopwatch`
 * behave once time is frozen and moves by hand.
 */
#include "engine/base/Clock.h"
#include "engine/base/Text.h"

#include <gtest/gtest.h>

using namespace Orvane::Engine;

TEST(DateTimeTest, FormatsAndReadsPatterns)
{
    const DateTime time = DateTime(2024, 2, 29, 7, 5, 9) + TimeSpan::FromMilliseconds(42);
    // A single M or d is not padded, so 24, 2 and 29 run together as "24229".
    EXPECT_EQ(FormatComposite("{0} {0:yyMd_HHmm.fff}", time), "2024-02-29 07:05:09 24229_0705.042");
    EXPECT_EQ(DateTime::ParseExact("20240229070509042", "yyyyMMddHHmmssfff"), time);
    EXPECT_EQ(DateTime::ParseExact("2024022", "yyyyMMdd"), std::nullopt);
    EXPECT_EQ(time.DayOfWeek(), 4);
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), 621'355'968'000'000'000);
    // The span is one day and 7:05:09.042, with the sign in front of the whole.
    EXPECT_EQ(ToText(DateTime(2024, 2, 28) - time), "-1.07:05:09.0420000");
}

TEST(DateTimeTest, ReadsTheUsualFormsAndRefusesImpossibleOnes)
{
    // Slashed dates with the year last put the month first, and 16:30+08:00 comes out as 08:30,
    // its time in UTC.
    for (const char* text : {"2024-03-01 08:30:00", " 2024/3/1 8:30 ", "03/01/2024 08:30",
                             "2024-03-01T08:30:00.000Z", "2024-03-01T16:30+08:00"})
        EXPECT_EQ(DateTime::Parse(text), DateTime(2024, 3, 1, 8, 30)) << text;
    for (const char* text :
         {"", "2023-02-29", "2024-03", "2024-03-01 24:00", "2024-03-01x", "99999999999-1-1"})
        EXPECT_EQ(DateTime::Parse(text), std::nullopt) << text;
    EXPECT_THROW(DateTime(9999, 12, 31) + TimeSpan::FromDays(1), std::out_of_range);
    EXPECT_THROW(TimeSpan::FromSeconds(1e300), std::out_of_range);
}

TEST(ClockTest, AFrozenClockMovesOnlyWhenAdvanced)
{
    // POSIX counts offsets westwards, so "EAST-8" is eight hours ahead of UTC; `tzset` makes the C
    // library take it up.
    setenv("TZ", "EAST-8", 1);
    tzset();
    Clock::Freeze(DateTime(2024, 5, 8, 15, 30, 0, DateTimeKind::Utc));
    Stopwatch stopwatch = Stopwatch::StartNew();
    Clock::Advance(0.2);
    stopwatch.Stop();
    // Passes while the stopwatch is stopped: it counts 0.2 + 0.3 = 0.5 seconds, while the clock
    // moves a full minute, from 23:30 to 23:31 local time.
    Clock::Advance(59.5);
    stopwatch.Start();
    Clock::Advance(0.3);

    EXPECT_EQ(stopwatch.Elapsed(), TimeSpan::FromMilliseconds(500));
    EXPECT_EQ(Clock::Now(), DateTime(2024, 5, 8, 23, 31));
    EXPECT_EQ(Clock::Now().ToUniversalTime(), Clock::UtcNow());
}
