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

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    /// Reads a PNG or JPEG file; throws `std::runtime_error` for anything else and for a damaged file.
    static Picture Decode(std::span<const std::uint8_t> file);

    std::vector<std::uint8_t> EncodePng() const;
    /// `quality` runs from 1 to 100.
    std::vector<std::uint8_t> EncodeJpeg(int quality = 75) const;
};

} // namespace Orvane::Engine
