#pragma once

#include "engine/base/Console.h"
#include "engine/content/Addresses.h"
#include "kernel/Kernel.h"

namespace Orvane
{

class IAddressLoader
{
public:
    virtual ~IAddressLoader() = default;
};

/// Gives the instance that it is on back to the addressable asset system when that is destroyed.
class AddressAutoRelease final : public Component
{
public:
    /// Adds the component so that it also works on an object that is never active.
    static void AddTo(SceneObject& instance);

private:
    void OnDestroy() override;

    ORVANE_TYPE(AddressAutoRelease, Component)
};

/// Loads assets, instances and scenes by address, on the main thread.
///
/// Every valid load hands its caller one handle, to be released once, also when the load has failed and the
/// result is empty. An invalid call (an empty key, location or callback) logs an error, calls nothing back
/// and gives the empty handle. A callback that takes the result runs inside the call when the load is already
/// complete; one that takes only the handle never does.
class AddressManager
{
public:
    template <class R>
    using Loaded = Action<R, Handle<R>>;
    template <class R>
    using Completed = Action<Handle<R>>;
    using Locations = std::vector<Engine::Location>;

    static constexpr std::string_view REMOTE_PREFIX = "http";
    static constexpr std::string_view REMOTE_EXTENSION = ".bundle";

    /// Chooses the bundle cache and has remote bundles redirected. In local mode it also calls `InitHandle`.
    static void Initialize();
    static Handle<Locator> InitHandle();

    /// Whether the operation of the last `InitHandle` is done, even if it has failed.
    static bool Initialized();
    static void Exit();
    static void ChangeCachePath();

    /// While set, a shipped copy is not used in place of a remote bundle.
    static void SetUpgrade(bool upgrade);

    /// Remote bundles come from this url, which ends with "/". Empty leaves them where the catalog says.
    static void SetLoadUrl(std::string url);

    template <class T>
    static Ref<T> LoadAssetSync(const AssetKey& key, AssetHandle<T>& handle)
    {
        return Await("sync load asset", !key.text.empty(), handle,
                     [&] { return Addresses::LoadAsset<T>(key); });
    }

    template <class T>
    static void LoadAssetAsync(const AssetKey& key, Loaded<Ref<T>> loaded)
    {
        if (Accepts("async load asset", !key.text.empty() && loaded))
            Deliver(Addresses::LoadAsset<T>(key), loaded);
    }

    template <class T>
    static void LoadAssetAsync(const AssetKey& key, Completed<Ref<T>> loaded)
    {
        if (Accepts("async load asset", !key.text.empty() && loaded))
            Addresses::LoadAsset<T>(key).OnCompleted(loaded);
    }

    template <class T>
    static Ref<T> LoadAssetLocationSync(const Engine::Location& location, AssetHandle<T>& handle)
    {
        return Await("sync load asset location", location != nullptr, handle,
                     [&] { return Addresses::LoadAsset<T>(location); });
    }

    template <class T>
    static void LoadAssetLocationAsync(const Engine::Location& location, Loaded<Ref<T>> loaded)
    {
        if (Accepts("async load asset location", location && loaded))
            Deliver(Addresses::LoadAsset<T>(location), loaded);
    }

    template <class T>
    static void LoadAssetLocationAsync(const Engine::Location& location, Completed<Ref<T>> loaded)
    {
        if (Accepts("async load asset location", location && loaded))
            Addresses::LoadAsset<T>(location).OnCompleted(loaded);
    }

    /// These load no asset: they give the locations of a key, all of them or those that yield a `T`.
    template <class T = void>
    static Locations LoadAssetsSync(const AssetKey& key, LocationsHandle& handle)
    {
        return Await("sync load assets", !key.text.empty(), handle, [&] { return LocationsOf<T>(key); });
    }

    template <class T = void>
    static void LoadAssetsAsync(const AssetKey& key, Loaded<Locations> loaded)
    {
        if (Accepts("async load assets", !key.text.empty() && loaded))
            Deliver(LocationsOf<T>(key), loaded);
    }

    template <class T = void>
    static void LoadAssetsAsync(const AssetKey& key, Completed<Locations> loaded)
    {
        if (Accepts("async load assets", !key.text.empty() && loaded))
            LocationsOf<T>(key).OnCompleted(loaded);
    }

    /// An instance carries `AddressAutoRelease`, so destroying it is enough to give it back.
    static Ref<SceneObject> InstantiateSync(const AssetKey& key, InstanceHandle& handle,
                                            Ref<Transform> parent = {}, bool worldSpace = false);
    static Ref<SceneObject> InstantiateSync(const AssetKey& key, Ref<Transform> parent = {});
    static void InstantiateAsync(const AssetKey& key, Action<Ref<SceneObject>> loaded,
                                 Ref<Transform> parent = {}, bool worldSpace = false);
    static void InstantiateAsync(const AssetKey& key, Action<InstanceHandle> loaded,
                                 Ref<Transform> parent = {}, bool worldSpace = false);

    /// Starts an instantiation whose handle the caller watches and releases once; an invalid key logs an
    /// error and gives the empty handle.
    static InstanceHandle StartInstantiate(const AssetKey& key, Ref<Transform> parent = {},
                                           bool worldSpace = false);

    static void Release(Ref<Object> asset) { Addresses::Release(asset); }
    static void Release(const AnyHandle& handle) { handle.Release(); }
    static void ReleaseInstance(Ref<SceneObject> instance);
    static void ReleaseInstance(const InstanceHandle& handle);

    /// The scene replaces the current one. Its unloading releases the handle.
    static SceneHandle LoadSceneSync(const AssetKey& key);
    static SceneHandle LoadSceneAsync(const AssetKey& key);
    static void UnloadSceneSync(const SceneInstance& instance);
    static void UnloadSceneSync(const SceneHandle& handle);
    static void UnloadSceneAsync(const SceneInstance& instance);
    static void UnloadSceneAsync(const SceneHandle& handle);

private:
    static std::string CustomizeFunc(const ResourceLocation& location);

    /// Returns `valid`, and logs when it is false.
    static bool Accepts(std::string_view kind, bool valid);

    template <class R, class Start>
    static R Await(std::string_view kind, bool valid, Handle<R>& handle, const Start& start)
    {
        const BlockingScope blocking;
        handle = Accepts(kind, valid) ? start() : Handle<R>();
        return handle.WaitForCompletion();
    }

    template <class R>
    static void Deliver(const Handle<R>& handle, const Loaded<R>& loaded)
    {
        const auto deliver = [loaded](Handle<R> done) { loaded(done.Result(), done); };
        if (handle.IsDone())
            RunGuarded(deliver, handle);
        else
            handle.OnCompleted(deliver);
    }

    template <class T>
    static LocationsHandle LocationsOf(const AssetKey& key)
    {
        if constexpr (std::is_void_v<T>)
            return Addresses::LoadLocations(key);
        else
            return Addresses::LoadLocations(key, &TypeOf<T>());
    }
};

} // namespace Orvane
