#include "engine/content/ResourceLocator.h"

#include "engine/base/Digest.h"
#include "engine/base/Text.h"
#include "engine/content/AssetImporter.h"

#include <stdexcept>

namespace Orvane::Engine
{
namespace
{

std::string_view WithoutQuery(std::string_view source)
{
    return IsRemote(source) ? source.substr(0, source.find('?')) : source;
}

std::string FolderOf(std::string_view source)
{
    return std::string(source.substr(0, WithoutQuery(source).rfind('/') + 1));
}

std::string FileNameOf(std::string_view source)
{
    return std::string(WithoutQuery(source).substr(FolderOf(source).size()));
}

} // namespace

bool IsRemote(std::string_view id)
{
    return id.starts_with("http://") || id.starts_with("https://");
}

std::string ResourceLocation::ResourceType() const
{
    if (options)
        return "AssetBundle";
    return dataType.empty() ? AssetImporters::For(internalId)->types.at(0)().name : dataType;
}

const BundleOptions& ResourceLocation::Options() const
{
    if (!options)
        throw std::logic_error("The asset " + internalId + " is not a bundle");
    return *options;
}

bool ResourceLocation::Yields(const Type& type) const
{
    if (options)
        return false;
    if (dataType.empty())
        return AssetImporters::For(internalId)->Yields(type);

    // For a class that is unknown, the load itself gives the better error.
    const Type* actual = TypeRegistry::Find(dataType);
    return !actual || (actual->Is(TypeOf<Asset>()) ? *actual : TypeOf<DataAsset>()).Is(type);
}

ResourceLocator::ResourceLocator(std::string source, std::string_view text)
    : m_Source(std::move(source)), m_ID(FileNameOf(m_Source)), m_Digest(Engine::Digest::Sha256Hex(text))
{
    CatalogDocument document = CatalogDocument::Parse(text);

    std::vector<Location> bundles;
    for (const auto& [id, options] : document.bundles)
    {
        std::string fullId = IsRemote(id) ? id : FolderOf(m_Source) + id;
        bundles.push_back(std::make_shared<ResourceLocation>(std::move(fullId), options));
        Enter(FileNameOf(id), bundles.back());
    }
    for (CatalogDocument::Asset& asset : document.assets)
    {
        const Location location = std::make_shared<ResourceLocation>(
            asset.address, std::nullopt, bundles[asset.bundle], asset.type, std::move(asset.dependencies));
        Enter(asset.address, location);
        for (const std::string& label : asset.labels)
            Enter(label, location);
    }
}

std::span<const Location> ResourceLocator::Locate(const std::string& key) const
{
    const auto found = m_Locations.find(key);
    return found == m_Locations.end() ? std::span<const Location>() : found->second;
}

void ResourceLocator::Enter(const std::string& key, const Location& location)
{
    std::vector<Location>& locations = m_Locations[key];
    if (locations.empty())
        m_Keys.push_back(key);
    locations.push_back(location);
}

} // namespace Orvane::Engine
