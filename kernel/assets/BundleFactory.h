#pragma once

#include "engine/base/OrderedMap.h"
#include "engine/content/AssetBundle.h"
#include "kernel/assets/ResourceTypes.h"
#include "kernel/core/runtime/Singleton.h"

namespace Orvane
{

/// One bundle file with a count of references. The count may go below 0 when a holder gives back more than
/// it took; that counts as unreferenced, and the next load starts again from 0.
class BundleBase
{
public:
    BundleBase(const BundleBase&) = delete;
    BundleBase& operator=(const BundleBase&) = delete;
    virtual ~BundleBase() = default;

    virtual std::string ToString() const;

    int ReferenceCount() const { return m_ReferenceCount; }
    const std::string& Name() const { return m_Name; }

    /// Empty when there is no file for the name.
    const std::string& Path() const { return m_Path; }
    bool IsSync() const { return m_Sync; }

    /// In whole percent.
    int Progress() const;

    void Initialize();
    bool IsRefresh() const { return m_ReferenceCount == 0; }
    bool NeedRelease() const { return m_Initialized && m_ReferenceCount < 1; }
    bool IsInitialized() const { return m_Initialized; }
    void Load();
    void Unload();
    void Release();

    /// Whether freeing the bundle also destroys the objects loaded from it.
    void ReleaseResourceSwitch(bool releaseResource) { m_ReleaseRes = releaseResource; }
    bool ReleasesResources() const { return m_ReleaseRes; }

    virtual bool IsLoaded() const = 0;

protected:
    BundleBase(std::string name, bool sync);

    virtual float ProgressImpl() const { return 1.0f; }
    virtual void ReleaseImpl(bool unloadAllLoadedObjects) = 0;
    virtual void FillDependencies() = 0;
    virtual void LoadBundle() = 0;

    void AddReferenceCount() { ++m_ReferenceCount; }
    void SubReferenceCount() { --m_ReferenceCount; }
    void ZeroReferenceCount() { m_ReferenceCount = 0; }

    /// Finds the file and the dependencies. A constructor cannot call the subclass, so the factory does.
    void Fill();

    bool m_Sync = true;
    bool m_ReleaseRes = true;
    bool m_Initialized = false;
    int m_ReferenceCount = 0;
    std::string m_Name;
    std::string m_Path;

private:
    friend class BundleFactory;
};

/// The one kind of bundle record: an engine bundle, its loading request and the records it depends on.
class Bundle final : public BundleBase
{
public:
    Bundle(std::string name, bool sync);

    const std::shared_ptr<Engine::AssetBundle>& GetAssetBundle();

    /// In the order of the manifest; empty without dependencies.
    const std::vector<BundlePtr>& Dependencies() const { return m_Dependencies; }

    bool IsSelfLoaded() const;
    bool IsDependenciesLoaded() const;
    bool IsLoaded() const override { return IsDependenciesLoaded() && IsSelfLoaded(); }

    /// Calls each callback with the engine bundle and this record; stops with an error once it is not loaded.
    void ForEach(const std::vector<BundleLoaded>& list, const BundlePtr& self);

    Engine::Ref<Engine::Object> LoadAssetSingleSync(std::string_view assetName, const Engine::Type& type)
    {
        return LoadSingleSync(assetName, &type);
    }
    Engine::Ref<Engine::Object> LoadAssetSingleSync(std::string_view assetName)
    {
        return LoadSingleSync(assetName, nullptr);
    }
    Engine::AssetRequest LoadAssetSingleAsync(std::string_view assetName, const Engine::Type& type)
    {
        return LoadSingleAsync(assetName, &type);
    }
    Engine::AssetRequest LoadAssetSingleAsync(std::string_view assetName)
    {
        return LoadSingleAsync(assetName, nullptr);
    }
    ObjectList LoadAssetAllSync(std::string_view assetName, const Engine::Type& type)
    {
        return LoadAllSync(assetName, &type);
    }
    ObjectList LoadAssetAllSync(std::string_view assetName) { return LoadAllSync(assetName, nullptr); }
    Engine::AssetRequest LoadAssetAllAsync(std::string_view assetName, const Engine::Type& type)
    {
        return LoadAllAsync(assetName, &type);
    }
    Engine::AssetRequest LoadAssetAllAsync(std::string_view assetName)
    {
        return LoadAllAsync(assetName, nullptr);
    }

