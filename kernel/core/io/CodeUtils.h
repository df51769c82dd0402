#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane
{

/// A way to store text as bytes. What is not valid in it decodes as U+FFFD.
class TextEncoding
{
public:
    /// `name` is one that iconv knows, and outlives the encoding.
    constexpr explicit TextEncoding(const char* name, std::size_t unitSize = 1)
        : m_Name(name), m_UnitSize(unitSize)
    {
    }

    std::string_view Name() const { return m_Name; }

    /// Writes no byte-order mark.
    std::vector<std::uint8_t> GetBytes(std::string_view text) const;
    std::string GetString(std::span<const std::uint8_t> bytes) const;

    /// Throws `std::range_error`, naming the byte, where the bytes are not valid in the encoding, and
    /// `std::system_error` for an encoding that cannot be read at all.
    std::string GetStringExactly(std::span<const std::uint8_t> bytes) const;

private:
    const char* m_Name;
    std::size_t m_UnitSize;
};

/// Conversions between UTF-8 and GB18030, which serves for every "GBK" operation.
class CodeUtils
{
public:
    using ByteView = std::span<const std::uint8_t>;

    static constexpr TextEncoding GetGBKEncoding() { return TextEncoding("GB18030"); }
    static constexpr TextEncoding GetUTF8Encoding() { return TextEncoding("UTF-8"); }

    static std::vector<std::uint8_t> GBKtoUTF8(ByteView buffGBK)
    {
        return ToUTF8Bytes(FromGBKBytes(buffGBK));
    }
    static std::vector<std::uint8_t> UTF8toGBK(ByteView buffUTF8)
    {
        return ToGBKBytes(FromUTF8Bytes(buffUTF8));
    }

    static std::vector<std::uint8_t> ToUTF8Bytes(std::string_view str)
    {
        return GetUTF8Encoding().GetBytes(str);
    }
    static std::vector<std::uint8_t> ToGBKBytes(std::string_view str)
    {
        return GetGBKEncoding().GetBytes(str);
    }

    static std::string FromUTF8Bytes(ByteView bytes) { return GetUTF8Encoding().GetString(bytes); }
    static std::string FromGBKBytes(ByteView bytes) { return GetGBKEncoding().GetString(bytes); }

    /// A slice that does not lie within the bytes throws `std::out_of_range`.
    static std::string FromUTF8Bytes(ByteView bytes, int offset, int length);
    static std::string FromGBKBytes(ByteView bytes, int offset, int length);

    /// Reads UTF-8, unless a byte-order mark names UTF-16 or UTF-32. The mark is dropped.
    static std::string FromUnicodeBytes(ByteView bytes);
};

} // namespace Orvane
