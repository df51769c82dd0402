#include "engine/content/TextAsset.h"
#include "engine/scene/Asset.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/assets/AssetCacheManager.h"
#include "kernel/assets/ResourceManager.h"
#include "kernel/assets/Resources.h"
#include "kernel/core/io/AssetLoads.h"

namespace Orvane
{

using namespace Engine;

namespace
{

template <class T>
void InstallAddressLoads()
{
    AssetLoads::Install<T>(&AddressManager::LoadAssetSync<T>,
                           static_cast<AssetLoads::LoadAsync<T>>(&AddressManager::LoadAssetAsync<T>));
}

void ReadBundled(std::string_view name, const AssetLoads::TextRead& read)
{
    const ResourcePtr resource = ResourceManager::GetResourceSync<TextAsset>(std::string(name), true);
    read(resource ? resource->Asset<TextAsset>() : nullptr);
    if (resource)
        resource->Unload();
}

void ReadResource(std::string_view name, const AssetLoads::TextRead& read)
{
    ResourcePtr record;
    read(AssetCacheManager::GetResourceSync<TextAsset>(name, record));
    // The record's reference is given back also when it holds no text asset.
    if (record)
        record->Unload();
}

// The kinds of asset that the files, the JSON tables, the data tables and the pools below read.
[[maybe_unused]] const bool ms_Installed =
    (InstallAddressLoads<TextAsset>(), InstallAddressLoads<DataAsset>(), InstallAddressLoads<SceneObject>(),
     AssetLoads::InstallTextReads(&ReadBundled, &ReadResource), true);

} // namespace

} // namespace Orvane
