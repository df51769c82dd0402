#pragma once

#include "engine/base/Console.h"
#include "engine/content/Addresses.h"

namespace Orvane::Engine
{
struct BundleRefusal;
} // namespace Orvane::Engine

namespace Orvane
{

class IAddressLoader
{
public:
    virtual ~IAddressLoader() = default;
};

/// Gives the instance that it is on back to the addressable asset system when that is destroyed.
class AddressAutoRelease final : public Engine::Component
{
public:
    /// Adds the component so that it also works on an object that is never active.
    static void AddTo(Engine::SceneObject& instance);

private:
    void OnDestroy() override;

    ORVANE_TYPE(AddressAutoRelease, Engine::Component)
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
    using Loaded = Engine::Action<R, Engine::Handle<R>>;
    template <class R>
    using Completed = Engine::Action<Engine::Handle<R>>;
    using Locations = std::vector<Engine::Location>;

    static constexpr std::string_view REMOTE_PREFIX = "http";
    static constexpr std::string_view REMOTE_EXTENSION = ".bundle";

    /// Chooses the bundle cache and has remote bundles redirected. In local mode it also calls `InitHandle`.
    static void Initialize();
    static Engine::Handle<Engine::Locator> InitHandle();

    /// Whether the operation of the last `InitHandle` is done, even if it has failed.
    static bool Initialized();
    static void Exit();
    static void ChangeCachePath();

    /// While set, a shipped copy is not used in place of a remote bundle.
    static void SetUpgrade(bool upgrade);

    /// Remote bundles come from this url, which ends with "/". Empty leaves them where the catalog says.
    static void SetLoadUrl(std::string url);

    /// The catalog label of the bundles that play goes on without: a refusal of one of them is named once
    /// at Warning, and its loads fail until the next retry of a refused bundle.
    static constexpr std::string_view OPTIONAL_LABEL = "Optional";

    /// Whether `error`, that of a failed load, is the refusal of a bundle that play goes on without, which is
    /// named already: whoever gets the failure need not name it again.
    static bool IsNamedRefusal(const std::string& error);

    /// Where a refused bundle that the app needs is offered again: the handler is given a retry, which asks
    /// the server again while every load of the bundle waits. Each refusal logs its url and status at
    /// Error; without a handler its loads fail.
    using RefusalDialog = Engine::Action<Engine::Action<>>;
    static void SetRefusalDialog(RefusalDialog dialog);

    template <class T>
    static Engine::Ref<T> LoadAssetSync(const Engine::AssetKey& key, Engine::AssetHandle<T>& handle)
    {
        return Await("sync load asset", !key.text.empty(), handle,
                     [&] { return Engine::Addresses::LoadAsset<T>(key); });
    }

    template <class T>
    static void LoadAssetAsync(const Engine::AssetKey& key, Loaded<Engine::Ref<T>> loaded)
    {
        if (Accepts("async load asset", !key.text.empty() && loaded))
            Deliver(Engine::Addresses::LoadAsset<T>(key), loaded);
    }

    template <class T>
    static void LoadAssetAsync(const Engine::AssetKey& key, Completed<Engine::Ref<T>> loaded)
    {
        if (Accepts("async load asset", !key.text.empty() && loaded))
            Deliver(Engine::Addresses::LoadAsset<T>(key), loaded);
    }

    template <class T>
    static Engine::Ref<T> LoadAssetLocationSync(const Engine::Location& location,
                                                Engine::AssetHandle<T>& handle)
    {
        return Await("sync load asset location", location != nullptr, handle,
                     [&] { return Engine::Addresses::LoadAsset<T>(location); });
    }

    template <class T>
    static void LoadAssetLocationAsync(const Engine::Location& location, Loaded<Engine::Ref<T>> loaded)
    {
        if (Accepts("async load asset location", location && loaded))
            Deliver(Engine::Addresses::LoadAsset<T>(location), loaded);
    }

    template <class T>
    static void LoadAssetLocationAsync(const Engine::Location& location, Completed<Engine::Ref<T>> loaded)
    {
        if (Accepts("async load asset location", location && loaded))
            Deliver(Engine::Addresses::LoadAsset<T>(location), loaded);
    }

    /// These load no asset: they give the locations of a key, all of them or those that yield a `T`.
    template <class T = void>
    static Locations LoadAssetsSync(const Engine::AssetKey& key, Engine::LocationsHandle& handle)
    {
        return Await("sync load assets", !key.text.empty(), handle, [&] { return LocationsOf<T>(key); });
    }

