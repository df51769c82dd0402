#pragma once

#include "engine/content/AssetRequest.h"

#include <map>

namespace Orvane::Engine
{

class AssetBundle;
class AssetStore;
class BundleArchive;

using BundleRequest = LoadRequest<std::shared_ptr<AssetBundle>>;

/// A bundle file that is used directly, without a catalog. It stays loaded until `Unload`.
///
/// An asset is named by its path in the bundle, its file name, or that without the extension, in any case. A
/// missing asset gives nothing and a damaged one throws. What an asset refers to is looked for in all loaded
/// bundles, so the caller loads the dependencies first. Main thread only.
class AssetBundle
{
public:
    /// Throws for a file that is missing or no bundle.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path);
    static BundleRequest LoadFromFileAsync(const std::string& path);

    Ref<Object> LoadAsset(std::string_view name, const Type& type = TypeOf<Object>());
    AssetRequest LoadAssetAsync(std::string_view name, const Type& type = TypeOf<Object>());
    std::vector<Ref<Object>> LoadAssetWithSubAssets(std::string_view name,
                                                    const Type& type = TypeOf<Object>());
    AssetRequest LoadAssetWithSubAssetsAsync(std::string_view name, const Type& type = TypeOf<Object>());

    template <class T>
    Ref<T> LoadAsset(std::string_view name)
    {
        return static_cast<T*>(LoadAsset(name, TypeOf<T>()).Get());
    }

    const std::vector<std::string>& ScenePaths() const { return m_ScenePaths; }

    /// Closes the file. Objects that are not unloaded with it stay until somebody destroys them.
    void Unload(bool unloadAllLoadedObjects);

private:
    class Request;

    explicit AssetBundle(const std::shared_ptr<const BundleArchive>& archive);

    static std::shared_ptr<AssetBundle> Register(const std::shared_ptr<const BundleArchive>& archive);
    static Ref<Object> Resolve(std::string_view address, const Type& type);
    std::vector<std::string> Match(std::string_view name) const;

    std::shared_ptr<AssetStore> m_Store;
    std::multimap<std::string, std::string> m_PathsByName;
    std::vector<std::string> m_ScenePaths;
};

} // namespace Orvane::Engine
