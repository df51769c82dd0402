#pragma once

#include "engine/content/AssetRequest.h"
#include "engine/scene/SceneObject.h"
#include "kernel/assets/ResourceTypes.h"

#include <string_view>

namespace Orvane
{

/// A counted record of what one resource name has loaded. The count may go below 0 when a holder gives back
/// more than it took; a load then starts again from 0. The first request for a name fixes the record's kind,
/// type and synchronism. Main thread only.
class ResourceBase
{
public:
    ResourceBase(const ResourceBase&) = delete;
    ResourceBase& operator=(const ResourceBase&) = delete;
    virtual ~ResourceBase() = default;

    virtual std::string ToString() const;

    int ReferenceCount() const { return m_ReferenceCount; }

    /// In whole percent.
    int Progress() const;
    float LastUnloadTime() const { return m_LastUnloadTime; }
    const Engine::Type& GetType() const { return *m_Type; }
    const std::string& Name() const { return m_Name; }
    const std::string& RelativePath() const { return m_RelativePath; }
    bool IsSync() const { return m_Sync; }
    bool IsInitialized() const { return m_Initialized; }

    void Load();

    /// Starts the load when the asset is not there yet, also anew after a load that could not start.
    void Initialize();
    bool IsRefresh() const { return m_ReferenceCount == 0; }
    bool NeedRelease() const { return m_Initialized && m_ReferenceCount < 1; }
    void Unload() { Unload(1); }
    void Unload(int count);

    /// Gives the objects back to the engine.
    void Release();

    /// Forgets the objects, which become the caller's.
    void Detach();

    virtual bool IsLoaded() const = 0;

protected:
    ResourceBase(std::string name, const Engine::Type& type, bool sync);

    /// Runs what the constructor cannot: the resolution that the subclass does.
    void Construct();

    virtual float ProgressImpl() const { return 1.0f; }
    virtual void ReleaseImpl() = 0;
    virtual void FillRelativePath() = 0;
    virtual void SynchronizationReleaseBundleAndResource(bool /*releaseResourceOn*/) {}
    virtual void LoadObject() = 0;
    virtual void EmptyObject() = 0;
    virtual void FillBundleName() {}

    void ResetReferenceCount() { m_ReferenceCount = 0; }
    void AddReferenceCount(int count = 1) { m_ReferenceCount += count; }
    void SubReferenceCount(int count = 1) { m_ReferenceCount -= count; }
    static void ReleaseObject(Engine::Ref<Engine::Object>& obj);

    /// Whether a record that holds its objects or waits on `request` is loaded: once it holds them, and an
    /// asynchronous one also once its load was abandoned or the request is done.
    bool IsSettled(bool held, const Engine::AssetRequest& request) const
    {
        return held || (!m_Sync && (m_Abandoned || (request && request.IsDone())));
    }

    /// An asynchronous load that could not start counts as loaded, so that its callbacks run without an
    /// object; the next request tries again.
    bool m_Abandoned = false;

    bool m_Sync = true;
    bool m_Initialized = false;
    int m_ReferenceCount = 0;
    float m_LastUnloadTime = 0.0f;
    const Engine::Type* m_Type = &Engine::TypeOf<Engine::Object>();
    std::string m_Name;
    std::string m_RelativePath;

private:
    friend class ResourceFactory;
};

/// A resource record as its holders see it.
class Resource : public ResourceBase, public std::enable_shared_from_this<Resource>
{
public:
    virtual Engine::Ref<Engine::Object> Object();
    virtual ObjectList ObjectAll();

    /// None when there is no object; the object when it is a `T`, else its component `T` when it is a scene
    /// object.
    template <class T>
    Engine::Ref<T> Asset()
    {
        const Engine::Ref<Engine::Object> object = Object();
        if (const Engine::Ref<T> typed = object.As<T>())
            return typed;
        if constexpr (std::derived_from<T, Engine::Component>)
        {
            if (const Engine::Ref<Engine::SceneObject> go = object.As<Engine::SceneObject>())
                return go->GetComponent<T>();
        }
        return nullptr;
    }

    /// Hands the caller's reference to the scene object, which gives it back when it is destroyed; without a
    /// live one the reference is given back at once. The generic form also takes a component.
    void AutoUnload(Engine::Ref<Engine::SceneObject> go);
    void AutoUnload(Engine::Ref<Engine::Object> go);

    void ForEach(const std::vector<AssetLoaded<>>& list);
    void ForEachAll(const std::vector<AssetAllLoaded>& list);

    virtual void ReleaseBundle() {}

protected:
    using ResourceBase::ResourceBase;

    /// `object`, taken from `request` first when an asynchronous record does not hold it yet.
    Engine::Ref<Engine::Object> TakeObject(Engine::Ref<Engine::Object>& object,
                                           const Engine::AssetRequest& request);
};

class ResourceSingle final : public Resource
{
public:
    ResourceSingle(std::string name, const Engine::Type& type, bool sync);

