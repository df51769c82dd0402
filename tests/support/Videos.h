#pragma once

#include <fmt/format.h>

#include <string>

namespace Orvane::Tests
{

/// An uncompressed video of ten frames a second. Each letter is a frame: 'b' black, 'w' white, and 't' white
/// in its top half only.
inline std::string MakeVideo(int width, int height, std::string_view frames)
{
    constexpr char Black = 16;
    constexpr char White = static_cast<char>(235);
    constexpr char NoTint = static_cast<char>(128);
    const std::size_t area = static_cast<std::size_t>(width) * height;
    std::string file = fmt::format("YUV4MPEG2 W{} H{} F10:1 Ip A1:1 C444\n", width, height);
    for (const char frame : frames)
    {
        file += "FRAME\n";
        file.append(area / 2, frame == 'b' ? Black : White).append(area / 2, frame == 'w' ? White : Black);
        file.append(area * 2, NoTint);
    }
    return file;
}

} // namespace Orvane::Tests
