/*
 * Passes asset requests to the one registered loader and answers with an empty result when there
 * is none or it has been destroyed. Names are cut down first, to the bare file name for managed
 * assets and to the path without extension for local ones. A list of names is split into single
 * requests that share a Batch until the last has reported. Releases by name go through the loader,
 * while releases by object go straight to ResourceManager or Destroy.
 */
#include "kernel/assets/AssetCacheManager.h"

#include "engine/base/Immortal.h"
#include "engine/scene/SceneObject.h"
#include "kernel/assets/ResourceManager.h"
#include "kernel/assets/Resources.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/time/TimerManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

struct LoaderSlot
{
    IAssetLoader* loader = nullptr;
    LifeToken life; ///< A loader that is an object is no longer served once it is destroyed.
};

/// What the items of one batch share until the last has reported.
struct Batch
{
    ObjectList objects;
    std::size_t waiting = 0;
    // The record of the last name in the list, not of the last item to finish.
    ResourcePtr lastRecord;
    AssetAllLoaded loaded;
};

} // namespace

IAssetLoader* AssetCacheManager::AssetLoader()
{
    const LoaderSlot& slot = Immortal<LoaderSlot>();
    // An ID of 0 skips the liveness test and serves the pointer as it stands; with any other ID
    // the object has to be alive.
    return slot.life.ID() == 0 || slot.life.IsAlive() ? slot.loader : nullptr;
}

void AssetCacheManager::SetAssetLoader(IAssetLoader* loader)
{
    LoaderSlot& slot = Immortal<LoaderSlot>();
    slot.loader = loader;
    slot.life = LifeOf(loader);
}

std::string AssetCacheManager::ReduceName(std::string_view resourceName)
{
    // Both "ui/panel.prefab" and "hud/panel.prefab" reduce to "panel.prefab", so the folder cannot
    // tell two managed assets apart.
    return FileUtils::GetFilename(resourceName, '/');
}

std::string AssetCacheManager::LocalName(std::string_view resourceName)
{
    // Unlike ReduceName this keeps the folders: "ui/panel.prefab" gives "ui/panel".
    return FileUtils::GetFilePathWithoutExtension(resourceName);
}

void AssetCacheManager::Detach(Resource& resource)
{
    // The manual loads in the header call this after the caller's callback has run, or just before
    // a synchronous load returns the asset.
    resource.Detach();
}

void AssetCacheManager::GetResources(std::span<const std::string> resourceNames, AssetAllLoaded loaded,
                                     const LoadProgress& progress)
{
    LoadResources(resourceNames, std::move(loaded), progress, true);
}

void AssetCacheManager::GetNoBundleResources(std::span<const std::string> resourceNames,
                                             AssetAllLoaded loaded, const LoadProgress& progress)
{
    LoadResources(resourceNames, std::move(loaded), progress, false);
}

void AssetCacheManager::LoadResources(std::span<const std::string> resourceNames, AssetAllLoaded loaded,
                                      const LoadProgress& progress, bool autoBundle)
{
    // An empty list has no item that could bring the count to zero, so it is answered here.
    if (resourceNames.empty())
    {
        if (loaded)
            loaded({}, nullptr);
        return;
    }
    const int count = static_cast<int>(resourceNames.size());
    auto batch = std::make_shared<Batch>();
    batch->objects.resize(resourceNames.size());
    // Set in full before the first request: if an item reports at once, a count built up in the
    // loop would reach zero too early and finish the batch after one item.
    batch->waiting = resourceNames.size();
    batch->loaded = std::move(loaded);

    for (int index = 0; index < count; ++index)
    {
        const auto itemLoaded = [batch, index, count](Ref<Object> obj, const ResourcePtr& res) {
            // Stored by index, so neither the order of arrival nor a repeated name matters; an
            // item that fails leaves null in its slot.
            batch->objects[index] = obj;
            if (index == count - 1)
                batch->lastRecord = res;
            if (--batch->waiting == 0 && batch->loaded)
                batch->loaded(batch->objects, batch->lastRecord);
        };
        LoadProgress itemProgress;
        if (progress)
            itemProgress = [progress, index, count](int percent) {
                // Each item has an equal share of the total: with 4 names, index 2 at 50 percent
                // reports (200 + 50) / 4 = 62.
                progress((100 * index + percent) / count);
            };
        const std::string& name = resourceNames[index];
        if (autoBundle)
            GetResource(name, AssetLoaded<>(itemLoaded), itemProgress);
        else
            GetNoBundleResource(name, AssetLoaded<>(itemLoaded), itemProgress);
    }
}

