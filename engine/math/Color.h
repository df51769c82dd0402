/*
 * Holds colours as four floats for arithmetic and as four bytes for pixels, and converts between
 * the two. Sums, differences and products go through Vector4, so alpha is treated like the other
 * channels. The float type can also be printed through fmt.
 */
#pragma once

#include "engine/math/Vector.h"

#include <cstdint>

namespace Orvane::Engine
{

/// Channels normally run from 0 to 1, and are never clamped. `Color{}` is clear; `Color{1, 0, 0}` is opaque.
struct Color
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}
    // Passes w on as alpha, so the default of 1 applies only where three channels are written out.
    constexpr explicit Color(const Vector4& channels) : Color(channels.x, channels.y, channels.z, channels.w)
    {
    }

    constexpr Vector4 ToVector() const { return {r, g, b, a}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    bool operator==(const Color&) const = default;
    Color operator+(const Color& other) const { return Color(ToVector() + other.ToVector()); }
    Color operator-(const Color& other) const { return Color(ToVector() - other.ToVector()); }
    Color operator*(const Color& other) const { return Color(ToVector() * other.ToVector()); }
    Color operator*(float factor) const { return Color(ToVector() * factor); }

    static const Color Clear, Black, Gray, White, Red, Green, Blue, Yellow, Cyan, Magenta;
};

// Defined after the class, because a constexpr member of type Color needs the type to be complete.
inline constexpr Color Color::Clear{};
inline constexpr Color Color::Black{0.0f, 0.0f, 0.0f};
inline constexpr Color Color::Gray{0.5f, 0.5f, 0.5f};
inline constexpr Color Color::White{1.0f, 1.0f, 1.0f};
inline constexpr Color Color::Red{1.0f, 0.0f, 0.0f};
inline constexpr Color Color::Green{0.0f, 1.0f, 0.0f};
inline constexpr Color Color::Blue{0.0f, 0.0f, 1.0f};
inline constexpr Color Color::Yellow{1.0f, 1.0f, 0.0f};
inline constexpr Color Color::Cyan{0.0f, 1.0f, 1.0f};
inline constexpr Color Color::Magenta{1.0f, 0.0f, 1.0f};

/// A pixel: one byte a channel.
struct Color32
{
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    bool operator==(const Color32&) const = default;
};

/// Clamps and rounds each channel.
inline Color32 ToColor32(const Color& color)
{
    // Nothing here limits the product, so a channel of 2.0 hands 510 to RoundToInt, which has to
    // fit it into a byte.
    const auto toByte = [](float channel) { return RoundToInt<std::uint8_t>(channel * 255.0f); };
    return {toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
}

inline Color ToColor(Color32 pixel)
{
    // The bytes become floats before the division, so no fraction is cut off: 51 gives 0.2, and
    // ToColor32 turns that back into 51.
    return Color(Vector4(pixel.r, pixel.g, pixel.b, pixel.a) / 255.0f);
}

inline bool NearlyEqual(const Color& a, const Color& b)
{
    return NearlyEqual(a.ToVector(), b.ToVector());
}

ORVANE_EXTERNAL_TYPE(Color, r, g, b, a)
ORVANE_EXTERNAL_TYPE(Color32, r, g, b, a)

} // namespace Orvane::Engine

template <>
struct fmt::formatter<Orvane::Engine::Color> : Orvane::Engine::Detail::ComponentFormatter<float>
{
    auto format(const Orvane::Engine::Color& color, fmt::format_context& context) const
    {
        const float channels[] = {color.r, color.g, color.b, color.a};
        // The prefix goes straight to the output, before Write appends the channels in the same
        // context.
        fmt::format_to(context.out(), "RGBA");
        return Write(channels, 4, 3, context);
    }
};
