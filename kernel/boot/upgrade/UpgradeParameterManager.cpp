#include "kernel/boot/upgrade/UpgradeParameterManager.h"

#include "engine/base/Excerpt.h"
#include "engine/base/Immortal.h"
#include "kernel/assets/ResourceManager.h"
#include "kernel/boot/upgrade/UpgradeConfigUtils.h"
#include "kernel/boot/upgrade/UpgradeUrlManager.h"
#include "kernel/core/config/SystemParameter.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/text/StringConverter.h"
#include "kernel/net/download/HttpDownloader.h"

namespace Orvane
{

using namespace Engine;

namespace
{

UpgradeParameterManager::FillParameterFinished& FillFinished()
{
    return Immortal<UpgradeParameterManager::FillParameterFinished>();
}

void CallFillFinished()
{
    if (const auto callback = FillFinished())
        callback();
}

} // namespace

void UpgradeParameterManager::RegisterFillFinishedCallback(FillParameterFinished callback)
{
    FillFinished() = std::move(callback);
}

std::string UpgradeParameterManager::GetParameterUpgradeUrl()
{
    const std::string base = UpgradeUrlManager::GetControlUrl();
    const std::string path =
        UpgradeConfigUtils::ParseUrl(ResourceManager::FindResourcesConfigFile(mc_ParameterFilename), false);
    return base.empty() || path.empty() ? std::string() : base + path;
}

void UpgradeParameterManager::DownloadParameterFile()
{
    const std::string url = GetParameterUpgradeUrl();
    if (url.empty())
    {
        LogManager::Debug("UpgradeParameterManager can't find the parameter file download url!");
        return;
    }
    LogManager::Info("UpgradeParameterManager start the download parameter file: " + url);
    HttpDownloader::Download(
        url,
        [](const HttpResult& result) {
            const std::string& text = result.response->body;
            if (text.empty())
                LogManager::Debug("UpgradeParameterManager download parameter file is empty!");
            else
            {
                LogManager::FormatInfo(
                    "UpgradeParameterManager download parameter file finished length( {0} ): {1}",
                    text.size(), Excerpt(text));
                FillSystemParameters(text);
            }
            CallFillFinished();
        },
        [](const std::string& info) {
            LogManager::Debug("UpgradeParameterManager download parameter file failure: " + info);
            CallFillFinished();
        });
}

void UpgradeParameterManager::FillSystemParameters(const std::string& content)
{
    SystemParameter::SetParameter(StringConverter::ClearEndRN(content));
}

} // namespace Orvane
