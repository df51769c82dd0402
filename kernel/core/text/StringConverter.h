#pragma once

#include "engine/base/DateTime.h"
#include "engine/base/OrderedMap.h"
#include "engine/base/Text.h"
#include "engine/base/Value.h"
#include "engine/math/Color.h"

#include <ranges>

namespace Orvane
{

/// Turns configuration text into values and back, and writes times, counts and sizes for display. Lists look
/// like "1;2;3", maps like "1:10;2:20" and vectors like "(1.5,2)". Nothing depends on the locale. Any thread
/// may use it once the parsers are registered; the unit words come from `LanguageUtils`, on the main thread.
class StringConverter
{
public:
    template <class T>
    using Parse = std::function<T(std::string_view val)>;
    template <class T>
    using Pack = std::function<std::string(const T& val)>;

    /// Reads a value of `type`: by its registered parser, or else as a bool, number, date-time, vector,
    /// colour, or a list or map of such. An enumeration is read as its integer, and for any other type the
    /// text comes back. What does not read throws `ConversionError`, except that vectors and colours log and
    /// give what was read.
    static Engine::Value ParseValue(std::string_view value, const Engine::Type& type);

    /// Logs an error and gives no value when an argument is missing.
    static Engine::Value ParseValue(std::optional<std::string_view> value, const Engine::Type* type);

    template <class T>
    static T ParseValue(std::string_view value)
    {
        return ParseValue(value, Engine::TypeOf<T>()).template To<T>();
    }

    /// The first parser of a type stays; another logs an error.
    template <class T>
    static void RegisterParser(Parse<T> parser)
    {
        AddParser(Engine::TypeOf<T>(),
                  [parser = std::move(parser)](std::string_view val) { return Engine::Value(parser(val)); });
    }

    /// The parentheses are optional. A wrong count of components fails silently, and one that does not read
    /// with an error; `result` then holds the components before it, and zero for the rest.
    static bool ParseVector2(std::string_view val, Engine::Vector2& result);
    static bool ParseVector3(std::string_view val, Engine::Vector3& result);
    static bool ParseVector2Int(std::string_view val, Engine::Vector2Int& result);
    static bool ParseVector3Int(std::string_view val, Engine::Vector3Int& result);
    static bool ParseQuaternion(std::string_view val, Engine::Quaternion& result);
    /// Four channels of 0 to 255; all zero on failure.
    static bool ParseColor(std::string_view val, Engine::Color& result);

    /// Throws `ConversionError`.
    static Engine::DateTime ParseTime(std::string_view time);

    /// By exact name only; anything else gives zero.
    template <class T>
    static T ParseEnum(std::string_view val)
    {
        if constexpr (std::is_enum_v<T>)
            return static_cast<T>(NumberOfName(Engine::Enumerators<T>(), val));
        else
        {
            if (!val.empty())
                ReportNoEnumeration();
            return T();
        }
    }

    /// Nothing is trimmed. A malformed, unreadable or repeated entry is skipped with a warning.
    static Engine::OrderedMap<std::string, std::string> ParseMap(std::string_view val,
                                                                 char keyValueSeparator = ':',
                                                                 char mapSeparator = ';');
    static Engine::OrderedMap<int, int> ParseMapIntInt(std::string_view val, char keyValueSeparator = ':',
                                                       char mapSeparator = ';');
    static Engine::OrderedMap<int, float> ParseMapIntFloat(std::string_view val, char keyValueSeparator = ':',
                                                           char mapSeparator = ';');
    static Engine::OrderedMap<int, std::string> ParseMapIntString(std::string_view val,
                                                                  char keyValueSeparator = ':',
                                                                  char mapSeparator = ';');
    static Engine::OrderedMap<std::string, int> ParseMapStringInt(std::string_view val,
                                                                  char keyValueSeparator = ':',
                                                                  char mapSeparator = ';');
    static Engine::OrderedMap<std::string, float> ParseMapStringFloat(std::string_view val,
                                                                      char keyValueSeparator = ':',
                                                                      char mapSeparator = ';');

