/*
 * Turns net values into little-endian bytes and back, one codec class for each kind of value.
 * Encoding first converts whatever the value holds to the codec's own type, by number or by text,
 * and throws where it does not fit. Decoding checks the remaining bytes, reads at the caller's
 * index and moves it on, so values can be read one after another from one buffer. Texts carry a
 * 16-bit length in front, and JSON tables travel as such texts.
 */
#include "kernel/net/NetObject.h"

#include "kernel/core/json/JsonTable.h"
#include "kernel/core/log/LogManager.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Orvane
{
namespace
{

// The length in front of a text has two bytes, so this is the largest it can state.
constexpr std::size_t mc_MaxTextLength = 0xFFFF;

// Converts by value and throws instead of wrapping or cutting off. For bool, every number but 0 is
// true.
template <class T>
T FromNumber(auto number)
{
    using From = decltype(number);
    if constexpr (std::is_same_v<T, bool>)
        return number != 0;
    else if constexpr (std::is_floating_point_v<T>)
    {
        if constexpr (std::is_floating_point_v<From> && sizeof(From) > sizeof(T))
        {
            // A finite double beyond the float range is refused, while infinity and NaN pass
            // through as they are.
            if (std::isfinite(number) && std::abs(number) > std::numeric_limits<T>::max())
                throw std::out_of_range("The number is out of the range of the net value.");
        }
        return static_cast<T>(number);
    }
    else if constexpr (std::is_floating_point_v<From>)
    {
        // The largest value plus one is a power of two, which a double holds exactly; the largest value
        // itself rounds up to it.
        const double rounded = std::nearbyint(static_cast<double>(number));
        // For std::int8_t this is 128: 127.4 rounds to 127 and passes, 200.0 is refused. In the
        // default rounding mode ties go to the even number, so 2.5 becomes 2 and 3.5 becomes 4.
        const double beyond = std::ldexp(1.0, std::numeric_limits<T>::digits);
        // Written as a negated test so that NaN, for which both comparisons are false, is refused
        // too. The cast below would be undefined for it.
        if (!(rounded >= static_cast<double>(std::numeric_limits<T>::min()) && rounded < beyond))
            throw std::out_of_range("The number is out of the range of the net value.");
        return static_cast<T>(rounded);
    }
    else
    {
        // Compares the true values across signedness: -1 is refused for an unsigned type, where a
        // plain cast would give its largest value.
        if (!std::in_range<T>(number))
            throw std::out_of_range("The number is out of the range of the net value.");
        return static_cast<T>(number);
    }
}

template <class T>
T FromText(const std::string& text)
{
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // The cast is needed because std::isspace is undefined for a negative char, as bytes above 127
    // can be.
    while (first < last && std::isspace(static_cast<unsigned char>(*first)))
        ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(last[-1])))
        --last;
    if constexpr (std::is_same_v<T, bool>)
    {
        const std::string_view word(first, static_cast<std::size_t>(last - first));
        if (word == "True" || word == "true")
            return true;
        if (word == "False" || word == "false")
            return false;
        throw std::invalid_argument("The text is no bool: " + text);
    }
    else
    {
        std::conditional_t<std::is_floating_point_v<T>, double,
                           std::conditional_t<std::is_signed_v<T>, std::int64_t, std::uint64_t>>
            number{};
        const auto [end, error] = std::from_chars(first, last, number);
        if (error == std::errc::result_out_of_range)
            throw std::out_of_range("The number is out of the range of the net value: " + text);
        // A parse that stops before `last` is refused, so "12abc" does not pass as 12.
        // std::from_chars takes no leading plus sign either.
        if (error != std::errc() || end != last || first == last)
            throw std::invalid_argument("The text is no number: " + text);
        return FromNumber<T>(number);
    }
}

} // namespace

// Picks the conversion by the type that the value holds. A held bool goes on as the int 1 or 0,
// since std::in_range does not accept bool. What is neither text nor number throws
// std::invalid_argument.
template <class T>
T ConvertNetValue(const NetValue& value)
{
    return std::visit(
        [](const auto& held) -> T {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, std::string>)
                return FromText<T>(held);
            else if constexpr (std::is_same_v<Held, bool>)
                return FromNumber<T>(held ? 1 : 0);
            else if constexpr (std::is_arithmetic_v<Held>)
                return FromNumber<T>(held);
            else
                throw std::invalid_argument("The value does not convert to a number.");
        },
        value);
}

