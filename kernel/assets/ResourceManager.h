#pragma once

#include "engine/base/OrderedMap.h"
#include "engine/base/OrderedSet.h"
#include "engine/scene/SceneObject.h"
#include "kernel/assets/ResourceTypes.h"
#include "kernel/core/io/BundleManifest.h"

#include <optional>
#include <string>
#include <string_view>

namespace Orvane
{

/// A resource loaded straight from the built-in resource folder, counted by the path it was asked for.
class ResourceRealSync : public std::enable_shared_from_this<ResourceRealSync>
{
public:
    int ReferenceCount() const { return m_ReferenceCount; }
    const std::string& Path() const { return m_Path; }
    void SetPath(std::string path) { m_Path = std::move(path); }

    /// These load on first use; a failure is logged and gives nothing.
    Engine::Ref<Engine::Object> Object();
    const ObjectList& ObjectAll();
    void SetObject(Engine::Ref<Engine::Object> object) { m_Object = object; }
    void SetObjectAll(ObjectList objects) { m_ObjectAll = std::move(objects); }

    bool IsLoaded() const { return static_cast<bool>(m_Object); }
    bool IsAllLoaded() const { return !m_ObjectAll.empty(); }

    void AddReferenceCount() { ++m_ReferenceCount; }

    /// At zero the objects go back to the engine and the record leaves the resource manager.
    void SubReferenceCount();

    /// Routines that load over two frames and call back without a record. The count does not change.
    Engine::Routine GetObject(AssetLoaded<> loaded);
    Engine::Routine GetObjectAll(AssetAllLoaded loaded);

private:
    static Engine::Routine LoadLater(std::shared_ptr<ResourceRealSync> self, AssetLoaded<> loaded);
    static Engine::Routine LoadAllLater(std::shared_ptr<ResourceRealSync> self, AssetAllLoaded loaded);
    void LoadObject(bool warn);
    void LoadObjectAll(bool warn);

    int m_ReferenceCount = 0;
    Engine::Ref<Engine::Object> m_Object;
    ObjectList m_ObjectAll;
    std::string m_Path;
};

/// Finds resources by name, as opposed to by address: through the bundle manifest in release mode, else
/// through the resource path map of the built-in folder. Loads go to `ResourceFactory`, which must exist.
/// A name is a file name with its extension, and resolution ignores its case. Main thread only.
class ResourceManager
{
public:
    static constexpr char mc_VersionName[] = "ResourceVersion";
    static constexpr char mc_NoPathName[] = "ResourceInfo";
    static constexpr char mc_Extension[] = ".xml";

    static void Initialize() {}
    static void Exit() {}

    // Resolution. Each gives nothing for an empty name, or without the table that it needs.

    /// With `isBundle` the asset's name inside its bundle, else its path in the built-in folder.
    static std::optional<std::string> GetRelativePath(std::string_view prefab, bool isBundle);
    static std::optional<std::string> GetBundlePath(std::string_view prefab);

    /// Takes the name in the case in which it is stored.
    static std::optional<std::string> GetManifestResourceToBundle(std::string_view resName);
    static std::vector<std::string> GetBundleDependencies(std::string_view bundleName);

    /// The downloaded copy in the cache folder, else the shipped one. A name that is absolute or climbs out
    /// of its folder gives nothing.
    static std::optional<std::string> FindBundleFilename(std::string_view name);

    static const BundleManifest* Manifest();
    static void SetManifest(std::optional<BundleManifest> manifest);

    // The resource path map, "ResourceInfo.xml": pairs of elements that give a key and its path.

    /// Reads the cached copy, else the built-in one; each call starts afresh.
    static void LoadPathFile();

    /// Scans the two resource folders of the project and writes the map to the info folder.
    static void BuildPathFile();
    static void FillPathFile(std::string_view content);
    static const Engine::OrderedMap<std::string, std::string>& ResourcePath();

    static std::string FindResourcesConfigFile(std::string_view configFilename);
    static std::string FindCacheOrResourcesConfigFile(std::string_view filename);
    static std::string GetResourceVersionFilename() { return std::string(mc_VersionName) + ".txt"; }

    // Objects.

    /// Scene objects and components are only let go of; materials are destroyed, other assets unloaded. The
    /// reference is emptied in every case.
    static void ReleaseAsset(Engine::Ref<Engine::Object>& obj);
    static void ReleaseAsset(Engine::Ref<Engine::Object>&& obj) { ReleaseAsset(obj); }
    static void ReleaseUnusedAssets();
    static void ReleaseGC() { ReleaseUnusedAssets(); }
    static Engine::Ref<Engine::SceneObject> CastToGameObject(Engine::Ref<Engine::Object> obj);
    static Engine::Ref<Engine::Component> GetObjectComponent(Engine::Ref<Engine::Object> obj,
                                                             const Engine::Type& type);

