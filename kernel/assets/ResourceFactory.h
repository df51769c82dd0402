#pragma once

#include "engine/base/OrderedMap.h"
#include "engine/scene/SceneObject.h"
#include "kernel/assets/Resources.h"
#include "kernel/core/runtime/Singleton.h"

#include <mutex>
#include <unordered_map>

namespace Orvane
{

/// Keeps one counted record for each resource name, runs the callbacks of asynchronous loads in the frame
/// after they have arrived, and releases a record that nobody has referenced for a while (between 60 and
/// 120 seconds of unscaled time). The component sits on an object that start-up provides; the one made last
/// is `Instance`. Main thread only, except `AddUnloadResources`.
class ResourceFactory final : public Engine::Component
{
public:
    /// Null while there is none.
    static ResourceFactory* Instance();

    // Each load hands one reference of the record to the caller; an empty name gives none, after an error.

    ResourcePtr LoadSingleSync(const std::string& name, bool autoBundle);
    ResourcePtr LoadSingleSync(const std::string& name, const Engine::Type& type, bool autoBundle);
    ResourcePtr LoadSingleAsync(const std::string& name, AssetLoaded<> loaded, bool autoBundle);
    ResourcePtr LoadSingleAsync(const std::string& name, const Engine::Type& type, AssetLoaded<> loaded,
                                bool autoBundle);
    ResourcePtr LoadAllSync(const std::string& name, bool autoBundle);
    ResourcePtr LoadAllSync(const std::string& name, const Engine::Type& type, bool autoBundle);
    ResourcePtr LoadAllAsync(const std::string& name, AssetAllLoaded loaded, bool autoBundle);
    ResourcePtr LoadAllAsync(const std::string& name, const Engine::Type& type, AssetAllLoaded loaded,
                             bool autoBundle);

    template <class T>
    ResourcePtr LoadSingleSync(const std::string& name, bool autoBundle)
    {
        return LoadSingleSync(name, Engine::TypeOf<T>(), autoBundle);
    }

    template <class T>
    ResourcePtr LoadSingleAsync(const std::string& name, AssetLoaded<T> loaded, bool autoBundle)
    {
        const auto typed = [loaded](Engine::Ref<Engine::Object> obj, ResourcePtr res) {
            loaded(obj.As<T>(), std::move(res));
        };
        return LoadSingleAsync(name, Engine::TypeOf<T>(), loaded ? AssetLoaded<>(typed) : nullptr,
                               autoBundle);
    }

    template <class T>
    ResourcePtr LoadAllSync(const std::string& name, bool autoBundle)
    {
        return LoadAllSync(name, Engine::TypeOf<T>(), autoBundle);
    }

    template <class T>
    ResourcePtr LoadAllAsync(const std::string& name, AssetAllLoaded loaded, bool autoBundle)
    {
        return LoadAllAsync(name, Engine::TypeOf<T>(), std::move(loaded), autoBundle);
    }

    void Unload(const ResourcePtr& resource);
    void Unload(const std::string& name);

    /// Releases the record whatever its count, and drops its waiting callbacks.
    void ImmediateRelease(const std::string& name);

    /// Queues counts to give back in the next frame. Any thread may call it.
    void AddUnloadResources(const std::unordered_map<ResourcePtr, int>& resources);

    /// Makes the first release pass due at once.
    void Initialize();

    /// A release pass now that does not wait for the delay.
    void ImmediateUpdate();

    /// The release of records that are due at `time`, without the pass's other steps.
    void NotifyResources(float time);
    void Log() const;

    int UpdateCount() const { return m_UpdateCount; }
    const Engine::OrderedMap<std::string, ResourcePtr>& Resources() const { return m_Resources; }

private:
    template <class T>
    struct AsyncGroup
    {
        ResourcePtr m_Resource;
        std::vector<T> m_LoadedList;
    };
    using AsyncElement = AsyncGroup<AssetLoaded<>>;
    using AsyncElementAll = AsyncGroup<AssetAllLoaded>;

    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;

    ResourcePtr LoadImpl(const std::string& name, const Engine::Type& type, bool sync, bool single,
                         bool autoBundle);
    ResourcePtr MakeResource(const std::string& name, const Engine::Type& type, bool sync, bool single,
                             bool autoBundle) const;

    template <class T, class Run>
    static void AsyncTick(Engine::OrderedMap<std::string, AsyncGroup<T>>& groups,
                          std::vector<std::string>& finished, const Run& run);
    void UnloadImpl();
    void UpdateImpl();

    int m_UpdateCount = 0;
    float m_NextTime = 60.0f;
    float m_Interval = 60.0f;
    float m_ReleaseDelay = 60.0f;
    std::mutex m_UnloadLocker;
    std::vector<ResourcePtr> m_ReleaseResources;
    std::vector<std::string> m_ReleaseSingle;
    std::vector<std::string> m_ReleaseAll;
    std::unordered_map<ResourcePtr, int> m_UnloadResources;
    Engine::OrderedMap<std::string, ResourcePtr> m_Resources;
    Engine::OrderedMap<std::string, AsyncElement> m_AsyncSingle;
    Engine::OrderedMap<std::string, AsyncElementAll> m_AsyncAll;

    ORVANE_TYPE(ResourceFactory, Engine::Component)
};

/// Holds references of records for its scene object, and gives them back when that is destroyed.
class AutoUnloadByGameObject final : public Engine::Component
{
public:
    /// One more reference for the record; none, after an error, without object or record.
    static Engine::Ref<AutoUnloadByGameObject> Register(Engine::Ref<Engine::SceneObject> go,
                                                        const ResourcePtr& resource);

    /// The same for a scene object or a component of one; none for anything else.
    static Engine::Ref<AutoUnloadByGameObject> Register(Engine::Ref<Engine::Object> go,
                                                        const ResourcePtr& resource);

    ~AutoUnloadByGameObject() override;

    const std::unordered_map<ResourcePtr, int>& Held() const { return m_Resources; }

private:
    void Add(const ResourcePtr& resource);
    void GiveBack();

    std::unordered_map<ResourcePtr, int> m_Resources;
    bool m_WatchesOwner = false;

    ORVANE_TYPE(AutoUnloadByGameObject, Engine::Component)
};

/// A debugging aid that writes the paths it was shown to "Watcher/<id>.txt" in the application folder.
class ResourceWatcher final : public Singleton<ResourceWatcher>
{
public:
    bool Enable() const { return m_Enable; }
    void SetEnable(bool enable) { m_Enable = enable; }
    int ID() const { return m_CurID; }

    /// Writes the list of the current id, then starts an empty one.
    void SetID(int id);
    void Watch(std::string_view path);
    void Print(int id) const;

private:
    friend class Singleton<ResourceWatcher>;
    ResourceWatcher() = default;

    bool m_Enable = false;
    int m_CurID = -1;
    int m_OldID = -1;
    std::vector<std::string> m_WatchList;
};

} // namespace Orvane
