#pragma once

#include "engine/content/CatalogFormat.h"

#include <memory>
#include <optional>
#include <span>
#include <unordered_map>

namespace Orvane::Engine
{

struct Type;
struct ResourceLocation;

using Location = std::shared_ptr<const ResourceLocation>;

/// Where one asset or one bundle is. It stays usable after its catalog has been replaced.
struct ResourceLocation
{
    /// The url or path of a bundle; the address of an asset.
    std::string internalId;

    /// Present for a bundle alone.
    std::optional<BundleOptions> options{};

    /// For an asset: its bundle, the class of a data asset, and the addresses that it refers to.
    Location bundle{};
    std::string dataType{};
    std::vector<std::string> dependencies{};

    /// The name of the class that a load gives when none is asked for.
    std::string ResourceType() const;

    /// Whether a load can give an object of that class.
    bool Yields(const Type& type) const;

    /// A bundle's options. Throws `std::logic_error` for an asset.
    const BundleOptions& Options() const;
};

/// A loaded catalog. Its keys are the addresses, the labels and the file names of the bundles.
class ResourceLocator
{
public:
    /// `source` is the path or url that `text` came from. Throws for a malformed catalog.
    ResourceLocator(std::string source, std::string_view text);

    /// The catalog's file name.
    const std::string& LocatorId() const { return m_ID; }
    const std::string& Source() const { return m_Source; }
    const std::string& Digest() const { return m_Digest; }
    const std::vector<std::string>& Keys() const { return m_Keys; }

    /// Empty for an unknown key.
    std::span<const Location> Locate(const std::string& key) const;

private:
    void Enter(const std::string& key, const Location& location);

    std::string m_Source;
    std::string m_ID;
    std::string m_Digest;
    std::vector<std::string> m_Keys;
    std::unordered_map<std::string, std::vector<Location>> m_Locations;
};

using Locator = std::shared_ptr<const ResourceLocator>;

/// Whether a path is a url that the HTTP client fetches.
bool IsRemote(std::string_view id);

} // namespace Orvane::Engine
