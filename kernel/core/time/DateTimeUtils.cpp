/*
 * Turns calendar times into whole-second counts and back, and answers small calendar questions in
 * UTC. Encoding and decoding meet at the epoch: a count must be decoded with the epoch it was
 * encoded with, or it lands years off. The differences between two times share one helper and vary
 * only in the ticks they divide by.
 */
#include "kernel/core/time/DateTimeUtils.h"

#include <cstdlib>

namespace Orvane
{

using namespace Engine;

namespace
{

DateTime CustomEpoch()
{
    return DateTime(2020, 1, 1, 0, 0, 0, DateTimeKind::Utc);
}

// The division drops the fraction towards zero, so half a second before the epoch still gives 0,
// while 1.5 seconds before it gives -1, which the cast turns into the largest 64-bit value.
std::uint64_t SecondsSince(const DateTime& epoch, const DateTime& time)
{
    // Only a local time is shifted; a UTC or unspecified one enters the subtraction as it is.
    const DateTime universal = time.Kind() == DateTimeKind::Local ? time.ToUniversalTime() : time;
    return static_cast<std::uint64_t>((universal - epoch).Ticks() / TimeSpan::mc_TicksPerSecond);
}

std::uint64_t TimeDifference(const DateTime& begin, const DateTime& end, std::int64_t unit)
{
    // The sign goes before the division, so 119 seconds counted in minutes give 1 in either order.
    return static_cast<std::uint64_t>(std::abs((end - begin).Ticks()) / unit);
}

} // namespace

std::uint64_t DateTimeUtils::Encode(const DateTime& time)
{
    return SecondsSince(DateTime::UnixEpoch(), time);
}

std::uint64_t DateTimeUtils::CustomEncode(const DateTime& time)
{
    return SecondsSince(CustomEpoch(), time);
}

DateTime DateTimeUtils::Decode(std::uint64_t time)
{
    return DateTime::UnixEpoch() + TimeSpan::FromSeconds(static_cast<double>(time));
}

DateTime DateTimeUtils::CustomDecode(std::uint64_t time)
{
    return CustomEpoch() + TimeSpan::FromSeconds(static_cast<double>(time));
}

DateTime DateTimeUtils::WeekStartDateTime()
{
    const DateTime today = CurrentDateTime().Date();
    // The day number is the count of days since Sunday: a Wednesday goes back 3 days, and a Sunday
    // stays where it is.
    return today - TimeSpan::FromDays(today.DayOfWeek());
}

DateTime DateTimeUtils::LastWeekStartDateTime()
{
    return WeekStartDateTime() - TimeSpan::FromDays(7);
}

std::uint64_t DateTimeUtils::NextHourTime()
{
    const DateTime now = CurrentDateTime();
    // At 10:15:30 the target is 11:00:00, which gives 2670. During the last hour of the day the
    // sum is 24 hours, which is midnight of the next day.
    return TimeDifferenceBySecond(now, now.Date() + TimeSpan::FromHours(now.Hour() + 1));
}

std::uint64_t DateTimeUtils::TimeDifferenceByDay(const DateTime& begin, const DateTime& end)
{
    return TimeDifference(begin, end, TimeSpan::mc_TicksPerDay);
}

std::uint64_t DateTimeUtils::TimeDifferenceByHour(const DateTime& begin, const DateTime& end)
{
    return TimeDifference(begin, end, TimeSpan::mc_TicksPerHour);
}

std::uint64_t DateTimeUtils::TimeDifferenceByMinute(const DateTime& begin, const DateTime& end)
{
    return TimeDifference(begin, end, TimeSpan::mc_TicksPerMinute);
}

std::uint64_t DateTimeUtils::TimeDifferenceBySecond(const DateTime& begin, const DateTime& end)
{
    return TimeDifference(begin, end, TimeSpan::mc_TicksPerSecond);
}

std::uint64_t DateTimeUtils::TimeDifferenceByMillisecond(const DateTime& begin, const DateTime& end)
{
    return TimeDifference(begin, end, TimeSpan::mc_TicksPerMillisecond);
}

std::uint64_t DateTimeUtils::TimeDifferenceByTimestamp(std::uint64_t begin, std::uint64_t end)
{
    // Takes the smaller from the larger, because an unsigned difference would wrap round below 0.
    return begin > end ? begin - end : end - begin;
}

} // namespace Orvane
