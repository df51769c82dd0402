#pragma once

#include "engine/base/OrderedMap.h"
#include "kernel/core/config/UpgradeMode.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane
{

/// Reads the version file of the content update: the switch, the client version the server expects, the
/// game servers, the roots and paths of the remote content, its catalogs and the application packs.
class VersionAddressComparer
{
public:
    /// The pack URLs of one application, relative to the base URL, in file order.
    struct PackData
    {
        std::vector<std::string> urls;

        /// "[url]" for each URL, or "[]".
        std::string ToString() const;
    };

    struct VersionData
    {
        bool upgradeSwitch = false;
        UpgradeMode upgradeMode = UpgradeMode::Program;
        std::string clientVersion;
        std::string platform;
        std::string addressPath;
        std::vector<std::string> configUrls;
        std::vector<std::string> addressUrls;
        std::vector<std::string> catalogs;
        std::vector<std::string> serverIPs;
        std::vector<std::string> serverPorts;
        Engine::OrderedMap<std::string, PackData> packMap;

        /// Fills `list` with the full catalog URLs; false, with an error, when a part is missing.
        bool ConcatCatalogs(std::vector<std::string>& list) const;

        /// The root of the remote bundles: config URL + address URL at `index` + address path + "/". An index
        /// outside the list takes the first entry.
        bool ConcatDownloadUrl(int index, std::string& url) const;

        /// The first URL listed for that application.
        bool FindPackUrl(std::string_view name, std::string& url) const;

        void Log() const;

    private:
        const std::string& ConfigUrl() const;
    };

    /// Nothing for an empty text, and nothing, with an error, for one that cannot be used: a switch that is
    /// no boolean word, or a client version whose major or minor part is no number.
    static std::optional<VersionData> CreateVersionData(std::string_view content);

    /// The value of a "-pack:" line goes into the map when it is exactly "identifier,url".
    static void AddPackLine(std::string_view value, Engine::OrderedMap<std::string, PackData>& packMap);

    /// The first URL that `packMap` lists for the application `name`; false, with `url` empty, for none.
    static bool FindPackUrl(const Engine::OrderedMap<std::string, PackData>& packMap, std::string_view name,
                            std::string& url);

    /// `path` up to its last '_'.
    static std::string PlatformOf(const std::string& path);
};

} // namespace Orvane
