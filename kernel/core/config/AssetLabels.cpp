#include "kernel/core/config/AssetLabels.h"

#include "engine/base/Immortal.h"
#include "engine/base/Numeric.h"
#include "engine/base/Text.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/text/StringConverter.h"

#include <cmath>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr double mc_FirstReport = 0.1;

struct Labels
{
    std::vector<std::string> list{"Preload"};
};

} // namespace

const std::vector<std::string>& AssetLabels::Get()
{
    return Immortal<Labels>().list;
}

bool AssetLabels::Set(std::span<const std::string> labels)
{
    if (labels.empty())
    {
        LogManager::Error("Set asset upgrade labels parameter is invalid!");
        return false;
    }
    std::vector<std::string>& list = Immortal<Labels>().list;
    list.assign(labels.begin(), labels.end());
    LogManager::Info("Set asset upgrade labels: " + Join(list, ","));
    return true;
}

std::string DownloadSpeedText(std::int64_t downloadedBytes, double elapsedSeconds)
{
    if (elapsedSeconds < mc_FirstReport)
        return "0 KB";
    return StringConverter::FormatBytes(
        Saturate<std::int64_t>(std::trunc(static_cast<double>(downloadedBytes) / elapsedSeconds)));
}

} // namespace Orvane
