#include "engine/content/CatalogFormat.h"

#include "engine/base/Digest.h"
#include "engine/base/Files.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Orvane::Engine
{

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(CatalogDocument::Asset, address, bundle, type, labels, dependencies)

namespace
{

constexpr int FormatVersion = 1;
constexpr std::int64_t LargestBundle = std::int64_t{1} << 40;

struct StoredOptions
{
    std::string m_BundleName;
    std::string m_Hash;
    std::uint32_t m_Crc = 0;
    std::int64_t m_BundleSize = 0;

    NLOHMANN_DEFINE_TYPE_INTRUSIVE(StoredOptions, m_BundleName, m_Hash, m_Crc, m_BundleSize)
};

struct StoredCatalog
{
    int m_Version = FormatVersion;
    std::vector<std::string> m_InternalIds;
    std::string m_ExtraDataString;
    std::vector<CatalogDocument::Asset> m_Assets;

    NLOHMANN_DEFINE_TYPE_INTRUSIVE(StoredCatalog, m_Version, m_InternalIds, m_ExtraDataString, m_Assets)
};

void Require(bool condition, std::string_view problem, std::string_view subject = {})
{
    if (!condition)
        throw std::runtime_error(fmt::format("{}{}", problem, subject));
}

bool IsPlainName(std::string_view name)
{
    return Files::StaysInsideFolder(name) && name != "." &&
           name.find_first_of("/\\") == std::string_view::npos;
}

BundleOptions Checked(const StoredOptions& stored)
{
    Require(IsPlainName(stored.m_BundleName), "Not a bundle name: ", stored.m_BundleName);
    Require(IsPlainName(stored.m_Hash), "Not a bundle hash: ", stored.m_Hash);
    Require(stored.m_BundleSize > 0 && stored.m_BundleSize <= LargestBundle, "Impossible size of the bundle ",
            stored.m_BundleName);
    return {stored.m_BundleName, stored.m_Hash, stored.m_Crc, stored.m_BundleSize};
}

} // namespace

CatalogDocument CatalogDocument::Parse(std::string_view text)
{
    auto stored = nlohmann::json::parse(text).get<StoredCatalog>();
    Require(stored.m_Version == FormatVersion, "Unknown catalog version");

    const auto extraData = FromBase64(stored.m_ExtraDataString);
    Require(extraData.has_value(), "The bundle options are not Base64");
    const auto options = nlohmann::json::parse(*extraData).get<std::vector<StoredOptions>>();
    Require(options.size() == stored.m_InternalIds.size(), "The bundles and their options differ in number");

    CatalogDocument catalog{.bundles = {}, .assets = std::move(stored.m_Assets)};
    for (std::size_t i = 0; i < options.size(); ++i)
        catalog.bundles.push_back({stored.m_InternalIds[i], Checked(options[i])});
    for (const Asset& asset : catalog.assets)
        Require(asset.bundle < catalog.bundles.size(), "No bundle holds ", asset.address);
    return catalog;
}

std::string CatalogDocument::ToText() const
{
    StoredCatalog stored;
    std::vector<StoredOptions> allOptions;
    for (const auto& [internalId, options] : bundles)
    {
        stored.m_InternalIds.push_back(internalId);
        allOptions.push_back({options.bundleName, options.hash, options.crc, options.size});
    }
    stored.m_ExtraDataString = ToBase64(nlohmann::json(allOptions).dump());
    stored.m_Assets = assets;
    return nlohmann::json(stored).dump() + '\n';
}

} // namespace Orvane::Engine
