/*
 * Turns a catalog's JSON text into a `CatalogDocument` and back. Parsing goes through two stored
 * forms: the outer object gives the internal ids and the assets, and a Base64 string inside it
 * decodes to a second JSON text with the options of the bundles. Ids and options belong together
 * by position. What was read is then checked, and a violation throws, so that a caller gets a
 * whole document or none. Writing builds the same forms, without those checks.
 */
#include "engine/content/CatalogFormat.h"

#include "engine/base/Digest.h"
#include "engine/base/Files.h"
#include "engine/base/Json.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <utility>

namespace Orvane::Engine
{

namespace
{

/// A whole number that fits `Int`; nlohmann would cut a fraction or an out-of-range value in a way that is
/// not defined.
template <std::integral Int>
void ReadWhole(const nlohmann::json& object, const char* key, Int& value)
{
    const nlohmann::json& item = object.at(key);
    // nlohmann keeps a parsed number without a minus sign as unsigned, so the two cases cover both
    // signs. For a `std::uint32_t`, 4294967295 fits, 4294967296 and -1 do not, and 1.0 is refused
    // because it is a floating-point number.
    const bool fits = item.is_number_unsigned()
                          ? std::in_range<Int>(item.get<std::uint64_t>())
                          : item.is_number_integer() && std::in_range<Int>(item.get<std::int64_t>());
    if (!fits)
        throw std::runtime_error(
            fmt::format("The catalog's {} is no whole number that fits: {}", key, item.dump()));
    value = item.is_number_unsigned() ? static_cast<Int>(item.get<std::uint64_t>())
                                      : static_cast<Int>(item.get<std::int64_t>());
}

} // namespace

// nlohmann finds this pair by argument-dependent lookup, which searches the namespace of
// `CatalogDocument` but not an unnamed one inside it, so they stand outside.
void to_json(nlohmann::json& json, const CatalogDocument::Asset& asset)
{
    json = {{"address", asset.address},
            {"bundle", asset.bundle},
            {"type", asset.type},
            {"labels", asset.labels},
            {"dependencies", asset.dependencies}};
}

void from_json(const nlohmann::json& json, CatalogDocument::Asset& asset)
{
    json.at("address").get_to(asset.address);
    // A negative index is refused here; whether the bundle exists is for `Parse` to check, once
    // the bundles are known.
    ReadWhole(json, "bundle", asset.bundle);
    json.at("type").get_to(asset.type);
    json.at("labels").get_to(asset.labels);
    json.at("dependencies").get_to(asset.dependencies);
}

namespace
{

constexpr int FormatVersion = 1;
// 2^40, itself still allowed. The shift needs the 64-bit operand, as it would overflow a 32-bit
// int.
constexpr std::int64_t LargestBundle = std::int64_t{1} << 40;

// An element of the array in `m_ExtraDataString`, with its values as read; `Checked` makes options
// of it.
struct StoredOptions
{
    std::string m_BundleName;
    std::string m_Hash;
    std::uint32_t m_Crc = 0;
    std::int64_t m_BundleSize = 0;

    friend void to_json(nlohmann::json& json, const StoredOptions& options)
    {
        json = {{"m_BundleName", options.m_BundleName},
                {"m_Hash", options.m_Hash},
                {"m_Crc", options.m_Crc},
                {"m_BundleSize", options.m_BundleSize}};
    }

    friend void from_json(const nlohmann::json& json, StoredOptions& options)
    {
        json.at("m_BundleName").get_to(options.m_BundleName);
        json.at("m_Hash").get_to(options.m_Hash);
        ReadWhole(json, "m_Crc", options.m_Crc);
        ReadWhole(json, "m_BundleSize", options.m_BundleSize);
    }
};

struct StoredCatalog
{
    int m_Version = FormatVersion;
    std::vector<std::string> m_InternalIds;
    std::string m_ExtraDataString;
    std::vector<CatalogDocument::Asset> m_Assets;

    friend void to_json(nlohmann::json& json, const StoredCatalog& catalog)
    {
        json = {{"m_Version", catalog.m_Version},
                {"m_InternalIds", catalog.m_InternalIds},
                {"m_ExtraDataString", catalog.m_ExtraDataString},
                {"m_Assets", catalog.m_Assets}};
    }

    friend void from_json(const nlohmann::json& json, StoredCatalog& catalog)
    {
        ReadWhole(json, "m_Version", catalog.m_Version);
        json.at("m_InternalIds").get_to(catalog.m_InternalIds);
        json.at("m_ExtraDataString").get_to(catalog.m_ExtraDataString);
        json.at("m_Assets").get_to(catalog.m_Assets);
    }
};

void Require(bool condition, std::string_view problem, std::string_view subject = {})
{
    if (!condition)
        throw std::runtime_error(fmt::format("{}{}", problem, subject));
}

// `Version` joins the name and the hash with a slash, so a separator in either would add a level
// to the path. "ui/menu" is refused for its slash.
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
    auto stored = nlohmann::json(ParseJson(text)).get<StoredCatalog>();
    Require(stored.m_Version == FormatVersion, "Unknown catalog version");

    const auto extraData = FromBase64(stored.m_ExtraDataString);
    if (!extraData)
        throw std::runtime_error("The bundle options are not Base64");
    const auto options = nlohmann::json(ParseJson(*extraData)).get<std::vector<StoredOptions>>();
    // Has to come before the loop below, which indexes the ids by the position of the options.
    Require(options.size() == stored.m_InternalIds.size(), "The bundles and their options differ in number");

    CatalogDocument catalog{.bundles = {}, .assets = std::move(stored.m_Assets)};
    for (std::size_t i = 0; i < options.size(); ++i)
        catalog.bundles.push_back({stored.m_InternalIds[i], Checked(options[i])});
    // With three bundles, the indexes 0 to 2 pass and 3 throws; without bundles, an asset throws
    // whatever its index.
    for (const Asset& asset : catalog.assets)
        Require(asset.bundle < catalog.bundles.size(), "No bundle holds ", asset.address);
    return catalog;
}

std::string CatalogDocument::ToText() const
{
    StoredCatalog stored;
    std::vector<StoredOptions> allOptions;
    // Both lists grow in the same pass, which keeps an id and its options at the same position.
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
