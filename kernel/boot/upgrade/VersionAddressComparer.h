#pragma once

#include "engine/base/OrderedMap.h"
#include "kernel/core/config/UpgradeMode.h"

#include <functional>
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

    /// What the version files of both update roads say alike: the switch, the mode, the client version the
    /// server expects, the game servers, the application packs and the platform of the content.
    struct CommonData
    {
        bool upgradeSwitch = false;
        UpgradeMode upgradeMode = UpgradeMode::Program;
        std::string clientVersion;
        std::string platform;
        std::vector<std::string> serverIPs;
        std::vector<std::string> serverPorts;
        Engine::OrderedMap<std::string, PackData> packMap;

        /// The first URL listed for that application.
        bool FindPackUrl(std::string_view name, std::string& url) const;

        /// What a start that installs the application pack needs and the file does not name, in words, or
        /// empty: the pack URL of this application.
        std::string PackLack() const;

        /// Reads `content` line by line: the keys that both files have here, any other line through
        /// `readOwn`, which says whether the line holds a key of its file and throws `std::invalid_argument`
        /// for a line that makes the file unusable. False for empty content, and, with an error that `reader`
        /// begins, for a file that cannot be used: one in which no line holds a key, a switch that is no
        /// boolean word, or a client version whose major or minor part is no number.
        bool Read(std::string_view content, std::string_view reader,
                  const std::function<bool(const std::string& line, std::string& value)>& readOwn);

        /// The first lines of the debug dump, the lines of the game servers, and those of the packs.
        void LogHead() const;
        void LogServers() const;
        void LogPacks() const;
        /// A line `format` ({0} counting from 1, {1} the value) for each value, at debug level.
        static void LogList(std::string_view format, const std::vector<std::string>& values);

        /// Appends a root URL of the content, with '/' added when missing; one that is not http or https is
        /// refused with an error that `reader` begins.
        static void AddRootUrl(std::string_view reader, const std::string& value,
                               std::vector<std::string>& urls);
    };

    struct VersionData : CommonData
    {
        std::string addressPath;
        std::vector<std::string> configUrls;
        std::vector<std::string> addressUrls;
        std::vector<std::string> catalogs;

        /// What the start needs from the file and it does not name, in words, or empty. A start that
        /// installs the pack needs its URL; any other needs a content root, an address URL and path, and a
        /// catalog. A file cut short or with other bytes after a right head parses, and is told by this as
        /// far as it lacks one of these; the game servers are the file's to name or to leave to the built-in
        /// ones.
        std::string Lack(bool installsPack) const;

        /// Fills `list` with the full catalog URLs; false, with an error, when a part is missing.
        bool ConcatCatalogs(std::vector<std::string>& list) const;

        /// The root of the remote bundles: config URL + address URL at `index` + address path + "/". An index
        /// outside the list takes the first entry.
        bool ConcatDownloadUrl(int index, std::string& url) const;

        void Log() const;

    private:
        const std::string& ConfigUrl() const;
    };

    /// Nothing for an empty text, and nothing, with an error, for one that cannot be used: a switch that is
    /// no boolean word, or a client version whose major or minor part is no number.
    static std::optional<VersionData> CreateVersionData(std::string_view content);

    /// `path` up to its last '_'.
    static std::string PlatformOf(const std::string& path);
};

} // namespace Orvane