    template <class T = void>
    static void LoadAssetsAsync(const Engine::AssetKey& key, Loaded<Locations> loaded)
    {
        if (Accepts("async load assets", !key.text.empty() && loaded))
            Deliver(LocationsOf<T>(key), loaded);
    }

    template <class T = void>
    static void LoadAssetsAsync(const Engine::AssetKey& key, Completed<Locations> loaded)
    {
        if (Accepts("async load assets", !key.text.empty() && loaded))
            Deliver(LocationsOf<T>(key), loaded);
    }

    /// An instance carries `AddressAutoRelease`, so destroying it is enough to give it back.
    static Engine::Ref<Engine::SceneObject> InstantiateSync(const Engine::AssetKey& key,
                                                            Engine::InstanceHandle& handle,
                                                            Engine::Ref<Engine::Transform> parent = {},
                                                            bool worldSpace = false);
    static Engine::Ref<Engine::SceneObject> InstantiateSync(const Engine::AssetKey& key,
                                                            Engine::Ref<Engine::Transform> parent = {});
    static void InstantiateAsync(const Engine::AssetKey& key,
                                 const Engine::Action<Engine::Ref<Engine::SceneObject>>& loaded,
                                 Engine::Ref<Engine::Transform> parent = {}, bool worldSpace = false);
    static void InstantiateAsync(const Engine::AssetKey& key,
                                 const Engine::Action<Engine::InstanceHandle>& loaded,
                                 Engine::Ref<Engine::Transform> parent = {}, bool worldSpace = false);

    /// Starts an instantiation whose handle the caller watches and releases once; an invalid key logs an
    /// error and gives the empty handle.
    static Engine::InstanceHandle StartInstantiate(const Engine::AssetKey& key,
                                                   Engine::Ref<Engine::Transform> parent = {},
                                                   bool worldSpace = false);

    static void Release(Engine::Ref<Engine::Object> asset) { Engine::Addresses::Release(asset); }
    static void Release(const Engine::AnyHandle& handle) { handle.Release(); }
    static void ReleaseInstance(Engine::Ref<Engine::SceneObject> instance);
    static void ReleaseInstance(const Engine::InstanceHandle& handle);

    /// The scene replaces the current one. Its unloading releases the handle.
    static Engine::SceneHandle LoadSceneSync(const Engine::AssetKey& key);
    static Engine::SceneHandle LoadSceneAsync(const Engine::AssetKey& key);
    static void UnloadSceneSync(const Engine::SceneInstance& instance);
    static void UnloadSceneSync(const Engine::SceneHandle& handle);
    static void UnloadSceneAsync(const Engine::SceneInstance& instance);
    static void UnloadSceneAsync(const Engine::SceneHandle& handle);

private:
    static std::string CustomizeFunc(const Engine::ResourceLocation& location);
    static void Refused(const Engine::BundleRefusal& refusal);

    /// Returns `valid`, and logs when it is false.
    static bool Accepts(std::string_view kind, bool valid);

    template <class R, class Start>
    static R Await(std::string_view kind, bool valid, Engine::Handle<R>& handle, const Start& start)
    {
        const Engine::BlockingScope blocking;
        handle = Accepts(kind, valid) ? start() : Engine::Handle<R>();
        return handle.WaitForCompletion();
    }

    /// True while `Exit` ends what still waits, such as the loads of a bundle whose refusal no one answered.
    static bool Exiting();

    /// A load that the exit ends reaches no caller: the run that asked for it is over, and its failure is no
    /// one's to report. Its handle is given back here.
    template <class R>
    static bool EndedByExit(const Engine::Handle<R>& done)
    {
        if (done.Succeeded() || !Exiting())
            return false;
        done.Release();
        return true;
    }

    template <class R>
    static void Deliver(const Engine::Handle<R>& handle, const Loaded<R>& loaded)
    {
        const auto deliver = [loaded](Engine::Handle<R> done) {
            if (!EndedByExit(done))
                loaded(done.Result(), done);
        };
        if (handle.IsDone())
            RunGuarded(deliver, handle);
        else
            handle.OnCompleted(deliver);
    }

    template <class R>
    static void Deliver(const Engine::Handle<R>& handle, const Completed<R>& loaded)
    {
        handle.OnCompleted(Completed<R>([loaded](Engine::Handle<R> done) {
            if (!EndedByExit(done))
                loaded(done);
        }));
    }

    template <class T>
    static Engine::LocationsHandle LocationsOf(const Engine::AssetKey& key)
    {
        if constexpr (std::is_void_v<T>)
            return Engine::Addresses::LoadLocations(key);
        else
            return Engine::Addresses::LoadLocations(key, &Engine::TypeOf<T>());
    }
};

} // namespace Orvane
