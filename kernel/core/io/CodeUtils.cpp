/*
 * Converts text between UTF-8 and other encodings through iconv. The methods of TextEncoding all
 * go through Convert and differ in direction, in how far they skip after bad input, and in whether
 * bad input is replaced or thrown. The decoders of CodeUtils build on them, after cutting out a
 * slice or recognising a byte-order mark.
 */
#include "kernel/core/io/CodeUtils.h"

#include "engine/base/Text.h"

#include <array>
#include <iconv.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace Orvane
{

using namespace Engine;

namespace
{

using namespace std::string_view_literals;

constexpr const char* Utf8 = "UTF-8";

struct MarkedEncoding
{
    // Built from "sv" literals because a mark may hold zero bytes, at which a plain C string would
    // end.
    std::string_view mark;
    TextEncoding encoding;
};

/// The mark of little-endian UTF-32 begins with that of UTF-16, so it comes first.
constexpr MarkedEncoding MarkedEncodings[] = {
    {"\xFF\xFE\0\0"sv, TextEncoding("UTF-32LE", 4)},
    {"\0\0\xFE\xFF"sv, TextEncoding("UTF-32BE", 4)},
    {"\xFF\xFE"sv, TextEncoding("UTF-16LE", 2)},
    {"\xFE\xFF"sv, TextEncoding("UTF-16BE", 2)},
};

/// Each unit of `input` that cannot be converted gives `replacement`; without one, such a unit throws
/// `std::range_error`.
std::string Convert(std::string_view input, const char* from, const char* to, std::size_t unitSize,
                    std::optional<std::string_view> replacement)
{
    const std::size_t inputSize = input.size();
    // Opened before the input is looked at, so an unknown encoding throws even for empty text.
    const iconv_t opened = iconv_open(to, from);
    // The converter's interface reports failure as the handle (iconv_t)-1.
    if (opened == reinterpret_cast<iconv_t>(-1)) // NOLINT(performance-no-int-to-ptr)
        throw std::system_error(errno, std::generic_category(),
                                fmt::format("No conversion from {} to {}", from, to));
    // Closes the converter on every way out, including the throw for invalid input.
    const std::unique_ptr<void, int (*)(iconv_t)> converter(opened, iconv_close);

    std::string output;
    std::array<char, 4096> buffer;
    while (!input.empty())
    {
        char* source = const_cast<char*>(input.data());
        std::size_t sourceLeft = input.size();
        char* target = buffer.data();
        std::size_t targetLeft = buffer.size();
        // E2BIG just means that the buffer is full; the next pass goes on from where the source
        // pointer stopped. Other errors mean that the unit at that pointer is invalid or cut off.
        const bool stuck =
            iconv(converter.get(), &source, &sourceLeft, &target, &targetLeft) == std::size_t(-1) &&
            errno != E2BIG;

        // What was converted before the bad unit is kept first, so the replacement lands in the
        // right place.
        output.append(buffer.data(), target);
        input = {source, sourceLeft};
        if (stuck)
        {
            // The reported position counts from zero: if 2 of 5 bytes were consumed, 3 are left
            // and the message says byte 2.
            if (!replacement)
                throw std::range_error(
                    fmt::format("Byte {} is not valid {}.", inputSize - input.size(), from));
            output += *replacement;
            // Skipping a whole unit keeps the following ones aligned. The minimum covers a cut-off
            // end: of 3 bytes of UTF-16, the last is 1 byte, less than the unit of 2.
            input.remove_prefix(std::min(unitSize, input.size()));
        }
    }
    return output;
}

CodeUtils::ByteView Slice(CodeUtils::ByteView bytes, int offset, int length)
{
    // Subtracting avoids the overflow that offset + length could cause. With 10 bytes, offset 8
    // and length 3 fail as 2 < 3, while offset 10 and length 0 give an empty slice.
    if (offset < 0 || length < 0 || std::ssize(bytes) - offset < length)
        throw std::out_of_range("The slice does not lie within the bytes.");
    return bytes.subspan(offset, length);
}

} // namespace

std::vector<std::uint8_t> TextEncoding::GetBytes(std::string_view text) const
{
    const std::string encoded = Convert(text, Utf8, m_Name, 1, "?");
    return {encoded.begin(), encoded.end()};
}

std::string TextEncoding::GetString(std::span<const std::uint8_t> bytes) const
{
    return Convert(AsText(bytes), m_Name, Utf8, m_UnitSize, "\uFFFD");
}

std::string TextEncoding::GetStringExactly(std::span<const std::uint8_t> bytes) const
{
    return Convert(AsText(bytes), m_Name, Utf8, m_UnitSize, std::nullopt);
}

std::string CodeUtils::FromUTF8Bytes(ByteView bytes, int offset, int length)
{
    return FromUTF8Bytes(Slice(bytes, offset, length));
}

std::string CodeUtils::FromGBKBytes(ByteView bytes, int offset, int length)
{
    return FromGBKBytes(Slice(bytes, offset, length));
}

std::string CodeUtils::FromUnicodeBytes(ByteView bytes)
{
    for (const auto& [mark, encoding] : MarkedEncodings)
    {
        // The bytes FF FE 41 00 fail the longer UTF-32 mark, match that of UTF-16LE, and decode
        // from the third byte on as "A".
        if (AsText(bytes).starts_with(mark))
            return encoding.GetString(bytes.subspan(mark.size()));
    }
    return FromUTF8Bytes(AsBytes(WithoutByteOrderMark(AsText(bytes))));
}

} // namespace Orvane
