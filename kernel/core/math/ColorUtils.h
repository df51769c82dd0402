#pragma once

#include "engine/math/Color.h"
#include "kernel/Kernel.h"

#include <bit>
#include <string>
#include <string_view>

namespace Orvane
{

/// Colours as hexadecimal text and as packed numbers.
class ColorUtils
{
public:
    /// Upper case, with two digits at least. Channels are not clamped, so one outside 0 to 1 takes more.
    static std::string IntToHexString(int value);
    static std::string FloatToHexString(float value);
    static std::string ColorToHexString(float r, float g, float b);
    static std::string ColorToHexString(float r, float g, float b, float a);
    static std::string ColorToHexString(const Color& color);
    static std::string ColorToHexStringWithAlpha(const Color& color);
    static void ColorToHexString(const Color& color, std::string& red, std::string& green, std::string& blue,
                                 std::string& alpha);

    /// These throw `std::invalid_argument` for what is not hexadecimal.
    static int HexStringToInt(std::string_view hex);
    static float HexStringToFloat(std::string_view hex);
    /// "RRGGBB" or "RRGGBBAA", without a "#".
    static Color HexStringToColor(std::string_view color);

    static Color R(const Color& color, float value) { return {value, color.g, color.b, color.a}; }
    static Color G(const Color& color, float value) { return {color.r, value, color.b, color.a}; }
    static Color B(const Color& color, float value) { return {color.r, color.g, value, color.a}; }
    static Color A(const Color& color, float alpha) { return color.WithAlpha(alpha); }

    /// One clamped byte a channel, red lowest.
    static std::uint32_t EncodeRGBA(const Color& color);
    static std::uint32_t EncodeRGB(const Color& color) { return EncodeRGBA(A(color, 0.0f)); }
    static Color DecodeRGBA(std::uint32_t encoded);
    static Color DecodeRGB(std::uint32_t encoded) { return A(DecodeRGBA(encoded), 1.0f); }

    /// The same bits in a float, which may be copied but never computed with.
    static float EncodeFloatRGBA(const Color& color) { return std::bit_cast<float>(EncodeRGBA(color)); }
    static float EncodeFloatRGB(const Color& color) { return std::bit_cast<float>(EncodeRGB(color)); }
    static Color DecodeFloatRGBA(float encoded) { return DecodeRGBA(std::bit_cast<std::uint32_t>(encoded)); }
    static Color DecodeFloatRGB(float encoded) { return DecodeRGB(std::bit_cast<std::uint32_t>(encoded)); }

    /// An id of 0 to 65535 in red and green, for picking by colour.
    static Color EncodeID(int id);
    static int DecodeID(const Color& encoded);
};

} // namespace Orvane