    template <class T>
    Engine::Ref<T> LoadAssetSingleSync(std::string_view assetName)
    {
        return LoadAssetSingleSync(assetName, Engine::TypeOf<T>()).template As<T>();
    }

    template <class T>
    Engine::AssetRequest LoadAssetSingleAsync(std::string_view assetName)
    {
        return LoadAssetSingleAsync(assetName, Engine::TypeOf<T>());
    }

    template <class T>
    ObjectList LoadAssetAllSync(std::string_view assetName)
    {
        return LoadAssetAllSync(assetName, Engine::TypeOf<T>());
    }

    template <class T>
    Engine::AssetRequest LoadAssetAllAsync(std::string_view assetName)
    {
        return LoadAssetAllAsync(assetName, Engine::TypeOf<T>());
    }

private:
    friend class BundleFactory;

    float ProgressImpl() const override;
    void ReleaseImpl(bool unloadAllLoadedObjects) override;
    void FillDependencies() override;
    void LoadBundle() override;

    void LoadDependencies();
    void LoadFile();

    /// A load from the engine bundle, for `type` or, without one, for any object. Without the bundle, or when
    /// the load throws, it logs and gives nothing.
    template <class Result, class Loader>
    Result Guard(bool sync, std::string_view kind, std::string_view assetName, const Engine::Type* type,
                 const Loader& load);
    Engine::Ref<Engine::Object> LoadSingleSync(std::string_view assetName, const Engine::Type* type);
    Engine::AssetRequest LoadSingleAsync(std::string_view assetName, const Engine::Type* type);
    ObjectList LoadAllSync(std::string_view assetName, const Engine::Type* type);
    Engine::AssetRequest LoadAllAsync(std::string_view assetName, const Engine::Type* type);

    std::shared_ptr<Engine::AssetBundle> m_AssetBundle;
    Engine::BundleRequest m_Request;
    std::vector<BundlePtr> m_Dependencies;

    /// The references on the dependencies are taken once for each load of the file, and given back when the
    /// bundle is freed.
    bool m_HoldsDependencies = false;
};

/// Loads bundle files for the resource manager, keeps one record for each name and frees those that nobody
/// references when the resource factory's release pass asks for it. Main thread only.
class BundleFactory final : public Singleton<BundleFactory>
{
public:
    /// Takes a reference. Empty for an empty name, after an error.
    BundlePtr LoadImpl(const std::string& name, bool sync);
    BundlePtr LoadBundleSync(const std::string& bundleName) { return LoadImpl(bundleName, true); }
    BundlePtr LoadBundleAsync(const std::string& bundleName, BundleLoaded loaded);

    /// The record, made when missing, without a reference.
    BundlePtr LoadDependency(const std::string& bundleName, bool sync)
    {
        return GetBundleImpl(bundleName, sync);
    }

    void Unload(const BundlePtr& bundle);
    void Unload(const std::string& name);

    /// Frees the bundle whatever its count, and drops its waiting callbacks.
    void ImmediateRelease(const std::string& name);

    void Initialize() {}

    /// Runs the callbacks of the bundles that have loaded; each frame.
    void AsyncTick();

    /// Frees the unreferenced bundles, when a load has taken one from zero references since the last time.
    void Update();
    void NotifyBundles();
    void Log() const;

    int UpdateCount() const { return m_UpdateCount; }
    const Engine::OrderedMap<std::string, BundlePtr>& Bundles() const { return m_Bundles; }

private:
    friend class Bundle;
    friend class Singleton<BundleFactory>;
    // The app keeps its records to the end; a test gives the process back without them.
    friend struct ProcessReset;

    struct AsyncElement
    {
        BundlePtr m_Bundle;
        std::vector<BundleLoaded> m_LoadedList;
    };

    BundleFactory() = default;

    /// Empty for an empty name, and for a record that is still being made, which is how a circle of
    /// dependencies ends.
    BundlePtr GetBundleImpl(const std::string& key, bool sync);

    /// Takes a reference for a dependant: a count that comes from zero or below is due for a release scan.
    void TakeReference(Bundle& bundle);

    int m_UpdateCount = 0;
    std::vector<std::string> m_ReleaseAsync;
    std::vector<BundlePtr> m_ReleaseBundles;
    Engine::OrderedMap<std::string, BundlePtr> m_Bundles;
    Engine::OrderedMap<std::string, AsyncElement> m_AsyncDict;
    std::vector<std::string> m_Making;
};

} // namespace Orvane
