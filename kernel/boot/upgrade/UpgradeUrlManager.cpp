#include "kernel/boot/upgrade/UpgradeUrlManager.h"

#include "engine/base/Immortal.h"
#include "engine/base/Text.h"
#include "kernel/assets/ResourceManager.h"
#include "kernel/core/text/StringConverter.h"

namespace Orvane
{

using namespace Engine;

namespace
{

struct UrlList
{
    int index = 0;
    std::vector<std::string> urls;

    std::string Current() const
    {
        return index >= 0 && index < std::ssize(urls) ? urls[static_cast<std::size_t>(index)] : std::string();
    }

    bool Change()
    {
        ++index;
        if (index < std::ssize(urls))
            return false;
        index = 0;
        return true;
    }

    void Set(int value) { index = value >= 0 && value < std::ssize(urls) ? value : 0; }

    void ForEach(const Action<int, const std::string&>& func) const
    {
        if (!func)
            return;
        const std::vector<std::string> copy = urls;
        for (std::size_t position = 0; position < copy.size(); ++position)
            func(static_cast<int>(position), copy[position]);
    }
};

struct State
{
    UrlList control;
    UrlList upgrade;
    std::string configured;
};

State& Lists()
{
    return Immortal<State>();
}

} // namespace

namespace
{

std::string ConfiguredText()
{
    const std::string& configured = Lists().configured;
    return configured.empty() ? ResourceManager::FindResourcesConfigFile(UpgradeUrlManager::mc_Filename)
                              : configured;
}

} // namespace

void UpgradeUrlManager::Initialize()
{
    FillControlUrl(ConfiguredText());
}

bool UpgradeUrlManager::IsConfigured()
{
    return std::ranges::any_of(Split(ConfiguredText(), '\n'), [](const std::string& line) {
        return !StringConverter::ClearEndRN(line).empty();
    });
}

void UpgradeUrlManager::Configure(const std::vector<std::string>& urls)
{
    std::string& configured = Lists().configured;
    configured.clear();
    for (const std::string& url : urls)
        configured += url + "\n";
}

void UpgradeUrlManager::FillControlUrl(std::string_view content)
{
    if (content.empty())
        return;
    std::vector<std::string> urls;
    for (const std::string& line : Split(content, '\n'))
    {
        std::string url = StringConverter::ClearEndRN(line);
        if (!url.empty())
            urls.push_back(std::move(url));
    }
    Lists().control.urls = urls;
    Lists().upgrade.urls = std::move(urls);
}

void UpgradeUrlManager::FillUpgradeUrl(const std::vector<std::string>& urls)
{
    Lists().upgrade.urls = urls;
}

std::string UpgradeUrlManager::GetControlUrl()
{
    return Lists().control.Current();
}

std::string UpgradeUrlManager::GetUpgradeUrl()
{
    return Lists().upgrade.Current();
}

bool UpgradeUrlManager::ChangeControlIndex()
{
    return Lists().control.Change();
}

bool UpgradeUrlManager::ChangeUpgradeIndex()
{
    return Lists().upgrade.Change();
}

void UpgradeUrlManager::SetControlIndex(int index)
{
    Lists().control.Set(index);
}

void UpgradeUrlManager::SetUpgradeIndex(int index)
{
    Lists().upgrade.Set(index);
}

int UpgradeUrlManager::GetControlIndex()
{
    return Lists().control.index;
}

int UpgradeUrlManager::GetUpgradeIndex()
{
    return Lists().upgrade.index;
}

void UpgradeUrlManager::ResetIndex()
{
    Lists().control.index = 0;
    Lists().upgrade.index = 0;
}

void UpgradeUrlManager::ForEachControlUrl(const Action<int, const std::string&>& func)
{
    Lists().control.ForEach(func);
}

void UpgradeUrlManager::ForEachUpgradeUrl(const Action<int, const std::string&>& func)
{
    Lists().upgrade.ForEach(func);
}

} // namespace Orvane
