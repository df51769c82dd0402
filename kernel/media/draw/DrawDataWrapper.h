#pragma once

#include "engine/base/Numeric.h"

#include <bit>
#include <cstdint>

namespace Orvane
{

/// Packs an animation state into the 32 bits of one float of per-instance shader data, which travel to the
/// shader unchanged: bit 0 the hit flag, bit 8 the animation flag, bits 16 to 23 the animation's index and
/// bits 24 to 31 its speed.
class DrawDataWrapper
{
public:
    struct Data
    {
        bool hitOn = false;
        bool animOn = false;
        std::uint8_t animIndex = 0;
        std::uint8_t animSpeed = 0;

        bool operator==(const Data&) const = default;
    };

    DrawDataWrapper() = delete;

    static constexpr std::uint32_t Encode(const Data& data)
    {
        return static_cast<std::uint32_t>(data.hitOn) | static_cast<std::uint32_t>(data.animOn) << 8 |
               static_cast<std::uint32_t>(data.animIndex) << 16 |
               static_cast<std::uint32_t>(data.animSpeed) << 24;
    }

    static constexpr Data Decode(std::uint32_t value)
    {
        return {.hitOn = (value & 0xFFu) != 0,
                .animOn = (value >> 8 & 0xFFu) != 0,
                .animIndex = UIntToByte(value >> 16),
                .animSpeed = UIntToByte(value >> 24)};
    }

    static constexpr float EncodeFloat(const Data& data) { return std::bit_cast<float>(Encode(data)); }
    static constexpr Data DecodeFloat(float value) { return Decode(std::bit_cast<std::uint32_t>(value)); }

    /// The nearest whole number, halves to the even one, cut to its low 8 bits.
    static std::uint8_t FloatToByte(float value)
    {
        return static_cast<std::uint8_t>(Engine::RoundToInt<std::int32_t>(static_cast<double>(value)) & 0xFF);
    }

    static constexpr std::uint8_t UIntToByte(std::uint32_t value)
    {
        return static_cast<std::uint8_t>(value & 0xFFu);
    }
};

/// An animation state as the game-logic module hands it to shaders as raw data.
struct DrawAnimData
{
    std::int32_t animEnable = 0;
    std::int32_t animIndex = 0;
    float animSpeed = 0.0f;
    float originTime = 0.0f;

    static constexpr int Size() { return sizeof(DrawAnimData); }
};
static_assert(DrawAnimData::Size() == 16);

} // namespace Orvane
