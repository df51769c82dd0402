#include "kernel/core/config/ChannelConfig.h"

#include "engine/base/Immortal.h"
#include "engine/base/Text.h"
#include "engine/scene/MainLoop.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/core/log/LogManager.h"

#include <algorithm>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr char ChannelFile[] = "ChannelConfig";
constexpr char ChannelKey[] = "CurrentChannel:";

struct Channel
{
    // A new run of the engine reads the built-in text again, as a new start of the app does.
    Channel()
    {
        Engine::MainLoop::On(Engine::Phase::Shutdown).Add([] { Immortal<Channel>().name.reset(); });
    }

    std::optional<std::string> name;
};

} // namespace

std::string ChannelConfig::GetCurrentName()
{
    if (!Immortal<Channel>().name)
        Load();
    return Immortal<Channel>().name.value_or("");
}

void ChannelConfig::SetCurrentChannel(std::string_view name)
{
    if (!name.empty())
        Immortal<Channel>().name = name;
}

std::string ChannelConfig::ConvertControlTag(std::string_view channel)
{
    constexpr std::string_view taggedStores[] = {HUAWEI, MI, TENCENT, HONOR, VIVO, MEIZU, OPPO};
    return std::ranges::count(taggedStores, channel) > 0 ? ToLower(channel) + "_" : "";
}

std::string ChannelConfig::LoadResourcesConfig()
{
    return FileUtils::LoadResourceText(
        fmt::format("{}{}", SystemConfig::RESOURCES_CONFIG_FOLDER, ChannelFile));
}

void ChannelConfig::FillConfig(std::string_view content)
{
    std::optional<std::string>& name = Immortal<Channel>().name;
    for (const std::string& line : Split(content, '\n'))
    {
        if (!line.starts_with(ChannelKey))
            continue;
        name = Trim(Replace(line, ChannelKey, ""));
        LogManager::FormatInfo("Channel: {0}", *name);
    }
}

void ChannelConfig::SaveConfig(std::string_view filename)
{
    if (FileUtils::SaveText(filename, ChannelKey + GetCurrentName()))
        LogManager::FormatInfo("ChannelConfig save file: {0}", filename);
}

void ChannelConfig::SaveResources()
{
    SaveConfig(SystemConfig::InfoFolder() + SystemConfig::RESOURCES_CONFIG_FOLDER + GetConfigFilename());
}

std::string ChannelConfig::GetConfigFilename()
{
    return std::string(ChannelFile) + SystemConfig::DATA_TEXT_EXTENSION;
}

} // namespace Orvane
