/*
 * Reads a catalog's JSON and enters each bundle it lists, with name and hash, in a map keyed by
 * file name. The internal ids give the file names, and a Base64 text holding a JSON array gives
 * the options; the two are matched by order.
 */
#include "kernel/assets/CatalogParser.h"

#include "engine/base/Digest.h"
#include "engine/base/Json.h"
#include "engine/content/StreamingAssets.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/core/log/LogManager.h"

#include <nlohmann/json.hpp>

namespace Orvane
{

using namespace Engine;

namespace
{

struct AssetBundleOptions
{
    explicit AssetBundleOptions(const Json& stored)
        : m_BundleName(stored.value("m_BundleName", "")), m_Hash(stored.value("m_Hash", "")),
          m_Crc(stored.value("m_Crc", std::uint32_t{0}))
    {
    }

    std::string m_BundleName;
    std::string m_Hash;
    std::uint32_t m_Crc;
};

/// A member that is absent or null reads as empty.
template <class T>
T MemberOf(Json& object, const char* name)
{
    // On a non-const object, `operator[]` adds a missing member as null, so one test covers both
    // cases.
    return object[name].is_null() ? T() : object[name].get<T>();
}

std::vector<AssetBundleOptions> DecodeOptions(const std::string& extraData)
{
    const std::optional<std::string> text = FromBase64(extraData);
    if (!text)
        throw std::runtime_error("The extra data is not Base64");

    const Json stored = ParseJson(*text);
    if (stored.is_null())
        return {};
    // Throws when the JSON is not an array; `Parse` logs it.
    const auto& entries = stored.get_ref<const Json::array_t&>();
    return std::vector<AssetBundleOptions>(entries.begin(), entries.end());
}

bool IsBundle(const std::string& id)
{
    return id.starts_with(AddressManager::REMOTE_PREFIX) || id.ends_with(AddressManager::REMOTE_EXTENSION);
}

void AddBundles(Json catalog, CatalogParser::InfoMap& infoMap)
{
    const auto ids = MemberOf<std::vector<std::string>>(catalog, "m_InternalIds");
    const auto extraData = ids.empty() ? "" : MemberOf<std::string>(catalog, "m_ExtraDataString");
    if (extraData.empty())
        return;

    // All options are decoded before the first entry is written, so malformed options add nothing
    // to the map.
    const std::vector<AssetBundleOptions> allOptions = DecodeOptions(extraData);
    std::size_t used = 0;
    for (const std::string& id : ids)
    {
        // Only bundle ids use up an option: for asset, bundle, asset, bundle, the second id gets
        // option 0 and the fourth option 1. Bundles beyond the last option are left out.
        if (!IsBundle(id) || used == allOptions.size())
            continue;
        const auto& [bundleName, hash, crc] = allOptions[used++];
        const std::string name = FileUtils::GetFilename(id, '/');
        // A file name that occurs twice keeps the later entry.
        infoMap[name] = {name, bundleName, hash};
        LogManager::FormatInfo("Add bundle info( {0} = {1} / {2} ) crc( {3} )", name, bundleName, hash, crc);
    }
}

} // namespace

void CatalogParser::Parse(const std::string& catalogFile, InfoMap& infoMap)
{
    if (catalogFile.empty())
        return;
    try
    {
        AddBundles(ParseJson(StreamingAssets::Read(catalogFile), catalogFile), infoMap);
    }
    catch (const std::exception& error)
    {
        LogManager::FormatError("Catalog file parse exception: {0}", error.what());
    }
}

} // namespace Orvane
