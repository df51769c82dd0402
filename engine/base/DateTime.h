#pragma once

#include "engine/base/Type.h"

#include <fmt/format.h>

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Orvane::Engine
{

/// A signed length of time in ticks of 100 ns. Building and adding throw `std::out_of_range` on overflow.
class TimeSpan
{
public:
    static constexpr std::int64_t mc_TicksPerMillisecond = 10'000;
    static constexpr std::int64_t mc_TicksPerSecond = mc_TicksPerMillisecond * 1000;
    static constexpr std::int64_t mc_TicksPerMinute = mc_TicksPerSecond * 60;
    static constexpr std::int64_t mc_TicksPerHour = mc_TicksPerMinute * 60;
    static constexpr std::int64_t mc_TicksPerDay = mc_TicksPerHour * 24;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : m_Ticks(ticks) {}

    static TimeSpan FromMilliseconds(double count) { return FromUnits(count, mc_TicksPerMillisecond); }
    static TimeSpan FromSeconds(double count) { return FromUnits(count, mc_TicksPerSecond); }
    static TimeSpan FromMinutes(double count) { return FromUnits(count, mc_TicksPerMinute); }
    static TimeSpan FromHours(double count) { return FromUnits(count, mc_TicksPerHour); }
    static TimeSpan FromDays(double count) { return FromUnits(count, mc_TicksPerDay); }

    constexpr std::int64_t Ticks() const { return m_Ticks; }

    /// The parts of the span as a clock would show them; each has the sign of the span.
    int Days() const { return static_cast<int>(m_Ticks / mc_TicksPerDay); }
    int Hours() const { return static_cast<int>(m_Ticks % mc_TicksPerDay / mc_TicksPerHour); }
    int Minutes() const { return static_cast<int>(m_Ticks % mc_TicksPerHour / mc_TicksPerMinute); }
    int Seconds() const { return static_cast<int>(m_Ticks % mc_TicksPerMinute / mc_TicksPerSecond); }
    int Milliseconds() const
    {
        return static_cast<int>(m_Ticks % mc_TicksPerSecond / mc_TicksPerMillisecond);
    }

    double TotalDays() const { return InUnits(mc_TicksPerDay); }
    double TotalHours() const { return InUnits(mc_TicksPerHour); }
    double TotalMinutes() const { return InUnits(mc_TicksPerMinute); }
    double TotalSeconds() const { return InUnits(mc_TicksPerSecond); }
    double TotalMilliseconds() const { return InUnits(mc_TicksPerMillisecond); }

    TimeSpan operator+(TimeSpan other) const;
    TimeSpan operator-(TimeSpan other) const;
    TimeSpan operator-() const { return TimeSpan() - *this; }
    auto operator<=>(const TimeSpan&) const = default;

    /// "[-][d.]hh:mm:ss[.fffffff]"
    std::string ToString() const;

private:
    static TimeSpan FromUnits(double count, std::int64_t unit);
    double InUnits(std::int64_t unit) const;

    std::int64_t m_Ticks = 0;
};

enum class DateTimeKind
{
    Unspecified,
    Utc,
    Local,
};

/// A date and time of the years 1 to 9999, in ticks of 100 ns since 0001-01-01 00:00:00. Whatever would leave
/// that range, or name a day that does not exist, throws `std::out_of_range`. Comparing and subtracting look
/// at the ticks only.
class DateTime
{
public:
    static constexpr std::string_view mc_DefaultPattern = "yyyy-MM-dd HH:mm:ss";

    constexpr DateTime() = default;
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    /// The same as `Clock::Now` and `Clock::UtcNow`.
    static DateTime Now();
    static DateTime UtcNow();
    static DateTime UnixEpoch();
    static int DaysInMonth(int year, int month);

    /// Reads year, month and day (or month, day and a four-digit year) separated by "-", "/" or ".", and then
    /// perhaps a blank or "T" and "H:m[:s[.fraction]]". A final "Z" or "+hh:mm" gives a UTC time.
    static std::optional<DateTime> Parse(std::string_view text);

    /// Reads what `ToString(pattern)` writes.
    static std::optional<DateTime> ParseExact(std::string_view text, std::string_view pattern);

    std::int64_t Ticks() const { return m_Ticks; }
    DateTimeKind Kind() const { return m_Kind; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return TimeOfDay().Hours(); }
    int Minute() const { return TimeOfDay().Minutes(); }
    int Second() const { return TimeOfDay().Seconds(); }
    int Millisecond() const { return TimeOfDay().Milliseconds(); }
    /// 0 for Sunday to 6 for Saturday.
    int DayOfWeek() const;
    DateTime Date() const { return *this - TimeOfDay(); }
    TimeSpan TimeOfDay() const { return TimeSpan(m_Ticks % TimeSpan::mc_TicksPerDay); }

    /// Both take an unspecified time to be of the other kind.
    DateTime ToLocalTime() const;
    DateTime ToUniversalTime() const;

    DateTime operator+(TimeSpan span) const { return DateTime((TimeSpan(m_Ticks) + span).Ticks(), m_Kind); }
    DateTime operator-(TimeSpan span) const { return *this + -span; }
    TimeSpan operator-(const DateTime& other) const { return TimeSpan(m_Ticks - other.m_Ticks); }
    bool operator==(const DateTime& other) const { return m_Ticks == other.m_Ticks; }
    auto operator<=>(const DateTime& other) const { return m_Ticks <=> other.m_Ticks; }

    /// A run of y, M, d, H, m or s is that number with at least as many digits ("yy" is the year in its
    /// century), and a run of f as many digits of the second's fraction. Everything else stands for itself.
    /// The empty pattern is `mc_DefaultPattern`.
    std::string ToString(std::string_view pattern = {}) const;

private:
    std::int64_t m_Ticks = 0;
    DateTimeKind m_Kind = DateTimeKind::Unspecified;
};

/// Stored as its text, to the tick.
template <>
struct TypeDescription<DateTime>
{
    static void Describe(Type& type);
};

} // namespace Orvane::Engine

template <class Time>
requires std::is_same_v<Time, Orvane::Engine::DateTime> || std::is_same_v<Time, Orvane::Engine::TimeSpan>
struct fmt::formatter<Time, char> : fmt::formatter<fmt::string_view>
{
    auto format(const Time& time, fmt::format_context& context) const
    {
        return fmt::formatter<fmt::string_view>::format(time.ToString(), context);
    }
};
