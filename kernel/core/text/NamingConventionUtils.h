#pragma once

#include <string>
#include <string_view>

namespace Orvane
{

class NamingConventionUtils
{
public:
    static constexpr char mc_Separator = '_';

    struct AnimTextureInfo
    {
        int frames = 0;
        int maxFrames = 0;
        int fps = 0;
        float speed = 0.0f;
        std::string name;
    };

    /// Reads a name such as "N-run_F-8_MF-16_FPS-12_S-1.5". Unknown and unreadable parts are ignored.
    static AnimTextureInfo GetTextureInfo(std::string_view name, char separator = mc_Separator);

    /// Only the letters and digits, of any script.
    static std::string ConvertValidString(std::string_view s);
};

} // namespace Orvane
