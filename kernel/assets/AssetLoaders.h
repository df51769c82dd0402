#pragma once

#include "engine/scene/Component.h"
#include "kernel/assets/ResourceTypes.h"

namespace Orvane
{

/// What the two loaders have in common: each registers itself with `AssetCacheManager` when it is created
/// (the one made last serves), reloads the resource path map, checks names and makes instances of loaded
/// templates. An instance's scene object holds the record's reference.
class AssetLoaderBase : public Engine::Component, public IAssetLoader
{
public:
    void Initialize() final {}
    void LoadInstanceAsync(const std::string& prefab, InstanceLoaded<> loaded, bool autoBundle,
                           LoadProgress progress, const Engine::Type& type) final;
    Engine::Ref<Engine::Object> LoadInstanceSync(const std::string& prefab, ResourcePtr& res, bool autoBundle,
                                                 const Engine::Type& type) final;
    void LoadAssetAsync(const std::string& prefab, AssetLoaded<> loaded, bool autoBundle,
                        LoadProgress progress, const Engine::Type& type) final;
    Engine::Ref<Engine::Object> LoadAssetSync(const std::string& prefab, ResourcePtr& res, bool autoBundle,
                                              const Engine::Type& type) final;
    void LoadAssetAllAsync(const std::string& prefab, AssetAllLoaded loaded, bool autoBundle,
                           LoadProgress progress) final;
    ObjectList LoadAssetAllSync(const std::string& prefab, ResourcePtr& res, bool autoBundle) final;
    void UnloadAsset(const std::string& prefab) final;
    void ReleaseAsset(const std::string& prefab, bool immediate) final;
    Engine::Ref<Engine::Object> LoadLocalInstance(const std::string& prefab, const Engine::Type& type) final;
    Engine::Ref<Engine::Object> LoadLocalAsset(const std::string& prefab, const Engine::Type& type) final;
    ObjectList LoadLocalAssetAll(const std::string& prefab) final;
    void ReleaseLocalAsset(const std::string& prefab) final;

    using IAssetLoader::LoadAssetAsync;
    using IAssetLoader::LoadAssetSync;
    using IAssetLoader::LoadInstanceAsync;
    using IAssetLoader::LoadInstanceSync;
    using IAssetLoader::LoadLocalAsset;
    using IAssetLoader::LoadLocalInstance;

    /// The error for an empty name, by operation.
    struct Messages
    {
        const char* asyncInstance;
        const char* asyncAsset;
        const char* syncInstance;
        const char* syncAsset;
        const char* asyncAssetAll;
        const char* syncAssetAll;
    };

protected:
    AssetLoaderBase(const Messages& messages, bool showsProgress, bool logsInstances);

private:
    void OnCreate() override;

    /// Reports the record's progress every 0.1 s until it counts as loaded.
    Engine::Routine ShowProgress(ResourcePtr resource, LoadProgress progress);

    /// An instance of the template and its id, with the record's reference tied to it.
    void DeliverInstance(const std::string& prefab, const InstanceLoaded<>& loaded, const Engine::Type& type,
                         Engine::Ref<Engine::Object> obj, const ResourcePtr& res) const;

    const Messages& m_Messages;
    bool m_ShowsProgress;
    bool m_LogsInstances;

    ORVANE_TYPE(AssetLoaderBase, Engine::Component)
};

/// Serves the resource manager's bundles, with progress reports.
class AssetBundlesLoader final : public AssetLoaderBase
{
public:
    AssetBundlesLoader();

private:
    ORVANE_TYPE(AssetBundlesLoader, AssetLoaderBase)
};

/// Serves the same, without progress, and logs the instances that cannot be made.
class ResourcesLoader final : public AssetLoaderBase
{
public:
    ResourcesLoader();

private:
    ORVANE_TYPE(ResourcesLoader, AssetLoaderBase)
};

} // namespace Orvane
