/*
 * Converts colours to hexadecimal text, packed integers and id colours, and back. A channel of 0
 * to 1 is scaled by 255 on the way out and divided by 255 on the way in. The text overloads all
 * end in `IntToHexString`, and the parsers in `HexStringToInt`, so format and errors are settled
 * in those two.
 */
#include "kernel/core/math/ColorUtils.h"

#include "engine/base/Text.h"

#include <charconv>
#include <stdexcept>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr float LargestByte = 255.0f;
constexpr int ByteValues = 256;

} // namespace

std::string ColorUtils::IntToHexString(int value)
{
    return FormatNumber(value, "X2");
}

std::string ColorUtils::FloatToHexString(float value)
{
    // 0.2 becomes 51, which is written as "33".
    return IntToHexString(RoundToInt(value * LargestByte));
}

std::string ColorUtils::ColorToHexString(float r, float g, float b)
{
    return FloatToHexString(r) + FloatToHexString(g) + FloatToHexString(b);
}

std::string ColorUtils::ColorToHexString(float r, float g, float b, float a)
{
    return ColorToHexString(r, g, b) + FloatToHexString(a);
}

std::string ColorUtils::ColorToHexString(const Color& color)
{
    return ColorToHexString(color.r, color.g, color.b);
}

std::string ColorUtils::ColorToHexStringWithAlpha(const Color& color)
{
    return ColorToHexString(color.r, color.g, color.b, color.a);
}

void ColorUtils::ColorToHexString(const Color& color, std::string& red, std::string& green, std::string& blue,
                                  std::string& alpha)
{
    red = FloatToHexString(color.r);
    green = FloatToHexString(color.g);
    blue = FloatToHexString(color.b);
    alpha = FloatToHexString(color.a);
}

int ColorUtils::HexStringToInt(std::string_view hex)
{
    // Parsed without a sign so that eight digits fit: "FFFFFFFF" gives -1 after the cast.
    std::uint32_t bits = 0;
    const char* const end = hex.data() + hex.size();
    const auto [stop, error] = std::from_chars(hex.data(), end, bits, 16);
    // `from_chars` stops at the first character it cannot use, so "1G" shows up as an early stop
    // and not as an error. Empty text and numbers beyond 32 bits come back as errors.
    if (error != std::errc() || stop != end)
        throw std::invalid_argument(fmt::format("\"{}\" is not a hexadecimal number.", hex));
    return static_cast<int>(bits);
}

float ColorUtils::HexStringToFloat(std::string_view hex)
{
    return static_cast<float>(HexStringToInt(hex)) / LargestByte;
}

Color ColorUtils::HexStringToColor(std::string_view color)
{
    // Counts whole pairs: five characters make two channels and are refused, eight make four and
    // bring their own alpha.
    const std::size_t channels = color.size() / 2;
    if (channels < 3)
        throw std::invalid_argument(fmt::format("\"{}\" is too short for a colour.", color));
    const auto channel = [&](std::size_t index) { return HexStringToFloat(color.substr(index * 2, 2)); };
    return {channel(0), channel(1), channel(2), channels > 3 ? channel(3) : 1.0f};
}

std::uint32_t ColorUtils::EncodeRGBA(const Color& color)
{
    // The cast keeps the bytes in memory order, so red is the lowest byte only on a little-endian
    // machine.
    static_assert(std::endian::native == std::endian::little);
    return std::bit_cast<std::uint32_t>(ToColor32(color));
}

Color ColorUtils::DecodeRGBA(std::uint32_t encoded)
{
    return ToColor(std::bit_cast<Color32>(encoded));
}

Color ColorUtils::EncodeID(int id)
{
    // Id 258 is split into 2 for red and 1 for green; `DecodeID` joins them again as 2 + 256 * 1.
    const int high = id / ByteValues;
    return {static_cast<float>(id % ByteValues) / LargestByte, static_cast<float>(high) / LargestByte, 0.0f};
}

int ColorUtils::DecodeID(const Color& encoded)
{
    return WrappingAdd(RoundToInt(encoded.r * LargestByte),
                       WrappingMultiply(ByteValues, RoundToInt(encoded.g * LargestByte)));
}

} // namespace Orvane