    template <class T, class U>
    static Engine::OrderedMap<T, U> ParseMapAny(std::string_view val, char keyValueSeparator = ':',
                                                char mapSeparator = ';')
    {
        Engine::OrderedMap<T, U> map;
        AddEntries(ParseMap(val, keyValueSeparator, mapSeparator),
                   [&](std::string_view key, std::string_view value) {
                       return map.try_emplace(ParseValue<T>(key), ParseValue<U>(value)).second;
                   });
        return map;
    }

    /// The parts are trimmed, and empty ones dropped.
    static std::vector<std::string> ParseList(std::string_view val, char listSeparator = ';');

    template <class T>
    static std::vector<T> ParseListAny(std::string_view val, char listSeparator = ';')
    {
        return ParseList<T>(
            val, [](std::string_view part) { return ParseValue<T>(part); }, listSeparator);
    }

    template <class T>
    static std::vector<T> ParseList(std::string_view val, const Parse<T>& func, char separator = ';')
    {
        return Collect<std::vector<T>>(ParseList(val, separator), func);
    }

    /// A text separator ends each element, so what follows the last one is ignored.
    template <class T>
    static std::vector<T> ParseList(std::string_view val, const Parse<T>& func, std::string_view separator)
    {
        return Collect<std::vector<T>>(TerminatedParts(val, separator), func);
    }

    template <class T, class Separator = char>
    static std::vector<T> ParseArray(std::string_view val, const Parse<T>& func, Separator separator = ';')
    {
        return ParseList<T>(val, func, separator);
    }

    template <class T, class Container = std::vector<T>>
    static Container ParseContainer(std::string_view val, const Parse<T>& func, char separator = ';')
    {
        return Collect<Container>(ParseList(val, separator), func);
    }

    /// "1,2;3" is two containers.
    template <class T, class Container = std::vector<T>>
    static std::vector<Container> ParseListContainer(std::string_view val, const Parse<T>& func,
                                                     char detialSeparator = ',', char separator = ';')
    {
        const auto parseGroup = [&](std::string_view group) {
            return ParseContainer<T, Container>(group, func, detialSeparator);
        };
        return ParseList<Container>(val, parseGroup, separator);
    }

    template <class T, class Container = std::vector<T>>
    static std::vector<Container> ParseArrayContainer(std::string_view val, const Parse<T>& func,
                                                      char detialSeparator = ',', char separator = ';')
    {
        return ParseListContainer<T, Container>(val, func, detialSeparator, separator);
    }

    template <class T>
    static std::string PackList(const std::vector<T>& val, char listSeparator = ';')
    {
        return Join(val, {&listSeparator, 1});
    }

    template <class T>
    static std::string PackList(const std::vector<T>& val, const std::type_identity_t<Pack<T>>& func,
                                char separator = ';')
    {
        return Engine::Join(val | std::views::transform(func), {&separator, 1});
    }

    /// A text separator follows the last element too.
    template <class T>
    static std::string PackList(const std::vector<T>& val, const std::type_identity_t<Pack<T>>& func,
                                std::string_view separator)
    {
        return val.empty() ? ""
                           : Engine::Join(val | std::views::transform(func), separator).append(separator);
    }

    /// Takes the arguments of any `PackList`.
    template <std::ranges::common_range Array, class... Args>
    static std::string PackArray(const Array& val, const Args&... args)
    {
        return PackList(std::vector(std::ranges::begin(val), std::ranges::end(val)), args...);
    }

    template <std::ranges::range Pairs>
    static std::string PackMap(const Pairs& val, char keyValueSeparator = ':', char mapSeparator = ';')
    {
        const auto packEntry = [&](const auto& pair) {
            return Engine::ToText(pair.first) + keyValueSeparator + Engine::ToText(pair.second);
        };
        return Engine::Join(val | std::views::transform(packEntry), {&mapSeparator, 1});
    }

