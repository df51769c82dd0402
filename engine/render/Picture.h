#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Orvane::Engine
{

/// Pixels in memory, four bytes each (red, green, blue, alpha), the bottom row first. Any thread may use it.
struct Picture
{
    static constexpr int mc_Channels = 4;
    static constexpr int mc_LargestSide = 16384;
    /// By default, what a phone's screen shows several times over.
    static constexpr std::int64_t mc_DefaultLargestPixels = std::int64_t{4096} * 4096;

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    /// Reads a PNG or JPEG file; throws `std::runtime_error` for anything else, for a damaged file and for
    /// one whose header gives more pixels than `LargestPixels`, which is refused before it is decoded.
    static Picture Decode(std::span<const std::uint8_t> file);

    static std::int64_t LargestPixels();
    static void SetLargestPixels(std::int64_t count);

    std::vector<std::uint8_t> EncodePng() const;
    /// `quality` runs from 1 to 100.
    std::vector<std::uint8_t> EncodeJpeg(int quality = 75) const;
};

} // namespace Orvane::Engine
