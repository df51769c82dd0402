#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Engine
{

/// What identifies one version of a bundle. The name and the hash are each a single, harmless path segment.
struct BundleOptions
{
    std::string bundleName;
    std::string hash; ///< SHA-256 of the file, in hexadecimal.
    std::uint32_t crc = 0;
    std::int64_t size = 0;

    std::string Version() const { return bundleName + '/' + hash; }
};

/// A catalog file, as docs/content.md describes it.
struct CatalogDocument
{
    struct Bundle
    {
        std::string internalId;
        BundleOptions options;
    };

    struct Asset
    {
        std::string address;
        std::size_t bundle = 0;
        std::string type; ///< The class of a data asset; otherwise empty.
        std::vector<std::string> labels;
        std::vector<std::string> dependencies;
    };

    std::vector<Bundle> bundles;
    std::vector<Asset> assets;

    /// Throws for a text that is malformed or that names anything it should not.
    static CatalogDocument Parse(std::string_view text);
    std::string ToText() const;
};

/// The catalog that the application ships, relative to the streaming assets.
inline constexpr std::string_view mc_DefaultCatalog = "bundles/catalog.json";

/// In an asset's JSON, marks an address as a dependency: the packer checks it and the loader preloads it.
inline constexpr char mc_ReferenceMark = '@';

inline constexpr std::string_view mc_TemplateExtension = ".prefab";
inline constexpr std::string_view mc_SceneExtension = ".scene";
inline constexpr std::string_view mc_DataAssetExtension = ".asset";

} // namespace Orvane::Engine
