/*
 * Keeps one counted record for each asset name and decides when unreferenced records are released.
 * The load methods all go through `LoadImpl`, which finds or makes the record, takes a reference
 * and starts it. `OnUpdate` then drives everything else: callbacks of finished loads, queued
 * unloads, and at intervals a release pass over resources and bundles. `AutoUnloadByGameObject`
 * ties references to the life of a scene object and gives them back when it is destroyed, directly
 * or through the factory's queue. `ResourceWatcher` stands apart and saves lists of paths to text
 * files.
 */
#include "kernel/assets/ResourceFactory.h"

#include "engine/base/Device.h"
#include "engine/base/Immortal.h"
#include "engine/base/Text.h"
#include "engine/scene/FrameTime.h"
#include "kernel/assets/BundleFactory.h"
#include "kernel/core/config/SystemSwitch.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/pools/ListPool.h"

namespace Orvane
{

using namespace Engine;

namespace
{

/// Far enough in the past that every unreferenced record is due.
constexpr float mc_ImmediateDelay = -600000.0f;

struct FactorySlot
{
    Ref<ResourceFactory> instance;
};

} // namespace

// Null before a factory is created and after the current one is destroyed, so callers that may run
// at shutdown have to check it.
ResourceFactory* ResourceFactory::Instance()
{
    return Immortal<FactorySlot>().instance.Get();
}

void ResourceFactory::OnCreate()
{
    Immortal<FactorySlot>().instance = this;
}

void ResourceFactory::OnDestroy()
{
    FactorySlot& slot = Immortal<FactorySlot>();
    // A factory that has been replaced must not clear the slot of its successor.
    if (slot.instance == this)
        slot.instance = nullptr;
}

ResourcePtr ResourceFactory::MakeResource(const std::string& name, const Type& type, bool sync, bool single,
                                          bool autoBundle) const
{
    std::shared_ptr<Resource> record;
    // Bundle records need both release mode and `autoBundle`; if either is missing, the plain
    // resource records serve. Within bundle records, `BundleOrResourceMode` picks the kind that
    // combines both sources.
    if (SystemSwitch::ReleaseMode() && autoBundle)
    {
        if (SystemSwitch::BundleOrResourceMode())
            record = single ? std::shared_ptr<Resource>(
                                  std::make_shared<BundleOrResourceAssetSingle>(name, type, sync))
                            : std::make_shared<BundleOrResourceAssetAll>(name, type, sync);
        else
            record = single ? std::shared_ptr<Resource>(std::make_shared<BundleAssetSingle>(name, type, sync))
                            : std::make_shared<BundleAssetAll>(name, type, sync);
    }
    else
        record = single ? std::shared_ptr<Resource>(std::make_shared<ResourceSingle>(name, type, sync))
                        : std::make_shared<ResourceAll>(name, type, sync);
    record->Construct();
    return record;
}

ResourcePtr ResourceFactory::LoadImpl(const std::string& name, const Type& type, bool sync, bool single,
                                      bool autoBundle)
{
    if (name.empty())
    {
        LogManager::Error("ResourceFactory load resource name is null!");
        return nullptr;
    }
    // The name alone is the key. Type, `sync`, `single` and `autoBundle` matter only to the call
    // that makes the record, so a name first loaded as a single asset is served by that same
    // record when all its assets are asked for later.
    ResourcePtr& record = m_Resources[name];
    if (!record)
        record = MakeResource(name, type, sync, single, autoBundle);
    ResourcePtr resource = record;
    // Read before `Load` changes the count. A record coming from zero references will have to be
    // released one day, and `NotifyResources` scans only while this number is at least 1.
    if (resource->ReferenceCount() <= 0)
        ++m_UpdateCount;
    // The reference is taken before loading starts, so the record is not unreferenced while
    // `Initialize` runs.
    resource->Load();
    resource->Initialize();
    return resource;
}

ResourcePtr ResourceFactory::LoadSingleSync(const std::string& name, bool autoBundle)
{
    return LoadImpl(name, TypeOf<Object>(), true, true, autoBundle);
}

ResourcePtr ResourceFactory::LoadSingleSync(const std::string& name, const Type& type, bool autoBundle)
{
    return LoadImpl(name, type, true, true, autoBundle);
}

ResourcePtr ResourceFactory::LoadSingleAsync(const std::string& name, AssetLoaded<> loaded, bool autoBundle)
{
    return LoadSingleAsync(name, TypeOf<Object>(), std::move(loaded), autoBundle);
}

ResourcePtr ResourceFactory::LoadSingleAsync(const std::string& name, const Type& type, AssetLoaded<> loaded,
                                             bool autoBundle)
{
    ResourcePtr resource = LoadImpl(name, type, false, true, autoBundle);
    if (resource)
    {
        // Callbacks for one name share a group and run from `OnUpdate`, not from inside this call,
        // even when the asset is loaded already.
        AsyncElement& group = m_AsyncSingle[name];
        group.m_Resource = resource;
        group.m_LoadedList.push_back(std::move(loaded));
    }
    return resource;
}

ResourcePtr ResourceFactory::LoadAllSync(const std::string& name, bool autoBundle)
{
    return LoadImpl(name, TypeOf<Object>(), true, false, autoBundle);
}

ResourcePtr ResourceFactory::LoadAllSync(const std::string& name, const Type& type, bool autoBundle)
{
    return LoadImpl(name, type, true, false, autoBundle);
}

ResourcePtr ResourceFactory::LoadAllAsync(const std::string& name, AssetAllLoaded loaded, bool autoBundle)
{
    return LoadAllAsync(name, TypeOf<Object>(), std::move(loaded), autoBundle);
}

ResourcePtr ResourceFactory::LoadAllAsync(const std::string& name, const Type& type, AssetAllLoaded loaded,
                                          bool autoBundle)
{
    ResourcePtr resource = LoadImpl(name, type, false, false, autoBundle);
    if (resource)
    {
        // These groups are separate from those of single loads, so one record can have callbacks
        // waiting in both maps.
        AsyncElementAll& group = m_AsyncAll[name];
        group.m_Resource = resource;
        group.m_LoadedList.push_back(std::move(loaded));
    }
    return resource;
}

void ResourceFactory::Unload(const ResourcePtr& resource)
{
    if (resource)
        resource->Unload();
}

void ResourceFactory::Unload(const std::string& name)
{
    if (const ResourcePtr* resource = m_Resources.TryGet(name))
        (*resource)->Unload();
}

void ResourceFactory::ImmediateRelease(const std::string& name)
{
    // Releases whatever the count is. The record itself stays in the map for later loads, while
    // callbacks still waiting for it are dropped without being run.
    if (const ResourcePtr* resource = m_Resources.TryGet(name))
        (*resource)->Release();
    m_AsyncSingle.erase(name);
    m_AsyncAll.erase(name);
}

void ResourceFactory::AddUnloadResources(const std::unordered_map<ResourcePtr, int>& resources)
{
    // The queue lets a holder's destructor hand over its references without touching the records
    // there and then; `UnloadImpl` takes them off the counts on the next update.
    const std::lock_guard guard(m_UnloadLocker);
    for (const auto& [resource, count] : resources)
    {
        if (count > 0)
            m_UnloadResources[resource] += count;
    }
}

void ResourceFactory::Initialize()
{
    // Zero lets the first update run a release pass without waiting for the interval.
    m_NextTime = 0.0f;
    LogManager::FormatInfo("ResourceFactory Initialize: interval={0} releaseDelay={1}", m_Interval,
                           m_ReleaseDelay);
    if (SystemSwitch::ReleaseMode())
        BundleFactory::Instance().Initialize();
}

void ResourceFactory::OnUpdate()
{
    // The order matters: callbacks run first, then the queued unloads, and the release pass comes
    // last, so it sees the counts as they stand after both.
    if (SystemSwitch::ReleaseMode())
        BundleFactory::Instance().AsyncTick();
    AsyncTick(m_AsyncSingle, m_ReleaseSingle,
              [](Resource& resource, const std::vector<AssetLoaded<>>& list) { resource.ForEach(list); });
    AsyncTick(m_AsyncAll, m_ReleaseAll,
              [](Resource& resource, const std::vector<AssetAllLoaded>& list) { resource.ForEachAll(list); });
    UnloadImpl();
    UpdateImpl();
}

template <class T, class Run>
void ResourceFactory::AsyncTick(OrderedMap<std::string, AsyncGroup<T>>& groups,
                                std::vector<std::string>& finished, const Run& run)
{
    if (groups.empty())
        return;
    // A copy of the names, since callbacks may load or release assets and so change `groups`
    // during the loop.
    ScratchList<std::string> names;
    for (const auto& [name, group] : groups)
        names->push_back(name);

    for (const std::string& name : *names)
    {
        AsyncGroup<T>* group = groups.TryGet(name);
        if (!group)
            continue;
        if (group->m_Resource && !group->m_LoadedList.empty())
        {
            if (!group->m_Resource->IsLoaded())
                continue;
            // Both locals outlive the group, which a callback can erase through
            // `ImmediateRelease`. Emptying the list first also keeps callbacks added meanwhile
            // apart from those being run.
            const ResourcePtr resource = group->m_Resource;
            const std::vector<T> callbacks = std::exchange(group->m_LoadedList, {});
            run(*resource, callbacks);
        }
        finished.push_back(name);
    }

    // A callback may have added to a group that had finished; that group waits for the next tick.
    for (const std::string& name : finished)
    {
        const AsyncGroup<T>* group = groups.TryGet(name);
        if (group && group->m_LoadedList.empty())
            groups.erase(name);
    }
    finished.clear();
}

void ResourceFactory::UnloadImpl()
{
    if (m_UnloadResources.empty())
        return;
    std::unordered_map<ResourcePtr, int> queued;
    {
        // The lock covers only the swap. `Unload` then runs without it, and whatever is queued in
        // the meantime waits for the next update.
        const std::lock_guard guard(m_UnloadLocker);
        queued.swap(m_UnloadResources);
    }
    for (const auto& [resource, count] : queued)
    {
        if (count > 0)
            resource->Unload(count);
    }
}

void ResourceFactory::UpdateImpl()
{
    const float time = FrameTime::UnscaledNow();
    if (time < m_NextTime)
        return;
    // Counted from now and not from the time that was due, so a long frame is followed by one pass
    // and not by several to catch up.
    m_NextTime = time + m_Interval;
    NotifyResources(time);
    // Bundles come after resources, so a bundle whose last reference goes with a released resource
    // can be freed in the same pass.
    if (SystemSwitch::ReleaseMode())
        BundleFactory::Instance().Update();
}

void ResourceFactory::NotifyResources(float time)
{
    if (m_UpdateCount >= 1)
    {
        for (const auto& [name, resource] : m_Resources)
        {
            // A record stays loaded for the delay after its last unload, so taking it again within
            // that time needs no new load. With a delay of 30 and an unload at 100, it is due only
            // once the time is past 130.
            if (resource->NeedRelease() && time > resource->LastUnloadTime() + m_ReleaseDelay)
                m_ReleaseResources.push_back(resource);
        }
    }
    for (const ResourcePtr& resource : m_ReleaseResources)
    {
        resource->Release();
        --m_UpdateCount;
    }
    m_ReleaseResources.clear();
}

void ResourceFactory::ImmediateUpdate()
{
    // The negative delay makes the test in `NotifyResources` pass at once: for an unload at 50,
    // the time 50 is compared with -599950. Clearing `m_NextTime` opens the interval check as
    // well. Unloads still in the queue are not applied here, so their records stay.
    const float releaseDelay = std::exchange(m_ReleaseDelay, mc_ImmediateDelay);
    m_NextTime = 0.0f;
    UpdateImpl();
    m_ReleaseDelay = releaseDelay;
}

void ResourceFactory::Log() const
{
    LogManager::Debug("-----ResourceFactory Log-----");
    LogManager::FormatDebug("--resource count: all={0} current={1}", m_Resources.size(), m_UpdateCount);
    for (const auto& [name, resource] : m_Resources)
        LogManager::FormatDebug("----resource: {0} type={1} refCount={2}", name, resource->GetType().name,
                                resource->ReferenceCount());
    if (SystemSwitch::ReleaseMode())
        BundleFactory::Instance().Log();
}

// Hands a reference that the caller already holds to the scene object; none is added here. After
// an error the caller still has to give it back.
Ref<AutoUnloadByGameObject> AutoUnloadByGameObject::Register(Ref<SceneObject> go, const ResourcePtr& resource)
{
    if (!go || !resource)
    {
        LogManager::Error("AutoUnload register object or resource is null!");
        return nullptr;
    }
    const Ref<AutoUnloadByGameObject> holder = go->GetOrAddComponent<AutoUnloadByGameObject>();
    if (holder)
        holder->Add(resource);
    return holder;
}

Ref<AutoUnloadByGameObject> AutoUnloadByGameObject::Register(Ref<Object> go, const ResourcePtr& resource)
{
    if (!go || !resource)
    {
        LogManager::Error("AutoUnload register object or resource is null!");
        return nullptr;
    }
    // A component stands for the scene object that owns it. Other kinds of object have no owner to
    // watch, so they give null without an error, and the reference stays with the caller.
    if (const Ref<SceneObject> sceneObject = go.As<SceneObject>())
        return Register(sceneObject, resource);
    if (const Ref<Component> component = go.As<Component>())
        return Register(Ref<SceneObject>(component->Owner()), resource);
    return nullptr;
}

void AutoUnloadByGameObject::Add(const ResourcePtr& resource)
{
    // Registering the same record twice counts 2, and both references are given back together.
    ++m_Resources[resource];
    // The component's own hook never runs on an object that has never been active.
    if (!std::exchange(m_WatchesOwner, true))
        Owner().Destroying().Add({this, &AutoUnloadByGameObject::GiveBack});
}

void AutoUnloadByGameObject::GiveBack()
{
    // The map is emptied before the first `Unload`, so the destructor finds nothing left and
    // cannot give the references back a second time.
    for (const auto& [resource, count] : std::exchange(m_Resources, {}))
    {
        if (count > 0)
            resource->Unload(count);
    }
}

AutoUnloadByGameObject::~AutoUnloadByGameObject()
{
    // Reached with entries only when the owner's destroying event has not run `GiveBack`. The
    // references then go through the factory's queue, if there still is a factory.
    if (m_Resources.empty())
        return;
    if (ResourceFactory* factory = ResourceFactory::Instance())
        factory->AddUnloadResources(m_Resources);
}

void ResourceWatcher::SetID(int id)
{
    m_OldID = m_CurID;
    // The list belongs to the id that is ending, so it has to be saved under that id before it is
    // cleared and the new id takes over.
    Print(m_CurID);
    m_WatchList.clear();
    m_CurID = id;
}

void ResourceWatcher::Watch(std::string_view path)
{
    if (!m_Enable)
        return;
    // Paths are compared after trimming, so the same path with spaces around it is listed once.
    const std::string trimmed = std::string(Trim(path));
    if (std::ranges::count(m_WatchList, trimmed) == 0)
        m_WatchList.push_back(trimmed);
}

void ResourceWatcher::Print(int id) const
{
    if (!m_Enable)
        return;
    std::string text;
    for (const std::string& path : m_WatchList)
        text += path + "\n";
    // Each id has its own file with one path to a line: id 7 goes to `Watcher/7.txt` in the data
    // folder. An empty list is saved too.
    std::string filename = Device::DataFolder() + "/Watcher/" + std::to_string(id) + ".txt";
    std::ranges::replace(filename, '\\', '/');
    FileUtils::SaveText(filename, text);
}

} // namespace Orvane
