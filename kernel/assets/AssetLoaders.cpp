/*
 * Turns load requests into ResourceManager calls, checking names and building instances on the
 * way. The two loaders share one base and give it different message tables and switches. An
 * asynchronous instance load is an asset load whose callback runs DeliverInstance, which
 * instantiates the asset and ties its record to the new object; the synchronous one does the same
 * in line. For managed loads, an empty name is logged and answered with an empty result before
 * ResourceManager is reached.
 */
#include "kernel/assets/AssetLoaders.h"

#include "engine/scene/SceneObject.h"
#include "kernel/assets/AssetCacheManager.h"
#include "kernel/assets/ResourceManager.h"
#include "kernel/assets/Resources.h"
#include "kernel/core/log/LogManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

/// The pause between two progress reports, in game time.
constexpr Seconds mc_ShowDelay{0.1};

// Filled by position, so the order has to follow the fields of Messages: asynchronous instance and
// asset, their synchronous twins, then the pair for whole lists.
constexpr AssetLoaderBase::Messages mc_BundleMessages = {
    "Async load bundle instance name is null.", "Async load bundle asset name is null.",
    "Sync load bundle instance name is null.",  "Sync load bundle asset name is null.",
    "Async load bundle assetAll name is null.", "Sync load bundle assetAll name is null.",
};

constexpr AssetLoaderBase::Messages mc_ResourceMessages = {
    "Async load instance name is null.", "Async load asset name is null.",
    "Sync load instance name is null.",  "Sync load asset name is null.",
    "Async load assetAll name is null.", "Aync load assetAll name is null.",
};

bool IsUntyped(const Type& type)
{
    // Object is the default type of the AssetCacheManager templates, so it stands for a request
    // that names no particular type.
    return type == TypeOf<Object>();
}

} // namespace

AssetLoaderBase::AssetLoaderBase(const Messages& messages, bool showsProgress, bool logsInstances)
    : m_Messages(messages), m_ShowsProgress(showsProgress), m_LogsInstances(logsInstances)
{
}

// Shows progress, but DeliverInstance stays silent when an instance fails.
AssetBundlesLoader::AssetBundlesLoader() : AssetLoaderBase(mc_BundleMessages, true, false) {}

// The reverse: no progress reports, but failed instances are logged.
ResourcesLoader::ResourcesLoader() : AssetLoaderBase(mc_ResourceMessages, false, true) {}

void AssetLoaderBase::OnCreate()
{
    // From here on AssetCacheManager sends its requests to this loader, in place of the one
    // registered before.
    AssetCacheManager::SetAssetLoader(this);
    ResourceManager::LoadPathFile();
}

void AssetLoaderBase::LoadInstanceAsync(const std::string& prefab, InstanceLoaded<> loaded, bool autoBundle,
                                        LoadProgress progress, const Type& type)
{
    // LoadAssetAsync checks the name as well, but testing it first makes the log speak of an
    // instance and not of an asset.
    if (prefab.empty())
    {
        LogManager::Error(m_Messages.asyncInstance);
        if (loaded)
            loaded(prefab, -1, nullptr, nullptr);
        return;
    }
    // Tested in the callback, because the loader may be destroyed while the load runs. The caller
    // then still gets the record, with guid -1 and no instance.
    const Ref<AssetLoaderBase> self = this;
    // Only the address is kept, so the type has to outlive the load.
    const Type* kind = &type;
    const auto instantiate = [self, prefab, loaded, kind](Ref<Object> obj, const ResourcePtr& res) {
        if (self)
            self->DeliverInstance(prefab, loaded, *kind, obj, res);
        else if (loaded)
            loaded(prefab, -1, nullptr, res);
    };
    LoadAssetAsync(prefab, AssetLoaded<>(instantiate), autoBundle, std::move(progress), type);
}

// Both branches instantiate the asset and tie the record to the result; the second also logs each
// way this can fail. The callback runs in either case, with guid -1 when there is no instance.
void AssetLoaderBase::DeliverInstance(const std::string& prefab, const InstanceLoaded<>& loaded,
                                      const Type& type, Ref<Object> obj, const ResourcePtr& res) const
{
    Ref<Object> instance;
    std::int64_t guid = -1;
    if (!m_LogsInstances)
    {
        if (obj)
        {
            instance = ResourceManager::InstantiateObject(obj);
            guid = static_cast<std::int64_t>(instance.ID());
            if (res)
                res->AutoUnload(instance);
        }
    }
    else if (!obj)
        LogManager::Error("Async load instance object is null: " + prefab);
    else
    {
        instance = ResourceManager::InstantiateObject(obj);
        if (res)
            res->AutoUnload(instance);
        if (!instance)
        {
            if (IsUntyped(type))
                LogManager::Error("Instantiate fail, object is null: " + prefab);
            else
                LogManager::FormatError("Instantiate<{0}> fail, object is null: {1}", type.name, prefab);
        }
        else
        {
            guid = static_cast<std::int64_t>(instance.ID());
            // An untyped request is expected to give a scene object; another kind is logged but
            // still delivered with its guid.
            if (IsUntyped(type) && !instance.As<SceneObject>())
                LogManager::Error("Convert fail, gameObject is null: " + prefab);
        }
    }
    if (!instance)
        guid = -1;
    if (loaded)
        loaded(prefab, guid, instance, res);
}