    /// "yyyy-MM-dd HH:mm:ss"
    static std::string PackTime(const Engine::DateTime& datetime) { return datetime.ToString(); }
    /// Ticks in the low 62 bits. With the top bit set they are UTC, and are shown as local time.
    static std::string PackTime(std::int64_t datetime);
    static std::string PackListTime(std::span<const Engine::DateTime> val, char listSeparator = ';');
    static std::string PackArrayTime(std::span<const Engine::DateTime> val, char listSeparator = ';');

    /// Count-downs, held at zero and at "99:00", "99" and "9".
    static std::string PackTimeByMinute(float secondTime);
    static std::string PackTimeBySecond(float secondTime);
    static std::string PackTimeByUnit(float secondTime);

    /// "1h 2m 5s": from the largest unit down to the first that is zero. Empty for no time.
    static std::string PackUITime(int time, bool showTwo = false);
    /// From a million on, in ten thousands or hundred millions, cut to six digits.
    static std::string PackUINumber(std::int64_t number);
    /// Cuts a number's text to `length` digits and drops the zeros that end its fraction.
    static std::string ConvertLengthString(std::string_view value, int length);

    /// Four decimals. A colour is written from 0 to 1, so `ParseColor` does not read it back.
    static std::string Format(float f);
    static std::string Format(const Engine::Vector2& vector);
    static std::string Format(const Engine::Vector3& vector);
    static std::string Format(const Engine::Quaternion& rotation);
    static std::string Format(const Engine::Color& color);

    /// In units of 1024, rounded: "1.5 KB".
    static std::string FormatBytes(std::int64_t bytes);
    /// In units of 1000, cut.
    static std::string NicifyByteSize(int bytes, int decimals = 1);

    /// Negative, zero or positive; "item2" comes before "item10", and "a" before "A" before "b".
    static int NumberAwareStringCompare(std::string_view a, std::string_view b, bool ignoreLeadingZero = true,
                                        bool ignoreWhiteSpace = true, bool ignoreCase = false);

    static bool FastEndsWith(std::string_view str, std::string_view endsWith)
    {
        return str.ends_with(endsWith);
    }
    /// Keeps empty parts, but the empty text has no parts at all.
    static std::vector<std::string> Split(std::string_view val, std::string_view separator);
    /// Removes line ends and other white space at both ends.
    static std::string ClearEndRN(std::string_view s) { return std::string(Engine::Trim(s)); }

    /// Steps `index` over `c` if that is the byte there. Throws for an index beyond the end.
    static bool IsChar(std::string_view val, char c, int& index);
    static bool IsChar(std::span<const std::uint8_t> val, char c, int& index)
    {
        return IsChar(Engine::AsText(val), c, index);
    }

    template <class T>
    static void ArrayPush(std::vector<T>& array, std::type_identity_t<T> val)
    {
        array.push_back(std::move(val));
    }

    /// Appends `val` unless the array reaches `index`.
    static void ArrayPushByIndex(int index, std::vector<std::string>& array, std::string_view val);

private:
    static void AddParser(const Engine::Type& type, const Parse<Engine::Value>& parser);
    static std::int64_t NumberOfName(std::span<const Engine::Enumerator> enumerators, std::string_view name);
    static void ReportNoEnumeration();
    static std::vector<std::string> TerminatedParts(std::string_view val, std::string_view separator);

    /// Warns of each entry for which `add` throws or answers false.
    static void AddEntries(const Engine::OrderedMap<std::string, std::string>& entries,
                           const std::function<bool(std::string_view key, std::string_view value)>& add);

    template <class Container, class T>
    static Container Collect(const std::vector<std::string>& parts, const Parse<T>& func)
    {
        Container container;
        for (const std::string& part : parts)
        {
            if constexpr (requires { container.push_back(func(part)); })
                container.push_back(func(part));
            else
                container.insert(func(part));
        }
        return container;
    }
};

} // namespace Orvane
