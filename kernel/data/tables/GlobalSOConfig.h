#pragma once

#include "engine/math/Vector.h"
#include "kernel/data/DataSOConfigBase.h"

namespace Orvane::inline Data
{

/// The one row of app-wide values. Its keys and secrets must never be logged.
struct GlobalSOData : DataSOBase
{
    std::string privacyURL;
    std::string serviceURL;
    std::string thirdURL;
    std::string locationKey;
    std::string locationSecret;
    std::string locationHost; ///< The reverse-geocoding service, as a host name.
    std::string weChatAppID;
    std::string ossKey;
    std::string ossSecret;
    std::string ossURL;
    std::string ossBucket;
    std::string ossFolder;
    std::string ossDownloadURL;
    std::string uploadLogFolder = "UserLogs";
    int uploadMaxSize = 50; ///< In MiB.
    Engine::Vector2 soundDurationLimit{1.0f, 20.0f};
    Engine::Vector2 videoDurationLimit{2.0f, 20.0f};
    Engine::Vector2Int recordDurationLimit{2, 20};
    int pictureFileMaxSize = 20; ///< In MiB.
    Engine::Vector2Int pictureSizeLimit{256, 1024};
    std::string objectCacheFolder;
    std::string objectCachePrefix;
    std::string addressCachePrefix;
    std::string addressCachePostfix;
    float areaLoadDistance = 10.0f;
    float blockRandomRadius = 2.5f; ///< How far items scatter around their spawn point.
    int maxEntityPerFrame = 10;
    float checkTransformInterval = 1.0f;

    bool IsSecret(std::string_view field) const override
    {
        return field == "locationKey" || field == "locationSecret" || field == "ossKey" ||
               field == "ossSecret";
    }

    std::string_view JsonFilename() const override { return "Global"; }

    ORVANE_TYPE(GlobalSOData, DataSOBase, privacyURL, serviceURL, thirdURL, locationKey, locationSecret,
                locationHost, weChatAppID, ossKey, ossSecret, ossURL, ossBucket, ossFolder, ossDownloadURL,
                uploadLogFolder, uploadMaxSize, soundDurationLimit, videoDurationLimit, recordDurationLimit,
                pictureFileMaxSize, pictureSizeLimit, objectCacheFolder, objectCachePrefix,
                addressCachePrefix, addressCachePostfix, areaLoadDistance, blockRandomRadius,
                maxEntityPerFrame, checkTransformInterval)
};

struct GlobalSOConfig : DataSOConfigBase<GlobalSOData>
{
    std::string_view InspectorName() const override { return "全局参数"; }

    ORVANE_TYPE(GlobalSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