Ref<Object> AssetLoaderBase::LoadInstanceSync(const std::string& prefab, ResourcePtr& res, bool autoBundle,
                                              const Type& type)
{
    if (prefab.empty())
    {
        LogManager::Error(m_Messages.syncInstance);
        res = nullptr;
        return nullptr;
    }
    const Ref<Object> asset = LoadAssetSync(prefab, res, autoBundle, type);
    // The record in res may be set even here, since LoadAssetSync fills it before it checks the
    // type.
    if (!asset)
        return nullptr;
    const Ref<Object> instance = ResourceManager::InstantiateObject(asset);
    if (res)
        res->AutoUnload(instance);
    return instance;
}

void AssetLoaderBase::LoadAssetAsync(const std::string& prefab, AssetLoaded<> loaded, bool autoBundle,
                                     LoadProgress progress, const Type& type)
{
    if (prefab.empty())
    {
        LogManager::Error(m_Messages.asyncAsset);
        if (loaded)
            loaded(nullptr, nullptr);
        return;
    }
    const ResourcePtr resource =
        ResourceManager::GetResourceAsync(prefab, type, std::move(loaded), autoBundle);
    // The callback has already been moved into the request, so the returned record serves just the
    // progress reports.
    if (m_ShowsProgress && progress && resource)
        StartRoutine(ShowProgress(resource, std::move(progress)));
}

// Both parameters are taken by value because the coroutine goes on after its caller has returned,
// and its frame has to own them. It tests, reports and then waits, so a record that is already
// loaded gives no report, and the end of a load is told by the loaded callback alone.
Routine AssetLoaderBase::ShowProgress(ResourcePtr resource, LoadProgress progress)
{
    while (!resource->IsLoaded())
    {
        progress(resource->Progress());
        co_await mc_ShowDelay;
    }
}

Ref<Object> AssetLoaderBase::LoadAssetSync(const std::string& prefab, ResourcePtr& res, bool autoBundle,
                                           const Type& type)
{
    if (prefab.empty())
    {
        LogManager::Error(m_Messages.syncAsset);
        res = nullptr;
        return nullptr;
    }
    res = ResourceManager::GetResourceSync(prefab, type, autoBundle);
    const Ref<Object> object = res ? res->Object() : nullptr;
    // The record can hold an object of another type than the one asked for. The caller then gets
    // null, while res still carries the record.
    return object && object->GetType().Is(type) ? object : nullptr;
}

// The progress argument is ignored for whole lists, whichever loader serves them.
void AssetLoaderBase::LoadAssetAllAsync(const std::string& prefab, AssetAllLoaded loaded, bool autoBundle,
                                        LoadProgress)
{
    if (prefab.empty())
    {
        LogManager::Error(m_Messages.asyncAssetAll);
        if (loaded)
            loaded({}, nullptr);
        return;
    }
    ResourceManager::GetResourceAllAsync(prefab, std::move(loaded), autoBundle);
}

ObjectList AssetLoaderBase::LoadAssetAllSync(const std::string& prefab, ResourcePtr& res, bool autoBundle)
{
    if (prefab.empty())
    {
        LogManager::Error(m_Messages.syncAssetAll);
        res = nullptr;
        return {};
    }
    res = ResourceManager::GetResourceAllSync(prefab, autoBundle);
    // A missing record gives the same empty list as an empty name.
    return res ? res->ObjectAll() : ObjectList();
}

void AssetLoaderBase::UnloadAsset(const std::string& prefab)
{
    ResourceManager::UnloadAsset(prefab);
}

void AssetLoaderBase::ReleaseAsset(const std::string& prefab, bool immediate)
{
    ResourceManager::ReleaseAsset(prefab, immediate);
}

// Local loads hand back no record, so there is no res to release; ReleaseLocalAsset takes the name
// instead.
Ref<Object> AssetLoaderBase::LoadLocalInstance(const std::string& prefab, const Type& type)
{
    return ResourceManager::LoadLocalInstance(prefab, type);
}

Ref<Object> AssetLoaderBase::LoadLocalAsset(const std::string& prefab, const Type& type)
{
    return ResourceManager::LoadLocalAsset(prefab, type);
}

ObjectList AssetLoaderBase::LoadLocalAssetAll(const std::string& prefab)
{
    return ResourceManager::LoadLocalAssetAll(prefab);
}

void AssetLoaderBase::ReleaseLocalAsset(const std::string& prefab)
{
    ResourceManager::ReleaseLocalAsset(prefab);
}

} // namespace Orvane
