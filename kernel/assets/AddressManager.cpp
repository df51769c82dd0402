/*
 * Creates and releases instances and loads and unloads scenes through Addresses. Each
 * instantiation with a valid key goes through StartInstance, which attaches AddressAutoRelease as
 * soon as there is an instance. The blocking forms then wait in Await, while those with a callback
 * hand the handle to Deliver. The unload calls all end in UnloadSceneSync, at once or when the
 * main thread or the load is ready.
 */
#include "kernel/assets/AddressManager.h"

#include "engine/base/MainThread.h"
#include "kernel/core/log/LogManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

void AddAutoRelease(const InstanceHandle& handle)
{
    // A failed load has no instance to carry the component, so its handle must be released by
    // whoever holds it.
    if (SceneObject* const instance = handle.Result().Get())
        AddressAutoRelease::AddTo(*instance);
}

/// The instance has its `AddressAutoRelease` before anything that is added to the handle later runs.
InstanceHandle StartInstance(const AssetKey& key, Ref<Transform> parent, bool worldSpace)
{
    InstanceHandle handle = Addresses::Instantiate(key, parent, worldSpace);
    // On a finished handle OnCompleted would run only after this call, and Deliver could hand out
    // the instance before it has its component.
    if (handle.IsDone())
        AddAutoRelease(handle);
    else
        handle.OnCompleted(&AddAutoRelease);
    return handle;
}

} // namespace

void AddressAutoRelease::AddTo(SceneObject& instance)
{
    instance.Destroying().Add(
        {instance.AddComponent<AddressAutoRelease>().Get(), &AddressAutoRelease::OnDestroy});
}

void AddressAutoRelease::OnDestroy()
{
    Addresses::ReleaseInstance(Owner());
}

bool AddressManager::Accepts(std::string_view kind, bool valid)
{
    if (!valid)
        LogManager::FormatError("AddressManager {0} parameter is invalid!", kind);
    return valid;
}

Ref<SceneObject> AddressManager::InstantiateSync(const AssetKey& key, InstanceHandle& handle,
                                                 Ref<Transform> parent, bool worldSpace)
{
    return Await("sync instantiate", !key.text.empty(), handle,
                 [&] { return StartInstance(key, parent, worldSpace); });
}

Ref<SceneObject> AddressManager::InstantiateSync(const AssetKey& key, Ref<Transform> parent)
{
    InstanceHandle handle;
    const Ref<SceneObject> instance = InstantiateSync(key, handle, parent);
    // The caller gets no handle, so a failed load is given back here; after a success
    // AddressAutoRelease does it. An empty key leaves an empty handle, which ReleaseInstance
    // skips.
    if (!instance)
        ReleaseInstance(handle);
    return instance;
}

void AddressManager::InstantiateAsync(const AssetKey& key, const Action<Ref<SceneObject>>& loaded,
                                      Ref<Transform> parent, bool worldSpace)
{
    if (!Accepts("async instantiate", !key.text.empty() && loaded))
        return;

    // The type is spelled out because Deliver deduces its result type from it, which a bare lambda
    // would not allow. The captures are copies, since the load may end after this call has
    // returned.
    const Loaded<Ref<SceneObject>> deliver = [loaded, key](Ref<SceneObject> instance,
                                                           const InstanceHandle& handle) {
        // The caller never sees the handle: neither the reason of a failure nor a way to release it.
        if (!instance)
        {
            LogManager::FormatError("AddressManager async instantiate failure: {0}: {1}", key.text,
                                    handle.Error());
            ReleaseInstance(handle);
        }
        // Runs after a failure too, with an empty reference, so the callback has to test what it
        // gets.
        loaded(instance);
    };
    Deliver(StartInstance(key, parent, worldSpace), deliver);
}

void AddressManager::InstantiateAsync(const AssetKey& key, const Action<InstanceHandle>& loaded,
                                      Ref<Transform> parent, bool worldSpace)
{
    if (Accepts("async instantiate", !key.text.empty() && loaded))
        Deliver(StartInstance(key, parent, worldSpace), loaded);
}

InstanceHandle AddressManager::StartInstantiate(const AssetKey& key, Ref<Transform> parent, bool worldSpace)
{
    return Accepts("async instantiate", !key.text.empty()) ? StartInstance(key, parent, worldSpace)
                                                           : InstanceHandle();
}

void AddressManager::ReleaseInstance(Ref<SceneObject> instance)
{
    if (instance)
        Addresses::ReleaseInstance(*instance);
}

void AddressManager::ReleaseInstance(const InstanceHandle& handle)
{
    if (handle.IsValid())
        handle.Release();
}

SceneHandle AddressManager::LoadSceneSync(const AssetKey& key)
{
    SceneHandle handle;
    Await("sync load scene", !key.text.empty(), handle, [&] { return Addresses::LoadScene(key); });
    return handle;
}

SceneHandle AddressManager::LoadSceneAsync(const AssetKey& key)
{
    return Accepts("async load scene", !key.text.empty()) ? Addresses::LoadScene(key) : SceneHandle();
}

void AddressManager::UnloadSceneSync(const SceneInstance& instance)
{
    Addresses::UnloadScene(instance);
}

void AddressManager::UnloadSceneSync(const SceneHandle& handle)
{
    // Whether there is a scene to unload is known only once the load has ended. A failed load has
    // none, so its handle is released directly.
    handle.Wait();
    if (handle.Succeeded())
        UnloadSceneSync(handle.Result());
    else
        handle.Release();
}

void AddressManager::UnloadSceneAsync(const SceneInstance& instance)
{
    MainThread::Post([instance] { UnloadSceneSync(instance); });
}

void AddressManager::UnloadSceneAsync(const SceneHandle& handle)
{
    // The load is done by the time this runs, so the wait inside UnloadSceneSync does not block.
    handle.OnCompleted([](const SceneHandle& done) { UnloadSceneSync(done); });
}

} // namespace Orvane
