/*
 * Turns text into typed values. ParseValue looks up the Type's address in the parsers added
 * through AddParser and then in the built-in ones; with no hit it goes by the type's kind, and
 * lists, maps and optionals call back into it for their elements. Failures take three forms: the
 * number, bool and time readers throw ConversionError, the vector, quaternion and colour readers
 * return false, and the typed map readers drop the entry with a warning.
 */
#include "kernel/core/text/StringConverter.h"

#include "engine/base/Immortal.h"
#include "engine/math/Rotation.h"
#include "kernel/core/log/LogManager.h"

#include <unordered_map>

namespace Orvane
{

using namespace Engine;

namespace
{

using Parsers = std::unordered_map<const Type*, StringConverter::Parse<Value>>;

struct State
{
    Parsers parsers;
};

/// A floating-point number may have group separators before its point.
template <class T>
std::optional<T> TryRead(std::string_view text)
{
    if constexpr (std::is_same_v<T, std::string>)
        return std::string(text);
    else if constexpr (std::is_floating_point_v<T>)
    {
        // Without a point or exponent the search gives npos, which min turns into the text's size,
        // as substr throws for a start past the end. For "1,234.5" the point is at 5: "1,234"
        // loses its comma and ".5" is put back, so "1234.5" is parsed. A comma after the point
        // stays in.
        const std::size_t point = std::min(text.find_first_of(".eE"), text.size());
        return ParseNumber<T>(Replace(text.substr(0, point), ",", "").append(text.substr(point)));
    }
    else
        return ParseNumber<T>(text);
}

template <class T>
T Require(const std::optional<T>& value, std::string_view text, std::string_view expected)
{
    if (!value)
        throw ConversionError(fmt::format("\"{}\" is not {}.", text, expected));
    return *value;
}

template <class Number>
Number ReadNumber(std::string_view text)
{
    return Require(TryRead<Number>(text), text, "a number in range");
}

int ReadRounded(std::string_view text)
{
    const double rounded = RoundHalfEven(ReadNumber<double>(text));
    // A result outside int cannot equal the rounded double, so 3e9 ends as an error and not as a
    // clamped number. NaN equals nothing and fails the same way.
    const int number = Saturate<int>(rounded);
    return Require(number == rounded ? std::optional(number) : std::nullopt, text, "a number in range");
}

bool ReadBool(std::string_view text)
{
    if (text == "yes" || text == "1")
        return true;
    if (text == "no" || text == "0")
        return false;
    return Require(ParseBool(text), text, "true or false");
}

template <class Signed>
Value ReadInteger(std::string_view text, bool isSigned)
{
    return isSigned ? Value(ReadNumber<Signed>(text)) : Value(ReadNumber<std::make_unsigned_t<Signed>>(text));
}

// Enums come here too, so without a parser of their own they are read as numbers, not by name.
Value ReadInteger(std::string_view text, const Type& type)
{
    switch (type.size)
    {
    case sizeof(std::int8_t):
        return ReadInteger<std::int8_t>(text, type.isSigned);
    case sizeof(std::int16_t):
        return ReadInteger<std::int16_t>(text, type.isSigned);
    case sizeof(std::int32_t):
        return ReadInteger<std::int32_t>(text, type.isSigned);
    default:
        return ReadInteger<std::int64_t>(text, type.isSigned);
    }
}

// Reads exactly Size numbers, with or without parentheses. The result is zeroed first and filled
// in order, so after a failure it holds what was read so far: "(1,x,3)" leaves 1, 0, 0. A wrong
// number of parts returns false without a log line; a part that fails to parse is logged.
template <glm::length_t Size, class Number>
bool ReadComponents(std::string_view text, std::string_view typeName, glm::vec<Size, Number>& result)
{
    result = glm::vec<Size, Number>(0);
    text = Trim(TrimStart(TrimEnd(text, ")"), "("));
    const std::vector<std::string> parts = Split(text, ',');
    // Size one-digit numbers and the commas between them take 2 * Size - 1 units, 5 for three
    // numbers, so a shorter text must lack one.
    if (Utf16Length(text) < 2 * Size - 1 || std::ssize(parts) != Size)
        return false;

    try
    {
        for (glm::length_t i = 0; i < Size; ++i)
        {
            // Whole components are read as doubles and rounded, so "1.6" is taken as 2.
            if constexpr (std::is_integral_v<Number>)
                result[i] = ReadRounded(parts[i]);
            else
                result[i] = ReadNumber<Number>(parts[i]);
        }
        return true;
    }
    catch (const ConversionError& error)
    {
        LogManager::FormatError("Parse {0} error: {1} {2}", typeName, text, error.what());
        return false;
    }
}

// Wraps a reader that returns false into a parser for the table. The flag is dropped, so
// ParseValue gives what the reader left in the result instead of throwing; the reader must
// therefore set the result on every path.
template <class T>
Parsers::value_type Lenient(bool (*read)(std::string_view, T&))
{
    return {&TypeOf<T>(), [read](std::string_view text) {
                T result;
                read(text, result);
                return Value(result);
            }};
}

// Kept apart from State, which ParseValue searches first, so a parser added for one of these types
// takes its place and is not refused as a repeat.
struct BuiltIn
{
    Parsers parsers{{&TypeOf<bool>(), ReadBool},
                    {&TypeOf<float>(), ReadNumber<float>},
                    {&TypeOf<double>(), ReadNumber<double>},
                    {&TypeOf<DateTime>(), StringConverter::ParseTime},
                    Lenient(StringConverter::ParseVector2),
                    Lenient(StringConverter::ParseVector3),
                    Lenient(StringConverter::ParseVector2Int),
                    Lenient(StringConverter::ParseVector3Int),
                    Lenient(StringConverter::ParseQuaternion),
                    Lenient(StringConverter::ParseColor)};
};

void ReadInto(std::string_view text, TypedPointer target)
{
    Assign(StringConverter::ParseValue(text, *target.type).Pointer(), target);
}

Value ReadElements(const std::vector<std::string>& parts, const Type& type)
{
    Value list = Value::Default(type);
    auto part = parts.begin();
    type.fill(list.Pointer().address, parts.size(),
              [&](TypedPointer, TypedPointer element) { ReadInto(*part++, element); });
    return list;
}

Value ReadEntries(std::string_view text, const Type& type)
{
    Value map = Value::Default(type);
    const auto entries = StringConverter::ParseMap(text);
    auto entry = entries.begin();
    type.fill(map.Pointer().address, entries.size(), [&](TypedPointer key, TypedPointer element) {
        ReadInto(entry->first, key);
        ReadInto(entry->second, element);
        ++entry;
    });

    // Keys that differ as text can be equal once read: "yes" and "1" are both true in a map keyed
    // by bool. The map then holds fewer entries than the text, which counting them brings out.
    std::size_t kept = 0;
    type.forEach(map.Pointer().address, [&](TypedPointer, TypedPointer) { ++kept; });
    if (kept != entries.size())
        throw ConversionError(fmt::format("\"{}\" spells one key in two ways.", text));
    return map;
}

template <class Key, class Mapped>
OrderedMap<Key, Mapped> ConvertEntries(const OrderedMap<std::string, std::string>& entries)
{
    OrderedMap<Key, Mapped> map;
    for (const auto& [keyText, valueText] : entries)
    {
        const std::optional<Key> key = TryRead<Key>(keyText);
        const std::optional<Mapped> value = TryRead<Mapped>(valueText);
        if (key && value && map.try_emplace(*key, *value).second)
            continue;

        if constexpr (std::is_same_v<Key, std::string>)
            LogManager::FormatWarning("Parse failure: {0}", valueText);
        else if constexpr (std::is_same_v<Mapped, std::string>)
            LogManager::FormatWarning("Parse failure: {0}", keyText);
        else
            LogManager::FormatWarning("Parse failure: {0}, {1}", keyText, valueText);
    }
    return map;
}

std::vector<std::string> TrimmedParts(std::vector<std::string> parts)
{
    for (std::string& part : parts)
        part = std::string(Trim(part));
    std::erase(parts, "");
    return parts;
}

} // namespace

Value StringConverter::ParseValue(std::string_view value, const Type& type)
{
    for (const Parsers* parsers : {&Immortal<State>().parsers, &Immortal<BuiltIn>().parsers})
    {
        if (const auto found = parsers->find(&type); found != parsers->end())
            return found->second(value);
    }

    if (type.kind == TypeKind::Integer || type.kind == TypeKind::Enum)
        return ReadInteger(value, type);
    if (type.kind == TypeKind::Map)
        return ReadEntries(value, type);
    if (type.kind == TypeKind::List && !type.fixedCount)
        return ReadElements(ParseList(value), type);
    // An optional is filled like a container of one element, which gets the whole text. Empty text
    // still makes one part, so it goes to the element's own parser and does not stand for a
    // missing value.
    if (type.kind == TypeKind::Optional)
        return ReadElements({std::string(value)}, type);
    return value;
}

Value StringConverter::ParseValue(std::optional<std::string_view> value, const Type* type)
{
    if (value && type)
        return ParseValue(*value, *type);
    LogManager::Error("Parse parameter is null!");
    return {};
}

// The first parser for a type stays; a repeat is logged and ignored. The table keeps only the
// type's address, so look-ups need the same Type object, and it has to live as long as the table.
void StringConverter::AddParser(const Type& type, const Parse<Value>& parser)
{
    if (!Immortal<State>().parsers.try_emplace(&type, parser).second)
        LogManager::Error("Repeat to register parser: " + type.fullName);
}

bool StringConverter::ParseVector2(std::string_view val, Vector2& result)
{
    return ReadComponents(val, "Vector2", result);
}

bool StringConverter::ParseVector3(std::string_view val, Vector3& result)
{
    return ReadComponents(val, "Vector3", result);
}

bool StringConverter::ParseVector2Int(std::string_view val, Vector2Int& result)
{
    return ReadComponents(val, "Vector2Int", result);
}

bool StringConverter::ParseVector3Int(std::string_view val, Vector3Int& result)
{
    return ReadComponents(val, "Vector3Int", result);
}

bool StringConverter::ParseQuaternion(std::string_view val, Quaternion& result)
{
    Vector4 components;
    const bool isRead = ReadComponents(val, "Quaternion", components);
    result = MakeQuaternion(components.x, components.y, components.z, components.w);
    return isRead;
}

// Takes four channels from 0 to 255 and scales them: "255,0,0,255" gives 1, 0, 0, 1. Three
// channels are a failure, and a failure gives Clear, not the channels read so far.
bool StringConverter::ParseColor(std::string_view val, Color& result)
{
    Vector4 channels;
    const bool isRead = ReadComponents(val, "Color", channels);
    result = isRead ? Color(channels / 255.0f) : Color::Clear;
    return isRead;
}

DateTime StringConverter::ParseTime(std::string_view time)
{
    return Require(DateTime::Parse(time), time, "a date and time");
}

// An unknown name gives 0, the same as a member whose value is 0.
std::int64_t StringConverter::NumberOfName(std::span<const Enumerator> enumerators, std::string_view name)
{
    const auto found = std::ranges::find(enumerators, name, &Enumerator::name);
    return found == enumerators.end() ? 0 : found->value;
}

void StringConverter::ReportNoEnumeration()
{
    LogManager::Except(std::invalid_argument("T must be an enumerated type!"));
}

// Broken parts are reported and left out, and the first of two equal keys stays. With ',' and ':',
// "a:1,,b:2:3,a:4" gives just a = 1: the empty part is skipped silently, the next has three fields
// and the last repeats a key. Keys are not trimmed here.
OrderedMap<std::string, std::string> StringConverter::ParseMap(std::string_view val, char keyValueSeparator,
                                                               char mapSeparator)
{
    OrderedMap<std::string, std::string> map;
    const std::vector<std::string> parts = Engine::Split(val, mapSeparator);
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        if (parts[i].empty())
            continue;
        const std::vector<std::string> fields = Engine::Split(parts[i], keyValueSeparator);
        if (fields.size() != 2)
            LogManager::FormatWarning("KeyValuePair are not match: {0}, index {1} of {2}.", parts[i], i, val);
        else if (!map.try_emplace(fields[0], fields[1]).second)
            LogManager::FormatWarning("Key {0} already exist, index {1} of {2}.", fields[0], i, val);
    }
    return map;
}

