/*
 * Keeps times and spans as 64-bit counts of 100 ns ticks and converts them to and from calendar
 * fields, local time and text. Calendar work is left to `std::chrono`, whose days count from 1970,
 * so day numbers are shifted by a constant on the way in and out. The parsers eat a text view from
 * the front and fill an array of seven fields. They barely check the numbers themselves: the
 * `DateTime` constructor throws for a bad one, and `FromFields` turns that into an empty result.
 */
#include "engine/base/DateTime.h"

#include "engine/base/Clock.h"
#include "engine/base/Numeric.h"
#include "engine/base/Text.h"

#include <chrono>
#include <ctime>
#include <stdexcept>

namespace Orvane::Engine
{

namespace
{

constexpr int LastYear = 9999;
constexpr int DaysBeforeUnixEpoch = 719'162;
// The years 1 to 9999 have 3,652,059 days; the last tick is the one before the next midnight.
constexpr std::int64_t LastTick = 3'652'059 * TimeSpan::mc_TicksPerDay - 1;
constexpr std::size_t FractionDigits = 7;
constexpr std::string_view Digits = "0123456789";

/// The pattern letters, in the order of `Fields`.
constexpr std::string_view FieldLetters = "yMdHmsf";
using Fields = std::array<int, FieldLetters.size()>;

void Require(bool inRange)
{
    if (!inRange)
        throw std::out_of_range("The date or time is out of range.");
}

// Tick 0 is day 0 here, which becomes day -719,162 of the Unix count, 0001-01-01.
std::chrono::sys_days DayOf(const DateTime& time)
{
    return std::chrono::sys_days(std::chrono::days(TimeSpan(time.Ticks()).Days() - DaysBeforeUnixEpoch));
}

// Each side is divided before subtracting, so that times before 1970 round down: half a second
// before the epoch gives -1, where dividing the difference would give 0.
std::int64_t UnixSeconds(const DateTime& time)
{
    return time.Ticks() / TimeSpan::mc_TicksPerSecond -
           DateTime::UnixEpoch().Ticks() / TimeSpan::mc_TicksPerSecond;
}

// Clamps instead of throwing, so that a zone shift near either end of the range still gives a
// valid time.
DateTime Shifted(const DateTime& time, std::int64_t seconds, DateTimeKind kind)
{
    return DateTime(
        std::clamp<std::int64_t>(time.Ticks() + seconds * TimeSpan::mc_TicksPerSecond, 0, LastTick), kind);
}

std::optional<DateTime> FromFields(const Fields& fields)
{
    const auto [year, month, day, hour, minute, second, fraction] = fields;
    try
    {
        return DateTime(year, month, day, hour, minute, second) + TimeSpan(fraction);
    }
    catch (const std::out_of_range&)
    {
        return std::nullopt;
    }
}

/// Takes up to `limit` leading characters that are among `characters` off the text.
std::string_view Take(std::string_view& text, std::string_view characters,
                      std::size_t limit = std::string_view::npos)
{
    // When all characters match, the search gives `npos`; the limit and `substr` cut that down to
    // what is there.
    const std::string_view taken = text.substr(0, std::min(text.find_first_not_of(characters), limit));
    text.remove_prefix(taken.size());
    return taken;
}

bool Skip(std::string_view& text, std::string_view characters)
{
    return !Take(text, characters, 1).empty();
}

/// Missing digits give -1, which no field accepts.
int TakeNumber(std::string_view& text)
{
    return ParseNumber<int>(Take(text, Digits)).value_or(-1);
}

// Pads on the right, since the digits follow a decimal point: "5" becomes "5000000", half a second
// in ticks. Digits after the seventh are dropped, not rounded.
int FractionTicks(std::string_view digits)
{
    return ParseNumber<int>(fmt::format("{:0<{}}", digits.substr(0, FractionDigits), FractionDigits))
        .value_or(0);
}

Fields TakeFields(std::string_view& text)
{
    constexpr std::string_view DateSeparators = "-/.";
    Fields fields{};
    auto& [year, month, day, hour, minute, second, fraction] = fields;
    // One or two leading digits mean that the month comes first.
    const bool yearFirst = text.find_first_not_of(Digits) > 2;
    year = TakeNumber(text);
    month = Skip(text, DateSeparators) ? TakeNumber(text) : -1;
    day = Skip(text, DateSeparators) ? TakeNumber(text) : -1;
    // Month-first text was read into the wrong places: "3/15/2024" gave year 3, month 15, day
    // 2024, and is reordered to 2024, 3, 15. A year below 1000 is refused in this form.
    if (!yearFirst)
        fields = {day > 999 ? day : -1, year, month};

    // Without a time the rest stays in `text`, where `Parse` looks for a zone.
    if (Take(text, " T").empty())
        return fields;
    hour = TakeNumber(text);
    minute = Skip(text, ":") ? TakeNumber(text) : -1;
    // Seconds may be left out, but an hour without minutes gets -1 and is refused later.
    second = Skip(text, ":") ? TakeNumber(text) : 0;
    fraction = Skip(text, ".") ? FractionTicks(Take(text, Digits)) : 0;
    return fields;
}

/// The seconds by which the zone "Z", "+hh:mm" or "-hh:mm" is ahead of UTC.
std::optional<std::int64_t> ParseZone(std::string_view text)
{
    if (text == "Z")
        return 0;
    // The sign has to be read before `Skip` removes it.
    const int sign = text.starts_with('-') ? -1 : 1;
    const std::optional<DateTime> offset =
        Skip(text, "+-") ? DateTime::ParseExact(text, "HH:mm") : std::nullopt;
    // `ParseExact` fills in 0001-01-01 for the date, which is tick 0, so the ticks of the result
    // are the offset itself: "+05:30" gives 19,800 seconds.
    return offset ? std::optional(sign * offset->Ticks() / TimeSpan::mc_TicksPerSecond) : std::nullopt;
}

} // namespace

// Whole units are multiplied as integers, where overflow can be detected, and only the rest goes
// through floating point: 1.5 seconds is 10,000,000 plus 5,000,000 ticks. NaN is tested first,
// before any conversion to an integer.
TimeSpan TimeSpan::FromUnits(double count, std::int64_t unit)
{
    const double whole = std::trunc(count);
    std::int64_t ticks = 0;
    Require(!std::isnan(count) && !__builtin_mul_overflow(Saturate<std::int64_t>(whole), unit, &ticks));
    return TimeSpan(ticks) + TimeSpan(RoundToInt<std::int64_t>((count - whole) * static_cast<double>(unit)));
}

double TimeSpan::InUnits(std::int64_t unit) const
{
    // Whole units apart from the rest, so that a large count keeps its last digits.
    const std::int64_t whole = m_Ticks / unit;
    return static_cast<double>(whole) + static_cast<double>(m_Ticks % unit) / static_cast<double>(unit);
}

// `other` is a copy and takes the result; on overflow `Require` throws before it is returned.
TimeSpan TimeSpan::operator+(TimeSpan other) const
{
    Require(!__builtin_add_overflow(m_Ticks, other.m_Ticks, &other.m_Ticks));
    return other;
}

TimeSpan TimeSpan::operator-(TimeSpan other) const
{
    Require(!__builtin_sub_overflow(m_Ticks, other.m_Ticks, &other.m_Ticks));
    return other;
}

std::string TimeSpan::ToString() const
{
    // Takes absolute values of the parts, not of the whole, because the smallest 64-bit count has
    // no positive counterpart.
    const std::int64_t fraction = std::abs(m_Ticks % mc_TicksPerSecond);
    return fmt::format("{}{}{:02}:{:02}:{:02}{}", m_Ticks < 0 ? "-" : "",
                       Days() == 0 ? "" : fmt::format("{}.", std::abs(Days())), std::abs(Hours()),
                       std::abs(Minutes()), std::abs(Seconds()),
                       fraction == 0 ? "" : fmt::format(".{:0{}}", fraction, FractionDigits));
}

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : m_Ticks(ticks), m_Kind(kind)
{
    Require(ticks >= 0 && ticks <= LastTick);
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : m_Kind(kind)
{
    // `DaysInMonth` throws for a bad year or month, so this line guards the whole date before it
    // is built.
    Require(day >= 1 && day <= DaysInMonth(year, month));
    Require(hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60);
    const std::chrono::sys_days date = std::chrono::year(year) / month / day;
    m_Ticks = (date.time_since_epoch().count() + DaysBeforeUnixEpoch) * TimeSpan::mc_TicksPerDay +
              hour * TimeSpan::mc_TicksPerHour + minute * TimeSpan::mc_TicksPerMinute +
              second * TimeSpan::mc_TicksPerSecond;
}

DateTime DateTime::Now()
{
    return Clock::Now();
}

DateTime DateTime::UtcNow()
{
    return Clock::UtcNow();
}

DateTime DateTime::UnixEpoch()
{
    return DateTime(DaysBeforeUnixEpoch * TimeSpan::mc_TicksPerDay, DateTimeKind::Utc);
}

int DateTime::DaysInMonth(int year, int month)
{
    Require(year >= 1 && year <= LastYear && month >= 1 && month <= 12);
    return static_cast<int>(
        static_cast<unsigned>((std::chrono::year(year) / month / std::chrono::last).day()));
}

std::optional<DateTime> DateTime::Parse(std::string_view text)
{
    text = Trim(text);
    const std::optional<DateTime> time = FromFields(TakeFields(text));
    if (!time || text.empty())
        return time;
    const std::optional<std::int64_t> zone = ParseZone(TrimStart(text));
    // The zone says how far the text is ahead of UTC, hence the minus: 12:00+02:00 is 10:00 UTC. A
    // remainder that is no zone makes the whole text invalid.
    return zone ? std::optional(Shifted(*time, -*zone, DateTimeKind::Utc)) : std::nullopt;
}

std::optional<DateTime> DateTime::ParseExact(std::string_view text, std::string_view pattern)
{
    constexpr int Century = 2000;
    // Fields that the pattern does not name stay at midnight on 0001-01-01.
    Fields fields{1, 1, 1};
    while (!pattern.empty())
    {
        // Takes one run of equal characters off the pattern, such as "yyyy" or "-".
        const std::string_view run = Take(pattern, pattern.substr(0, 1));
        const std::size_t field = FieldLetters.find(run.front());
        if (field == std::string_view::npos)
        {
            if (Take(text, run, run.size()) != run)
                return std::nullopt;
            continue;
        }

        // A single letter accepts two digits, so "H" reads both "7" and "17". Longer runs take
        // exactly their own length, which lets "yyyyMMdd" be read without separators.
        const std::string_view digits = Take(text, Digits, std::max<std::size_t>(run.size(), 2));
        const std::optional<int> number = ParseNumber<int>(digits);
        if (!number || digits.size() < run.size())
            return std::nullopt;
        fields[field] = run.front() == 'f' ? FractionTicks(digits)
                        : run == "yy"      ? Century + *number
                                           : *number;
    }
    return text.empty() ? FromFields(fields) : std::nullopt;
}

int DateTime::Year() const
{
    return static_cast<int>(std::chrono::year_month_day(DayOf(*this)).year());
}

int DateTime::Month() const
{
    return static_cast<int>(static_cast<unsigned>(std::chrono::year_month_day(DayOf(*this)).month()));
}

int DateTime::Day() const
{
    return static_cast<int>(static_cast<unsigned>(std::chrono::year_month_day(DayOf(*this)).day()));
}

int DateTime::DayOfWeek() const
{
    return static_cast<int>(std::chrono::weekday(DayOf(*this)).c_encoding());
}

DateTime DateTime::ToLocalTime() const
{
    if (m_Kind == DateTimeKind::Local)
        return *this;
    const std::time_t seconds = UnixSeconds(*this);
    std::tm local{};
    localtime_r(&seconds, &local);
    // `tm_gmtoff` is the offset in force at that moment, daylight saving included. Adding whole
    // seconds leaves the fraction untouched.
    return Shifted(*this, local.tm_gmtoff, DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const
{
    if (m_Kind == DateTimeKind::Utc)
        return *this;
    const std::time_t seconds = UnixSeconds(*this);
    std::tm local{};
    // Splits the local clock reading into fields without any zone shift, so that `mktime` can read
    // the same fields as local time. At two hours ahead of UTC its result is 7,200 seconds
    // smaller, which is the shift to apply.
    gmtime_r(&seconds, &local);
    // Lets `mktime` find out whether daylight saving applies; `gmtime_r` has set this to 0.
    local.tm_isdst = -1;
    return Shifted(*this, std::mktime(&local) - seconds, DateTimeKind::Utc);
}

std::string DateTime::ToString(std::string_view pattern) const
{
    // The fraction's place stays 0, because runs of "f" are written straight from the ticks.
    const Fields fields{Year(), Month(), Day(), Hour(), Minute(), Second()};
    std::string text;
    for (pattern = pattern.empty() ? mc_DefaultPattern : pattern; !pattern.empty();)
    {
        const std::string_view run = Take(pattern, pattern.substr(0, 1));
        const std::size_t field = FieldLetters.find(run.front());
        // Fractions are cut, not rounded: 0.2509 seconds as "fff" is "250". A run longer than
        // seven still gives seven digits.
        if (field == std::string_view::npos)
            text += run;
        else if (run.front() == 'f')
            text += fmt::format("{:0{}}", m_Ticks % TimeSpan::mc_TicksPerSecond, FractionDigits)
                        .substr(0, run.size());
        else
            text += fmt::format("{:0{}}", run == "yy" ? fields[field] % 100 : fields[field], run.size());
    }
    return text;
}

// The text carries no kind, so a time read back is `Unspecified`. Text that cannot be parsed
// leaves the object as it was.
void TypeDescription<DateTime>::Describe(Type& type)
{
    type.kind = TypeKind::Text;
    type.toText = [](const void* object) {
        const auto& time = *static_cast<const DateTime*>(object);
        const bool hasFraction = time.Ticks() % TimeSpan::mc_TicksPerSecond != 0;
        return time.ToString(hasFraction ? "yyyy-MM-dd HH:mm:ss.fffffff" : "yyyy-MM-dd HH:mm:ss");
    };
    type.fromText = [](void* object, std::string_view text) {
        const std::optional<DateTime> time = DateTime::Parse(text);
        if (time)
            *static_cast<DateTime*>(object) = *time;
        return time.has_value();
    };
}

} // namespace Orvane::Engine