// The conversion comes first, so a value that does not fit throws before any bytes are made. As
// std::int16_t, 300 becomes 2C 01 and -2 becomes FE FF.
template <class T, NetDataType Kind>
std::vector<std::uint8_t> NetFixed<T, Kind>::Encode(const NetValue& dataValue) const
{
    const T value = ConvertNetValue<T>(dataValue);
    std::vector<std::uint8_t> bytes(sizeof(T));
    if constexpr (std::is_same_v<T, bool>)
        bytes[0] = value ? 1 : 0;
    else
    {
        using Bits = std::conditional_t<
            sizeof(T) == 8, std::uint64_t,
            std::conditional_t<sizeof(T) == 4, std::uint32_t,
                               std::conditional_t<sizeof(T) == 2, std::uint16_t, std::uint8_t>>>;
        // The unsigned type of the same width lets floats and signed integers share one loop, and
        // the shifts fix the byte order whatever the machine's own is. The float 1.0 gives 00 00
        // 80 3F.
        const auto bits = std::bit_cast<Bits>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i)
            bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    return bytes;
}

template <class T, NetDataType Kind>
NetValue NetFixed<T, Kind>::Decode(std::span<const std::uint8_t> data, std::size_t& index) const
{
    if (TypeLength() == 0)
        throw std::logic_error("A fixed-width net value is read through its Instance().");
    // Checked before `index` moves, so a throw leaves the caller's position as it was.
    Require(data, index, sizeof(T));
    const std::uint8_t* source = data.data() + index;
    index += sizeof(T);
    // Any byte other than 0 reads as true, though Encode writes only 0 or 1.
    if constexpr (std::is_same_v<T, bool>)
        return source[0] != 0;
    else
    {
        using Bits = std::conditional_t<
            sizeof(T) == 8, std::uint64_t,
            std::conditional_t<sizeof(T) == 4, std::uint32_t,
                               std::conditional_t<sizeof(T) == 2, std::uint16_t, std::uint8_t>>>;
        Bits bits = 0;
        // For the 8-bit and 16-bit types the shift and the or are computed as int, hence the casts
        // back to Bits.
        for (std::size_t i = 0; i < sizeof(T); ++i)
            bits = static_cast<Bits>(bits | static_cast<Bits>(static_cast<Bits>(source[i]) << (8 * i)));
        return std::bit_cast<T>(bits);
    }
}

// The member templates are defined in this file, so other files can link only against the types
// instantiated here.
template class NetFixed<bool, NetDataType::Bool>;
template class NetFixed<std::int8_t, NetDataType::Int8>;
template class NetFixed<std::uint8_t, NetDataType::UInt8>;
template class NetFixed<std::int16_t, NetDataType::Int16>;
template class NetFixed<std::uint16_t, NetDataType::UInt16>;
template class NetFixed<std::int32_t, NetDataType::Int32>;
template class NetFixed<std::uint32_t, NetDataType::UInt32>;
template class NetFixed<std::int64_t, NetDataType::Int64>;
template class NetFixed<std::uint64_t, NetDataType::UInt64>;
template class NetFixed<float, NetDataType::Float>;
template class NetFixed<double, NetDataType::Double>;

// The subtraction runs only once `index` is known to be within the data, and avoids a sum that
// could wrap.
void NetObject::Require(std::span<const std::uint8_t> data, std::size_t index, std::size_t length)
{
    if (index > data.size() || data.size() - index < length)
        throw std::out_of_range("A net value is read past the end of the bytes.");
}