    static void AddNoReleaseResource(std::string_view name);
    static bool IsNoRelease(std::string_view name);
    static bool IsExport(std::string_view name);
    static bool IsPacked(std::string_view name);
    static std::string PackedSuffix(std::string_view name) { return std::string(name); }

    // Requests, which hand one reference of the record to the caller.

    static ResourcePtr GetResourceSync(const std::string& name, const Engine::Type& type, bool autoBundle);
    static ResourcePtr GetResourceSync(const std::string& name, bool autoBundle);
    static ResourcePtr GetResourceAsync(const std::string& name, const Engine::Type& type,
                                        AssetLoaded<> loaded, bool autoBundle);
    static ResourcePtr GetResourceAsync(const std::string& name, AssetLoaded<> loaded, bool autoBundle);
    static ResourcePtr GetResourceAllSync(const std::string& name, const Engine::Type& type, bool autoBundle);
    static ResourcePtr GetResourceAllSync(const std::string& name, bool autoBundle);
    static ResourcePtr GetResourceAllAsync(const std::string& name, const Engine::Type& type,
                                           AssetAllLoaded loaded, bool autoBundle);
    static ResourcePtr GetResourceAllAsync(const std::string& name, AssetAllLoaded loaded, bool autoBundle);

    template <class T>
    static ResourcePtr GetResourceSync(const std::string& name, bool autoBundle)
    {
        return GetResourceSync(name, Engine::TypeOf<T>(), autoBundle);
    }

    template <class T>
    static ResourcePtr GetResourceAsync(const std::string& name, AssetLoaded<T> loaded, bool autoBundle)
    {
        const auto typed = [loaded](Engine::Ref<Engine::Object> obj, ResourcePtr res) {
            loaded(obj.As<T>(), std::move(res));
        };
        return GetResourceAsync(name, Engine::TypeOf<T>(), loaded ? AssetLoaded<>(typed) : nullptr,
                                autoBundle);
    }

    template <class T>
    static ResourcePtr GetResourceAllSync(const std::string& name, bool autoBundle)
    {
        return GetResourceAllSync(name, Engine::TypeOf<T>(), autoBundle);
    }

    template <class T>
    static ResourcePtr GetResourceAllAsync(const std::string& name, AssetAllLoaded loaded, bool autoBundle)
    {
        return GetResourceAllAsync(name, Engine::TypeOf<T>(), std::move(loaded), autoBundle);
    }

    static void UnloadAsset(const std::string& prefab);
    static void ReleaseAsset(const std::string& prefab, bool immediate);

    // Local resources: the built-in folder, counted per path, given back with `ReleaseLocalAsset`.

    static Engine::Ref<Engine::Object> LoadLocalAsset(
        const std::string& prefab, const Engine::Type& type = Engine::TypeOf<Engine::Object>());
    static Engine::Ref<Engine::Object> LoadLocalInstance(
        const std::string& prefab, const Engine::Type& type = Engine::TypeOf<Engine::Object>());
    static ObjectList LoadLocalAssetAll(const std::string& prefab);
    static void ReleaseLocalAsset(const std::string& prefab);
    static void RemoveLocalResource(const std::string& name);
    static const ResourceRealSync* LocalResource(const std::string& prefab);

    template <class T>
    static Engine::Ref<T> LoadLocalAsset(const std::string& prefab)
    {
        return LoadLocalAsset(prefab, Engine::TypeOf<T>()).template As<T>();
    }

    template <class T>
    static Engine::Ref<T> LoadLocalInstance(const std::string& prefab)
    {
        return LoadLocalInstance(prefab, Engine::TypeOf<T>()).template As<T>();
    }

    /// Reads "abManifest.bytes" from the cache folder, else from the bundle "abManifest"; then initialises
    /// the registered loader, posts `callback` to the main thread and reports (1, 1) to `progress`.
    static void LoadManifest(Engine::Action<> callback = {}, const Engine::Action<int, int>& progress = {});

    /// A copy of an object: a scene object, a component of one (on a copy of its owner) or an asset.
    static Engine::Ref<Engine::Object> InstantiateObject(Engine::Ref<Engine::Object> original);

private:
    static void ScanFolder(const std::string& folder, const std::string& prefix);
};

} // namespace Orvane
