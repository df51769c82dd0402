#pragma once

#include "engine/base/OrderedMap.h"

#include <string>

namespace Orvane
{

/// Lists the bundles of a catalog that ships with the application.
class CatalogParser
{
public:
    struct BundleInfo
    {
        std::string filename;
        std::string bundleName;
        std::string fileHash;

        bool operator==(const BundleInfo&) const = default;
    };

    using InfoMap = Engine::OrderedMap<std::string, BundleInfo>;

    /// Enters the bundles by file name. `catalogFile` is relative to the streaming assets. A failure is
    /// logged.
    static void Parse(const std::string& catalogFile, InfoMap& infoMap);
};

} // namespace Orvane
