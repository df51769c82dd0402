#pragma once

#include <string>
#include <string_view>

namespace Orvane
{

/// The store through which this build is distributed, as the built-in text "Config/ChannelConfig" names it in
/// a line "CurrentChannel:name". Main thread only.
class ChannelConfig
{
public:
    static constexpr char WINDOWS[] = "Windows";
    static constexpr char APPLE[] = "Apple";
    static constexpr char NONE[] = "None";
    static constexpr char TENCENT[] = "Tencent";
    static constexpr char HUAWEI[] = "Huawei";
    static constexpr char MI[] = "Mi";
    static constexpr char VIVO[] = "Vivo";
    static constexpr char OPPO[] = "Oppo";
    static constexpr char HONOR[] = "Honor";
    static constexpr char MEIZU[] = "Meizu";

    /// Empty when the built-in text names no channel.
    static std::string GetCurrentName();
    static std::string GetCurrentChannel() { return GetCurrentName(); }
    static bool IsNoneChannel() { return GetCurrentName() == NONE; }

    /// For the rest of this run. An empty name is ignored.
    static void SetCurrentChannel(std::string_view name);
    static void ResetNoneChannel() { SetCurrentChannel(NONE); }

    /// What picks an Android store's own control file on the update server, as in "huawei_"; else empty.
    static std::string ConvertControlTag(std::string_view channel);
    static std::string GetChannelControlTag() { return ConvertControlTag(GetCurrentName()); }

    static void Load() { FillConfig(LoadResourcesConfig()); }
    static std::string LoadResourcesConfig();
    static void FillConfig(std::string_view content);

    static void SaveConfig(std::string_view filename);

    /// A step of the build: writes the text that becomes the built-in one.
    static void SaveResources();
    static std::string GetConfigFilename();
};

} // namespace Orvane
