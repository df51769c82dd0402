#pragma once

#include "engine/scene/SceneObject.h"
#include "kernel/assets/ResourceTypes.h"

#include <span>

namespace Orvane
{

/// The front end of the resource manager: names a resource by its file name, chooses whether bundles may
/// serve it, and hands the request to the registered loader. Main thread only.
///
/// Ownership: an asset load leaves one reference of its record with the caller, given back with
/// `UnloadResource` or `ReleaseResource`; an instance load ties it to the instance, so destroying that is
/// enough; a manual load hands over the asset itself, to be given back with `ReleaseManualResource`; a local
/// load is given back with `ReleaseLocalResource`. Without a loader every load gives the empty result.
class AssetCacheManager
{
public:
    AssetCacheManager() = delete;

    /// The loader created last; none before the first.
    static IAssetLoader* AssetLoader();
    static void SetAssetLoader(IAssetLoader* loader);

    /// The reduced name is the file name with its extension.
    static std::string ReduceName(std::string_view resourceName);

    // Instances.

    template <class T = Engine::Object>
    static void GetInstance(std::string_view resourceName, std::type_identity_t<InstanceLoaded<T>> loaded,
                            LoadProgress progress = {})
    {
        LoadInstance<T>(resourceName, std::move(loaded), std::move(progress), true);
    }

    template <class T = Engine::Object>
    static void GetNoBundleInstance(std::string_view resourceName,
                                    std::type_identity_t<InstanceLoaded<T>> loaded,
                                    LoadProgress progress = {})
    {
        LoadInstance<T>(resourceName, std::move(loaded), std::move(progress), false);
    }

    /// Destroys the instance `duration` milliseconds of real time after it has arrived.
    template <class T = Engine::Object>
    static void GetDelayReleaseInstance(std::string_view resourceName, std::uint32_t duration,
                                        std::type_identity_t<InstanceLoaded<T>> loaded = {})
    {
        LoadDelayReleaseInstance<T>(resourceName, duration, std::move(loaded), true);
    }

    template <class T = Engine::Object>
    static void GetNoBundleDelayReleaseInstance(std::string_view resourceName, std::uint32_t duration,
                                                std::type_identity_t<InstanceLoaded<T>> loaded = {})
    {
        LoadDelayReleaseInstance<T>(resourceName, duration, std::move(loaded), false);
    }

    template <class T = Engine::Object>
    static Engine::Ref<T> GetInstanceSync(std::string_view resourceName, ResourcePtr& res)
    {
        return LoadInstanceNow<T>(resourceName, res, true);
    }

    template <class T = Engine::Object>
    static Engine::Ref<T> GetNoBundleInstanceSync(std::string_view resourceName, ResourcePtr& res)
    {
        return LoadInstanceNow<T>(resourceName, res, false);
    }

    // Assets.

    template <class T = Engine::Object>
    static Engine::Ref<T> GetResourceSync(std::string_view resourceName, ResourcePtr& res)
    {
        return LoadAssetNow<T>(resourceName, res, true);
    }

    template <class T = Engine::Object>
    static Engine::Ref<T> GetNoBundleResourceSync(std::string_view resourceName, ResourcePtr& res)
    {
        return LoadAssetNow<T>(resourceName, res, false);
    }

    template <class T = Engine::Object>
    static void GetResource(std::string_view resourceName, std::type_identity_t<AssetLoaded<T>> loaded,
                            LoadProgress progress = {})
    {
        LoadAsset<T>(resourceName, std::move(loaded), std::move(progress), true);
    }

    template <class T = Engine::Object>
    static void GetNoBundleResource(std::string_view resourceName,
                                    std::type_identity_t<AssetLoaded<T>> loaded, LoadProgress progress = {})
    {
        LoadAsset<T>(resourceName, std::move(loaded), std::move(progress), false);
    }

    /// One callback when every name has reported, with the assets in the order of the names and the record
    /// of the last name. The caller holds a reference of every record.
    static void GetResources(std::span<const std::string> resourceNames, AssetAllLoaded loaded,
                             const LoadProgress& progress = {});
    static void GetNoBundleResources(std::span<const std::string> resourceNames, AssetAllLoaded loaded,
                                     const LoadProgress& progress = {});

    static void GetResourceAll(std::string_view resourceName, AssetAllLoaded loaded,
                               LoadProgress progress = {});
    static void GetNoBundleResourceAll(std::string_view resourceName, AssetAllLoaded loaded,
                                       LoadProgress progress = {});
    static ObjectList GetResourceAllSync(std::string_view resourceName, ResourcePtr& res);
    static ObjectList GetNoBundleResourceAllSync(std::string_view resourceName, ResourcePtr& res);

    // Manual assets, which become the caller's.

    template <class T = Engine::Object>
    static void GetManualResource(std::string_view resourceName, std::type_identity_t<AssetLoaded<T>> loaded,
                                  LoadProgress progress = {})
    {
        const auto detach = [loaded](Engine::Ref<T> obj, ResourcePtr res) {
            if (loaded)
                loaded(obj, res);
            if (res)
                Detach(*res);
        };
        LoadAsset<T>(resourceName, AssetLoaded<T>(detach), std::move(progress), true);
    }