    Engine::Ref<Engine::Object> Object() override;
    bool IsLoaded() const override;

private:
    float ProgressImpl() const override;
    void ReleaseImpl() override;
    void FillRelativePath() override;
    void LoadObject() override;
    void EmptyObject() override;

    Engine::Ref<Engine::Object> m_Object;
    Engine::AssetRequest m_Request;
};

class ResourceAll final : public Resource
{
public:
    ResourceAll(std::string name, const Engine::Type& type, bool sync);

    ObjectList ObjectAll() override { return m_Object; }
    bool IsLoaded() const override { return !m_Object.empty(); }

private:
    float ProgressImpl() const override { return m_Object.empty() ? 0.0f : 1.0f; }
    void ReleaseImpl() override;
    void FillRelativePath() override;
    void LoadObject() override;
    void EmptyObject() override { m_Object.clear(); }

    ObjectList m_Object;
};

/// A record whose asset comes out of a bundle. It holds one reference of the bundle.
class BundleResource : public Resource
{
public:
    const std::string& BundleName() const { return m_BundleName; }
    const BundlePtr& GetBundle() const { return m_Bundle; }

    void ReleaseBundle() override;

    /// Shaped as `BundleLoaded`: start the asset's load from a bundle that has arrived.
    void AsyncSingleCallback(const std::shared_ptr<Engine::AssetBundle>& assetBundle,
                             const BundlePtr& bundle);
    void AsyncAllCallback(const std::shared_ptr<Engine::AssetBundle>& assetBundle, const BundlePtr& bundle);

protected:
    using Resource::Resource;

    float ProgressImpl() const override;
    void FillRelativePath() override;
    void FillBundleName() override;
    void SynchronizationReleaseBundleAndResource(bool releaseResourceOn) override;

    /// The bundle, loaded with a reference on first need.
    Bundle* TakeBundle();

    BundlePtr m_Bundle;
    Engine::AssetRequest m_Request;
    std::string m_BundleName;
};

class BundleAssetSingle final : public BundleResource
{
public:
    BundleAssetSingle(std::string name, const Engine::Type& type, bool sync);

    Engine::Ref<Engine::Object> Object() override;
    bool IsLoaded() const override;

private:
    void ReleaseImpl() override;
    void LoadObject() override;
    void EmptyObject() override { ReleaseImpl(); }

    Engine::Ref<Engine::Object> m_Object;
};

/// What the records of all the assets under a name share over the base that resolves the name: the array,
/// taken from the bundle at once or from its request once that is done.
template <class Base>
class BundleAssetArray : public Base
{
public:
    ObjectList ObjectAll() override;
    bool IsLoaded() const override;

protected:
    using Base::Base;

    /// The asset with its sub-assets from the bundle, at once; false when there is no bundle to look in.
    bool LoadFromBundle();

    /// Starts the bundle's load of the asset with its sub-assets, unless it has started. One that cannot
    /// start is logged under `record`, the class's name, and counts as loaded.
    void StartFromBundle(std::string_view record);

    /// Forgets the array and the request, and gives the bundle reference back.
    void EmptyObject() override;

    ObjectList m_Object;
};

/// From a bundle when the manifest knows one for the name, else from the built-in folder.
class BundleOrResource : public BundleResource
{
protected:
    using BundleResource::BundleResource;

    void FillRelativePath() override;
    void FillBundleName() override;

    bool m_UseBundle = false;
    std::string m_ResPath;
};

extern template class BundleAssetArray<BundleResource>;
extern template class BundleAssetArray<BundleOrResource>;

class BundleAssetAll final : public BundleAssetArray<BundleResource>
{
public:
    BundleAssetAll(std::string name, const Engine::Type& type, bool sync);

private:
    void ReleaseImpl() override { EmptyObject(); }
    void LoadObject() override;
};

class BundleOrResourceAssetSingle final : public BundleOrResource
{
public:
    BundleOrResourceAssetSingle(std::string name, const Engine::Type& type, bool sync);

    Engine::Ref<Engine::Object> Object() override;
    bool IsLoaded() const override;

private:
    float ProgressImpl() const override;
    void ReleaseImpl() override;
    void LoadObject() override;
    void EmptyObject() override;

    Engine::Ref<Engine::Object> m_Object;
    Engine::AssetRequest m_ResRequest;
};

/// Objects from the built-in folder are its own and given back one by one; those from a bundle go with it.
class BundleOrResourceAssetAll final : public BundleAssetArray<BundleOrResource>
{
public:
    BundleOrResourceAssetAll(std::string name, const Engine::Type& type, bool sync);

private:
    void ReleaseImpl() override;
    void LoadObject() override;
};

} // namespace Orvane
