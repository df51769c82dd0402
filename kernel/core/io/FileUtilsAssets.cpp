/*
 * Loads text assets from built-in resources, addresses and asset bundles. Each byte loader copies
 * the content out of the asset, which lets the resource and address loaders give the asset back
 * before they return. The text loaders decode the result of their byte loader, and the mode
 * loaders choose between bundle and resource.
 */
#include "engine/content/Resources.h"
#include "engine/content/StreamingAssets.h"
#include "engine/content/TextAsset.h"
#include "kernel/core/config/SystemSwitch.h"
#include "kernel/core/io/AssetLoads.h"
#include "kernel/core/io/CodeUtils.h"
#include "kernel/core/io/FileUtils.h"

namespace Orvane
{

using namespace Engine;

namespace
{

FileUtils::OptionalBytes BytesOf(Ref<TextAsset> asset)
{
    if (!asset)
        return std::nullopt;
    // Copies the bytes, so the result outlives the asset.
    return FileUtils::OptionalBytes(std::in_place, asset->Bytes().begin(), asset->Bytes().end());
}

std::string Decode(const FileUtils::OptionalBytes& bytes)
{
    // A missing asset and an empty one both give ""; the byte loaders keep them apart.
    return bytes ? CodeUtils::FromUnicodeBytes(*bytes) : "";
}

} // namespace

bool FileUtils::StreamAssetExists(std::string_view filename)
{
    // An empty name is answered here, without asking the engine.
    return !filename.empty() && StreamingAssets::FileExists(filename);
}

std::string FileUtils::LoadResourceText(std::string_view filename)
{
    return Decode(LoadResourceBytes(filename));
}

FileUtils::OptionalBytes FileUtils::LoadResourceBytes(std::string_view filename)
{
    const Ref<TextAsset> asset = Resources::Load<TextAsset>(filename);
    OptionalBytes bytes = BytesOf(asset);
    // Must follow the copy, which reads from the loaded asset.
    Resources::UnloadAsset(asset);
    return bytes;
}

std::string FileUtils::LoadAddressText(std::string_view key)
{
    return Decode(LoadAddressBytes(key));
}

FileUtils::OptionalBytes FileUtils::LoadAddressBytes(std::string_view key)
{
    AssetHandle<TextAsset> handle;
    OptionalBytes bytes = BytesOf(AssetLoads::LoadAssetSync(key, handle));
    // The handle keeps hold of the asset until the bytes are copied, so the release comes last.
    handle.Release();
    return bytes;
}

std::string FileUtils::LoadBundleText(std::string_view filename)
{
    return Decode(LoadBundleBytes(filename));
}

FileUtils::OptionalBytes FileUtils::LoadBundleBytes(std::string_view filename)
{
    OptionalBytes bytes;
    // The callback writes to a local by reference, so it has to run before ReadBundleText returns.
    // If it is not called, the result has no value.
    AssetLoads::ReadBundleText(GetFilename(filename),
                               [&bytes](Ref<TextAsset> asset) { bytes = BytesOf(asset); });
    return bytes;
}

std::string FileUtils::LoadModeText(std::string_view filename)
{
    return Decode(LoadModeBytes(filename));
}

FileUtils::OptionalBytes FileUtils::LoadModeBytes(std::string_view filename)
{
    if (SystemSwitch::ReleaseMode())
        return LoadBundleBytes(filename);
    // The two sources name assets differently: "cfg/a.json" is looked up as "a.json" in the
    // bundles and as "cfg/a" in the resources.
    return LoadResourceBytes(GetFilePathWithoutExtension(filename));
}

} // namespace Orvane
