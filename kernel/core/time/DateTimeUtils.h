#pragma once

#include "engine/base/DateTime.h"

namespace Orvane
{

/// Timestamps and small calendar questions. A timestamp counts whole seconds from 1970-01-01 UTC, a custom
/// one from 2020-01-01 UTC. Any thread may ask.
class DateTimeUtils
{
public:
    /// An unspecified time counts as UTC, and a time before the epoch wraps round.
    static std::uint64_t Encode(const Engine::DateTime& time);
    static std::uint64_t CustomEncode(const Engine::DateTime& time);
    static std::uint64_t Timestamp(const Engine::DateTime& time) { return Encode(time); }

    /// These throw `std::out_of_range` beyond the year 9999.
    static Engine::DateTime Decode(std::uint64_t time);
    static Engine::DateTime CustomDecode(std::uint64_t time);
    static Engine::DateTime DecodeLocal(std::uint64_t time) { return Decode(time).ToLocalTime(); }
    static Engine::DateTime CustomDecodeLocal(std::uint64_t time) { return CustomDecode(time).ToLocalTime(); }
    static Engine::DateTime GetDateTimeByUnixEpoch(std::uint64_t time) { return DecodeLocal(time); }

    static Engine::DateTime CurrentDateTime() { return Engine::DateTime::UtcNow(); }
    static std::uint64_t Now() { return Encode(CurrentDateTime()); }

    /// A week begins on Sunday at 00:00 UTC.
    static Engine::DateTime WeekStartDateTime();
    static Engine::DateTime LastWeekStartDateTime();
    static std::uint64_t WeekStart() { return Encode(WeekStartDateTime()); }
    static std::uint64_t LastWeekStart() { return Encode(LastWeekStartDateTime()); }

    static int DaysInMonth(int year, int month) { return Engine::DateTime::DaysInMonth(year, month); }

    /// Whole seconds to the next full UTC hour; 3600 exactly on the hour.
    static std::uint64_t NextHourTime();

    /// Whole units between two times, in either order.
    static std::uint64_t TimeDifferenceByDay(const Engine::DateTime& begin, const Engine::DateTime& end);
    static std::uint64_t TimeDifferenceByHour(const Engine::DateTime& begin, const Engine::DateTime& end);
    static std::uint64_t TimeDifferenceByMinute(const Engine::DateTime& begin, const Engine::DateTime& end);
    static std::uint64_t TimeDifferenceBySecond(const Engine::DateTime& begin, const Engine::DateTime& end);
    static std::uint64_t TimeDifferenceByMillisecond(const Engine::DateTime& begin,
                                                     const Engine::DateTime& end);
    static std::uint64_t TimeDifferenceByTimestamp(std::uint64_t begin, std::uint64_t end);
};

} // namespace Orvane
