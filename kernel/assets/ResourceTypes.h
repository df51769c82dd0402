#pragma once

#include "engine/base/Action.h"
#include "engine/base/Type.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Orvane::Engine
{
class AssetBundle;
}

namespace Orvane
{

class Resource;
class Bundle;

using ResourcePtr = std::shared_ptr<Resource>;
using BundlePtr = std::shared_ptr<Bundle>;
using ObjectList = std::vector<Engine::Ref<Engine::Object>>;

/// Progress of a load in whole percent, 0 to 100.
using LoadProgress = Engine::Action<int>;

/// An instance was made, or not: the reduced name, the instance's id (-1 when there is none), the instance
/// and the record of its template. `InstanceLoaded<>` takes any object.
template <class T = Engine::Object>
using InstanceLoaded = Engine::Action<const std::string&, std::int64_t, Engine::Ref<T>, ResourcePtr>;

/// An asset was loaded: the asset, empty on failure, and its record.
template <class T = Engine::Object>
using AssetLoaded = Engine::Action<Engine::Ref<T>, ResourcePtr>;

/// All assets under one name, or the results of a batch.
using AssetAllLoaded = Engine::Action<const ObjectList&, ResourcePtr>;

/// A bundle has finished loading: the engine's bundle, empty on failure, and its record.
using BundleLoaded = Engine::Action<const std::shared_ptr<Engine::AssetBundle>&, BundlePtr>;

/// What `AssetCacheManager` hands its requests to. `prefab` is the reduced name, `autoBundle` allows asset
/// bundles as the source, and `res` receives the record. The typed forms pass the kind of object that is
/// asked for; `TypeOf<Object>()` is the untyped form.
class IAssetLoader
{
public:
    virtual ~IAssetLoader() = default;

    virtual void Initialize() = 0;
    virtual void LoadInstanceAsync(const std::string& prefab, InstanceLoaded<> loaded, bool autoBundle,
                                   LoadProgress progress, const Engine::Type& type) = 0;
    virtual Engine::Ref<Engine::Object> LoadInstanceSync(const std::string& prefab, ResourcePtr& res,
                                                         bool autoBundle, const Engine::Type& type) = 0;
    virtual void LoadAssetAsync(const std::string& prefab, AssetLoaded<> loaded, bool autoBundle,
                                LoadProgress progress, const Engine::Type& type) = 0;
    virtual Engine::Ref<Engine::Object> LoadAssetSync(const std::string& prefab, ResourcePtr& res,
                                                      bool autoBundle, const Engine::Type& type) = 0;
    virtual void LoadAssetAllAsync(const std::string& prefab, AssetAllLoaded loaded, bool autoBundle,
                                   LoadProgress progress) = 0;
    virtual ObjectList LoadAssetAllSync(const std::string& prefab, ResourcePtr& res, bool autoBundle) = 0;
    virtual void UnloadAsset(const std::string& prefab) = 0;
    virtual void ReleaseAsset(const std::string& prefab, bool immediate) = 0;
    virtual Engine::Ref<Engine::Object> LoadLocalInstance(const std::string& prefab,
                                                          const Engine::Type& type) = 0;
    virtual Engine::Ref<Engine::Object> LoadLocalAsset(const std::string& prefab,
                                                       const Engine::Type& type) = 0;
    virtual ObjectList LoadLocalAssetAll(const std::string& prefab) = 0;
    virtual void ReleaseLocalAsset(const std::string& prefab) = 0;

    template <class T>
    void LoadInstanceAsync(const std::string& prefab, InstanceLoaded<T> loaded, bool autoBundle,
                           LoadProgress progress)
    {
        const auto typed = [loaded](const std::string& name, std::int64_t guid,
                                    Engine::Ref<Engine::Object> go,
                                    ResourcePtr res) { loaded(name, guid, go.As<T>(), std::move(res)); };
        LoadInstanceAsync(prefab, loaded ? InstanceLoaded<>(typed) : nullptr, autoBundle, progress,
                          Engine::TypeOf<T>());
    }

    template <class T>
    Engine::Ref<T> LoadInstanceSync(const std::string& prefab, ResourcePtr& res, bool autoBundle)
    {
        return LoadInstanceSync(prefab, res, autoBundle, Engine::TypeOf<T>()).template As<T>();
    }

    template <class T>
    void LoadAssetAsync(const std::string& prefab, AssetLoaded<T> loaded, bool autoBundle,
                        LoadProgress progress)
    {
        const auto typed = [loaded](Engine::Ref<Engine::Object> obj, ResourcePtr res) {
            loaded(obj.As<T>(), std::move(res));
        };
        LoadAssetAsync(prefab, loaded ? AssetLoaded<>(typed) : nullptr, autoBundle, progress,
                       Engine::TypeOf<T>());
    }

    template <class T>
    Engine::Ref<T> LoadAssetSync(const std::string& prefab, ResourcePtr& res, bool autoBundle)
    {
        return LoadAssetSync(prefab, res, autoBundle, Engine::TypeOf<T>()).template As<T>();
    }

    template <class T>
    Engine::Ref<T> LoadLocalInstance(const std::string& prefab)
    {
        return LoadLocalInstance(prefab, Engine::TypeOf<T>()).template As<T>();
    }

    template <class T>
    Engine::Ref<T> LoadLocalAsset(const std::string& prefab)
    {
        return LoadLocalAsset(prefab, Engine::TypeOf<T>()).template As<T>();
    }
};

} // namespace Orvane