OrderedMap<int, int> StringConverter::ParseMapIntInt(std::string_view val, char keyValueSeparator,
                                                     char mapSeparator)
{
    return ConvertEntries<int, int>(ParseMap(val, keyValueSeparator, mapSeparator));
}

OrderedMap<int, float> StringConverter::ParseMapIntFloat(std::string_view val, char keyValueSeparator,
                                                         char mapSeparator)
{
    return ConvertEntries<int, float>(ParseMap(val, keyValueSeparator, mapSeparator));
}

OrderedMap<int, std::string> StringConverter::ParseMapIntString(std::string_view val, char keyValueSeparator,
                                                                char mapSeparator)
{
    return ConvertEntries<int, std::string>(ParseMap(val, keyValueSeparator, mapSeparator));
}

OrderedMap<std::string, int> StringConverter::ParseMapStringInt(std::string_view val, char keyValueSeparator,
                                                                char mapSeparator)
{
    return ConvertEntries<std::string, int>(ParseMap(val, keyValueSeparator, mapSeparator));
}

OrderedMap<std::string, float> StringConverter::ParseMapStringFloat(std::string_view val,
                                                                    char keyValueSeparator, char mapSeparator)
{
    return ConvertEntries<std::string, float>(ParseMap(val, keyValueSeparator, mapSeparator));
}

// One bad entry does not stop the others: a false from `add` and a std::exception thrown by it
// both end in the warning.
void StringConverter::AddEntries(const OrderedMap<std::string, std::string>& entries,
                                 const std::function<bool(std::string_view, std::string_view)>& add)
{
    for (const auto& [key, value] : entries)
    {
        bool isAdded = false;
        try
        {
            isAdded = add(key, value);
        }
        catch (const std::exception&)
        {
            // Reported below, like a repeated key.
        }
        if (!isAdded)
            LogManager::FormatWarning("Parse failure: {0}, {1}", key, value);
    }
}

std::vector<std::string> StringConverter::ParseList(std::string_view val, char listSeparator)
{
    return TrimmedParts(Engine::Split(val, listSeparator));
}

// Each part has to end with the separator, as whatever follows the last one is dropped: "a;b;"
// gives a and b, but "a;b" only a. Split must return at least one part, as pop_back needs one.
std::vector<std::string> StringConverter::TerminatedParts(std::string_view val, std::string_view separator)
{
    std::vector<std::string> parts = Engine::Split(Trim(val), separator);
    parts.pop_back();
    return TrimmedParts(std::move(parts));
}

} // namespace Orvane
