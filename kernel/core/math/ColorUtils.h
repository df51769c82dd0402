#pragma once

#include "engine/math/Color.h"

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
    static std::string ColorToHexString(const Engine::Color& color);
    static std::string ColorToHexStringWithAlpha(const Engine::Color& color);
    static void ColorToHexString(const Engine::Color& color, std::string& red, std::string& green,
                                 std::string& blue, std::string& alpha);

    /// These throw `std::invalid_argument` for what is not hexadecimal.
    static int HexStringToInt(std::string_view hex);
    static float HexStringToFloat(std::string_view hex);
    /// "RRGGBB" or "RRGGBBAA", without a "#".
    static Engine::Color HexStringToColor(std::string_view color);

    static Engine::Color R(const Engine::Color& color, float value)
    {
        return {value, color.g, color.b, color.a};
    }
    static Engine::Color G(const Engine::Color& color, float value)
    {
        return {color.r, value, color.b, color.a};
    }
    static Engine::Color B(const Engine::Color& color, float value)
    {
        return {color.r, color.g, value, color.a};
    }
    static Engine::Color A(const Engine::Color& color, float alpha) { return color.WithAlpha(alpha); }

    /// One clamped byte a channel, red lowest.
    static std::uint32_t EncodeRGBA(const Engine::Color& color);
    static std::uint32_t EncodeRGB(const Engine::Color& color) { return EncodeRGBA(A(color, 0.0f)); }
    static Engine::Color DecodeRGBA(std::uint32_t encoded);
    static Engine::Color DecodeRGB(std::uint32_t encoded) { return A(DecodeRGBA(encoded), 1.0f); }

    /// The same bits in a float, which may be copied but never computed with.
    static float EncodeFloatRGBA(const Engine::Color& color)
    {
        return std::bit_cast<float>(EncodeRGBA(color));
    }
    static float EncodeFloatRGB(const Engine::Color& color) { return std::bit_cast<float>(EncodeRGB(color)); }
    static Engine::Color DecodeFloatRGBA(float encoded)
    {
        return DecodeRGBA(std::bit_cast<std::uint32_t>(encoded));
    }
    static Engine::Color DecodeFloatRGB(float encoded)
    {
        return DecodeRGB(std::bit_cast<std::uint32_t>(encoded));
    }

    /// An id of 0 to 65535 in red and green, for picking by colour.
    static Engine::Color EncodeID(int id);
    static int DecodeID(const Engine::Color& encoded);
};

} // namespace Orvane