void AssetCacheManager::GetResourceAll(std::string_view resourceName, AssetAllLoaded loaded,
                                       LoadProgress progress)
{
    if (IAssetLoader* loader = AssetLoader())
        loader->LoadAssetAllAsync(ReduceName(resourceName), std::move(loaded), true, std::move(progress));
    else if (loaded)
        loaded({}, nullptr);
}

void AssetCacheManager::GetNoBundleResourceAll(std::string_view resourceName, AssetAllLoaded loaded,
                                               LoadProgress progress)
{
    if (IAssetLoader* loader = AssetLoader())
        loader->LoadAssetAllAsync(ReduceName(resourceName), std::move(loaded), false, std::move(progress));
    else if (loaded)
        loaded({}, nullptr);
}

ObjectList AssetCacheManager::GetResourceAllSync(std::string_view resourceName, ResourcePtr& res)
{
    // Cleared first, so that without a loader the caller is not left holding an old record.
    res = nullptr;
    IAssetLoader* loader = AssetLoader();
    return loader ? loader->LoadAssetAllSync(ReduceName(resourceName), res, true) : ObjectList();
}

ObjectList AssetCacheManager::GetNoBundleResourceAllSync(std::string_view resourceName, ResourcePtr& res)
{
    res = nullptr;
    IAssetLoader* loader = AssetLoader();
    return loader ? loader->LoadAssetAllSync(ReduceName(resourceName), res, false) : ObjectList();
}

ObjectList AssetCacheManager::GetLocalResourceAll(std::string_view resourceName)
{
    IAssetLoader* loader = AssetLoader();
    return loader ? loader->LoadLocalAssetAll(LocalName(resourceName)) : ObjectList();
}

void AssetCacheManager::ReleaseLocalResource(std::string_view prefab)
{
    if (IAssetLoader* loader = AssetLoader())
        loader->ReleaseLocalAsset(LocalName(prefab));
}

void AssetCacheManager::ReleaseLocalResource(Ref<Object> obj)
{
    // Works without a loader, unlike the overload that takes a name.
    ResourceManager::ReleaseAsset(obj);
}

void AssetCacheManager::UnloadResource(std::string_view prefab)
{
    if (IAssetLoader* loader = AssetLoader())
        loader->UnloadAsset(ReduceName(prefab));
}

void AssetCacheManager::ReleaseResource(std::string_view prefab, bool immediate)
{
    if (IAssetLoader* loader = AssetLoader())
        loader->ReleaseAsset(ReduceName(prefab), immediate);
}

void AssetCacheManager::ReleaseManualResource(Ref<Object> obj)
{
    if (obj)
        ResourceManager::ReleaseAsset(obj);
}

void AssetCacheManager::ReleaseInstance(Ref<Object> obj)
{
    if (const Ref<SceneObject> go = obj.As<SceneObject>())
        Destroy(go);
    else if (const Ref<Component> component = obj.As<Component>())
        Destroy(Ref<SceneObject>(component->Owner()));
    else
        ResourceManager::ReleaseAsset(obj);
}

void AssetCacheManager::DelayReleaseInstance(std::uint32_t delay, Ref<Object> obj)
{
    // The reference is captured by value because the timer fires after this call has returned.
    TimerManager::AddTimer(delay, Action<>([obj] { ReleaseInstance(obj); }), 0, 0, false);
}

void AssetCacheManager::LoadPrefabAsync(std::string_view name, const Action<Ref<SceneObject>>& loaded)
{
    const std::string extended = std::string(name) + ".prefab";
    const auto deliver = [extended, loaded](const std::string&, std::int64_t, Ref<Object> go,
                                            const ResourcePtr&) {
        const Ref<SceneObject> instance = go.As<SceneObject>();
        if (!instance)
        {
            LogManager::Error("Loading prefab ( " + extended + " ) fail!");
            return;
        }
        // Done before the callback, so the receiver can set the instance up unseen; activating it
        // is then the receiver's task.
        instance->SetActive(false);
        if (loaded)
            loaded(instance);
    };
    GetInstance(extended, InstanceLoaded<>(deliver));
}

Ref<SceneObject> AssetCacheManager::LoadPrefabSync(std::string_view name)
{
    // The record can be dropped here because the load has tied it to the instance. Unlike
    // LoadPrefabAsync, this leaves the active state alone and returns null on failure without a
    // message of its own.
    ResourcePtr res;
    return GetInstanceSync<SceneObject>(std::string(name) + ".prefab", res);
}

} // namespace Orvane