    template <class T = Engine::Object>
    static void GetNoBundleManualResource(std::string_view resourceName,
                                          std::type_identity_t<AssetLoaded<T>> loaded,
                                          LoadProgress progress = {})
    {
        const auto detach = [loaded](Engine::Ref<T> obj, ResourcePtr res) {
            if (loaded)
                loaded(obj, res);
            if (obj && res)
                Detach(*res);
        };
        LoadAsset<T>(resourceName, AssetLoaded<T>(detach), std::move(progress), false);
    }

    template <class T = Engine::Object>
    static Engine::Ref<T> GetManualResourceSync(std::string_view resourceName)
    {
        return LoadManualNow<T>(resourceName, true);
    }

    template <class T = Engine::Object>
    static Engine::Ref<T> GetNoBundleManualResourceSync(std::string_view resourceName)
    {
        return LoadManualNow<T>(resourceName, false);
    }

    // Local resources, by their path without the extension.

    template <class T = Engine::Object>
    static Engine::Ref<T> GetLocalInstance(std::string_view resourceName)
    {
        IAssetLoader* loader = AssetLoader();
        return loader ? loader->LoadLocalInstance<T>(LocalName(resourceName)) : nullptr;
    }

    template <class T = Engine::Object>
    static Engine::Ref<T> GetLocalResource(std::string_view resourceName)
    {
        IAssetLoader* loader = AssetLoader();
        return loader ? loader->LoadLocalAsset<T>(LocalName(resourceName)) : nullptr;
    }

    static ObjectList GetLocalResourceAll(std::string_view resourceName);
    static void ReleaseLocalResource(std::string_view prefab);
    static void ReleaseLocalResource(Engine::Ref<Engine::Object> obj);

    // Giving back.

    static void UnloadResource(std::string_view prefab);
    static void ReleaseResource(std::string_view prefab, bool immediate = false);
    static void ReleaseManualResource(Engine::Ref<Engine::Object> obj);

    /// Destroys a scene object, or the object of a component; gives any other object to the resource manager.
    static void ReleaseInstance(Engine::Ref<Engine::Object> obj);

    /// Loads "<name>.prefab" and hands over the instance inactive; a failure is logged and calls nothing.
    static void LoadPrefabAsync(std::string_view name,
                                const Engine::Action<Engine::Ref<Engine::SceneObject>>& loaded);
    static Engine::Ref<Engine::SceneObject> LoadPrefabSync(std::string_view name);

private:
    static std::string LocalName(std::string_view resourceName);
    static void Detach(Resource& resource);
    static void DelayReleaseInstance(std::uint32_t delay, Engine::Ref<Engine::Object> obj);
    static void LoadResources(std::span<const std::string> resourceNames, AssetAllLoaded loaded,
                              const LoadProgress& progress, bool autoBundle);

    template <class T>
    static void LoadInstance(std::string_view resourceName, InstanceLoaded<T> loaded, LoadProgress progress,
                             bool autoBundle)
    {
        const std::string prefab = ReduceName(resourceName);
        const auto forward = [loaded](const std::string& name, std::int64_t guid, Engine::Ref<T> go,
                                      ResourcePtr res) {
            if (loaded)
                loaded(name, guid, go, std::move(res));
        };
        if (IAssetLoader* loader = AssetLoader())
            loader->LoadInstanceAsync<T>(prefab, InstanceLoaded<T>(forward), autoBundle, std::move(progress));
        else
            forward(prefab, -1, nullptr, nullptr);
    }

    template <class T>
    static void LoadDelayReleaseInstance(std::string_view resourceName, std::uint32_t duration,
                                         InstanceLoaded<T> loaded, bool autoBundle)
    {
        const std::string prefab = ReduceName(resourceName);
        const auto release = [loaded, duration](const std::string& name, std::int64_t guid, Engine::Ref<T> go,
                                                ResourcePtr res) {
            if (loaded)
                loaded(name, guid, go, std::move(res));
            DelayReleaseInstance(duration, go);
        };
        if (IAssetLoader* loader = AssetLoader())
            loader->LoadInstanceAsync<T>(prefab, InstanceLoaded<T>(release), autoBundle, nullptr);
        else
            release(prefab, -1, nullptr, nullptr);
    }

    template <class T>
    static Engine::Ref<T> LoadInstanceNow(std::string_view resourceName, ResourcePtr& res, bool autoBundle)
    {
        res = nullptr;
        IAssetLoader* loader = AssetLoader();
        return loader ? loader->LoadInstanceSync<T>(ReduceName(resourceName), res, autoBundle) : nullptr;
    }

    template <class T>
    static Engine::Ref<T> LoadAssetNow(std::string_view resourceName, ResourcePtr& res, bool autoBundle)
    {
        res = nullptr;
        IAssetLoader* loader = AssetLoader();
        return loader ? loader->LoadAssetSync<T>(ReduceName(resourceName), res, autoBundle) : nullptr;
    }

    template <class T>
    static void LoadAsset(std::string_view resourceName, AssetLoaded<T> loaded, LoadProgress progress,
                          bool autoBundle)
    {
        if (IAssetLoader* loader = AssetLoader())
            loader->LoadAssetAsync<T>(ReduceName(resourceName), std::move(loaded), autoBundle,
                                      std::move(progress));
        else if (loaded)
            loaded(nullptr, nullptr);
    }

    template <class T>
    static Engine::Ref<T> LoadManualNow(std::string_view resourceName, bool autoBundle)
    {
        ResourcePtr res;
        const Engine::Ref<T> asset = LoadAssetNow<T>(resourceName, res, autoBundle);
        if (res)
            Detach(*res);
        return asset;
    }
};

} // namespace Orvane
