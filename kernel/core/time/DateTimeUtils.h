#pragma once

#include "engine/base/DateTime.h"
#include "kernel/Kernel.h"

namespace Orvane
{

/// Timestamps and small calendar questions. A timestamp counts whole seconds from 1970-01-01 UTC, a custom
/// one from 2020-01-01 UTC. Any thread may ask.
class DateTimeUtils
{
public:
    /// An unspecified time counts as UTC, and a time before the epoch wraps round.
    static std::uint64_t Encode(const DateTime& time);
    static std::uint64_t CustomEncode(const DateTime& time);
    static std::uint64_t Timestamp(const DateTime& time) { return Encode(time); }

    /// These throw `std::out_of_range` beyond the year 9999.
    static DateTime Decode(std::uint64_t time);
    static DateTime CustomDecode(std::uint64_t time);
    static DateTime DecodeLocal(std::uint64_t time) { return Decode(time).ToLocalTime(); }
    static DateTime CustomDecodeLocal(std::uint64_t time) { return CustomDecode(time).ToLocalTime(); }
    static DateTime GetDateTimeByUnixEpoch(std::uint64_t time) { return DecodeLocal(time); }

    static DateTime CurrentDateTime() { return DateTime::UtcNow(); }
    static std::uint64_t Now() { return Encode(CurrentDateTime()); }

    /// A week begins on Sunday at 00:00 UTC.
    static DateTime WeekStartDateTime();
    static DateTime LastWeekStartDateTime();
    static std::uint64_t WeekStart() { return Encode(WeekStartDateTime()); }
    static std::uint64_t LastWeekStart() { return Encode(LastWeekStartDateTime()); }

    static int DaysInMonth(int year, int month) { return DateTime::DaysInMonth(year, month); }

    /// Whole seconds to the next full UTC hour; 3600 exactly on the hour.
    static std::uint64_t NextHourTime();

    /// Whole units between two times, in either order.
    static std::uint64_t TimeDifferenceByDay(const DateTime& begin, const DateTime& end);
    static std::uint64_t TimeDifferenceByHour(const DateTime& begin, const DateTime& end);
    static std::uint64_t TimeDifferenceByMinute(const DateTime& begin, const DateTime& end);
    static std::uint64_t TimeDifferenceBySecond(const DateTime& begin, const DateTime& end);
    static std::uint64_t TimeDifferenceByMillisecond(const DateTime& begin, const DateTime& end);
    static std::uint64_t TimeDifferenceByTimestamp(std::uint64_t begin, std::uint64_t end);
};

} // namespace Orvane