// Puts the length in front, low byte first: the text "abc" becomes 03 00 61 62 63, an empty one 00
// 00. The size test must come first, as the two casts would write 65536 as 0.
std::vector<std::uint8_t> NetObject::FillDataHeadLength(std::span<const std::uint8_t> data)
{
    if (data.size() > mc_MaxTextLength)
        throw std::length_error("A net text holds at most 65535 bytes, not " + std::to_string(data.size()) +
                                ".");
    std::vector<std::uint8_t> bytes;
    bytes.reserve(data.size() + 2);
    bytes.push_back(static_cast<std::uint8_t>(data.size()));
    bytes.push_back(static_cast<std::uint8_t>(data.size() >> 8));
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

// The reverse of FillDataHeadLength, returning a copy of the bytes. When the text is cut short
// this throws with `index` already past the two length bytes.
std::vector<std::uint8_t> NetObject::CutDataHeadLength(std::span<const std::uint8_t> data, std::size_t& index)
{
    const auto length = std::get<std::uint16_t>(NetUInt16::Instance().Decode(data, index));
    Require(data, index, length);
    const auto first = data.begin() + static_cast<std::ptrdiff_t>(index);
    index += length;
    return {first, first + length};
}

// The local static is built on the first call, which the language makes thread-safe; the other
// Instance() methods here work the same way.
const NetNone& NetNone::Instance()
{
    static const NetNone instance;
    return instance;
}

const NetString& NetString::Instance()
{
    static const NetString instance;
    return instance;
}

// Texts pass unchanged and numbers are formatted. The bool case must stand before the arithmetic
// one, which would also match bool and write "true" instead of "True".
std::vector<std::uint8_t> NetString::Encode(const NetValue& dataValue) const
{
    const std::string text = std::visit(
        [](const auto& held) -> std::string {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, std::string>)
                return held;
            else if constexpr (std::is_same_v<Held, bool>)
                return held ? "True" : "False";
            else if constexpr (std::is_arithmetic_v<Held>)
                return fmt::format("{}", held);
            else
                throw std::invalid_argument("The value does not convert to a text.");
        },
        dataValue);
    return FillDataHeadLength(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

NetValue NetString::Decode(std::span<const std::uint8_t> data, std::size_t& index) const
{
    const std::vector<std::uint8_t> bytes = CutDataHeadLength(data, index);
    return std::string(bytes.begin(), bytes.end());
}

const NetJson& NetJson::Instance()
{
    static const NetJson instance;
    return instance;
}

// A value that is no table, or a null one, is logged and gives no bytes at all, not even the
// length of an empty text. JSON text longer than 65535 bytes throws in FillDataHeadLength.
std::vector<std::uint8_t> NetJson::Encode(const NetValue& dataValue) const
{
    const auto* table = std::get_if<std::shared_ptr<const JsonTable>>(&dataValue);
    if (!table || !*table)
    {
        LogManager::Error("NetJson encode data only support: JsonTable!");
        return {};
    }
    return NetString::Instance().Encode((*table)->ToString());
}

NetValue NetJson::Decode(std::span<const std::uint8_t> data, std::size_t& index) const
{
    std::string text = std::get<std::string>(NetString::Instance().Decode(data, index));
    // An empty text stands for no table, and the parser is not run on it.
    if (text.empty())
        return std::monostate();
    return std::make_shared<const JsonTable>("NetJsonTable", text);
}

// The highest byte goes first: 0x01020304 is written as 01 02 03 04. The four bytes from `offset`
// must already exist, since the span is not grown.
void NetDataUtils::IntToBytesBigEndian(std::int32_t value, std::span<std::uint8_t> bytes, std::size_t offset)
{
    if (offset > bytes.size() || bytes.size() - offset < 4)
        throw std::out_of_range("NetDataUtils writes past the end of the bytes.");
    const auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(bits >> (8 * (3 - i)));
}

// Reads the first four bytes and ignores the rest. The bits gather in an unsigned value, so
// shifting into the top bit is well defined for negative numbers.
std::int32_t NetDataUtils::BytesToIntBigEndian(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 4)
        throw std::out_of_range("NetDataUtils reads past the end of the bytes.");
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i)
        bits = bits << 8 | bytes[i];
    return static_cast<std::int32_t>(bits);
}

// The lowest byte goes first: 0x01020304 is written as 04 03 02 01.
void NetDataUtils::IntToBytesLittleEndian(std::int32_t value, std::span<std::uint8_t> bytes,
                                          std::size_t offset)
{
    if (offset > bytes.size() || bytes.size() - offset < 4)
        throw std::out_of_range("NetDataUtils writes past the end of the bytes.");
    const auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

std::int32_t NetDataUtils::BytesToIntLittleEndian(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 4)
        throw std::out_of_range("NetDataUtils reads past the end of the bytes.");
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i)
        bits |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
    return static_cast<std::int32_t>(bits);
}

// The level is tested before the line is built, so a large buffer costs nothing while debug lines
// are off. Each byte appears as its index and decimal value, as in "0( 10 )".
void NetDataUtils::Log(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty() || !LogManager::IsShown(LogManager::LogLevel::DEBUG))
        return;
    std::string line = "Bytes[ ";
    for (std::size_t i = 0; i < bytes.size(); ++i)
        line += fmt::format(" {}( {} ),", i, bytes[i]);
    LogManager::Debug(line + " ]");
}

// Instantiated by name for callers in other files; the types that NetFixed converts to are
// instantiated through its Encode.
template bool ConvertNetValue<bool>(const NetValue&);
template std::int32_t ConvertNetValue<std::int32_t>(const NetValue&);

} // namespace Orvane
