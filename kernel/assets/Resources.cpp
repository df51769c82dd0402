#include "kernel/assets/Resources.h"

#include "engine/content/Resources.h"
#include "engine/scene/FrameTime.h"
#include "engine/scene/SceneObject.h"
#include "kernel/assets/BundleFactory.h"
#include "kernel/assets/ResourceFactory.h"
#include "kernel/assets/ResourceManager.h"
#include "kernel/core/config/SystemSwitch.h"
#include "kernel/core/log/LogManager.h"

#include <cmath>

namespace Orvane
{

using namespace Engine;

namespace
{

using BuiltIn = Engine::Resources;

Ref<Object> LoadBuiltIn(const std::string& path, const Type& type)
{
    try
    {
        return BuiltIn::Load(path, type);
    }
    catch (const std::exception& error)
    {
        LogManager::Except(error, path);
        return nullptr;
    }
}

ObjectList LoadAllBuiltIn(const std::string& path)
{
    try
    {
        return BuiltIn::LoadAll(path);
    }
    catch (const std::exception& error)
    {
        LogManager::Except(error, path);
        return {};
    }
}

AssetRequest LoadBuiltInAsync(const std::string& path, const Type& type)
{
    try
    {
        return BuiltIn::LoadAsync(path, type);
    }
    catch (const std::exception& error)
    {
        LogManager::Except(error, path);
        return {};
    }
}

Ref<Object> AssetOf(const AssetRequest& request)
{
    return request && request.IsDone() ? request.GetAsset() : nullptr;
}

ObjectList AssetsOf(const AssetRequest& request)
{
    return request && request.IsDone() ? request.Result() : ObjectList();
}

} // namespace

ResourceBase::ResourceBase(std::string name, const Type& type, bool sync)
{
    if (name.empty())
    {
        LogManager::Error("Resource Error: name is null!!!");
        return;
    }
    m_Type = &type;
    m_Name = std::move(name);
    m_Sync = sync;
}

void ResourceBase::Construct()
{
    if (m_Name.empty())
        return;
    FillRelativePath();
    if (m_RelativePath.empty() && !SystemSwitch::BundleOrResourceMode())
        LogManager::FormatError("Resource( {0}: {1} ) Error: relativePath is null!!!", m_Name, m_Type->name);
    FillBundleName();
}

std::string ResourceBase::ToString() const
{
    return fmt::format("Resource( {}: {} ): relativePath={} refCount={}", m_Name, m_Type->name,
                       m_RelativePath, m_ReferenceCount);
}

int ResourceBase::Progress() const
{
    return static_cast<int>(std::nearbyint(ProgressImpl() * 100.0f));
}

void ResourceBase::Load()
{
    if (m_ReferenceCount < 0)
        ResetReferenceCount();
    AddReferenceCount();
}

void ResourceBase::Initialize()
{
    m_Initialized = true;
    m_Abandoned = false;
    if (!IsLoaded())
        LoadObject();
}

void ResourceBase::Unload(int count)
{
    m_LastUnloadTime = FrameTime::UnscaledNow();
    SubReferenceCount(count);
    if (m_ReferenceCount < 0)
        LogManager::FormatWarning("Resource( {0} ) amounts of unload: refCount={1}", m_Name,
                                  m_ReferenceCount);
}

void ResourceBase::Release()
{
    ReleaseImpl();
    m_Abandoned = false;
    ResetReferenceCount();
    m_Initialized = false;
}

void ResourceBase::Detach()
{
    // The objects now belong to the caller, so freeing the bundle later must not destroy them.
    SynchronizationReleaseBundleAndResource(false);
    EmptyObject();
    m_Abandoned = false;
    ResetReferenceCount();
    m_Initialized = false;
}

void ResourceBase::ReleaseObject(Ref<Object>& obj)
{
    if (obj)
        ResourceManager::ReleaseAsset(obj);
}

Ref<Object> Resource::Object()
{
    LogManager::FormatError("Resource( {0} ) Object no override!", m_Name);
    return nullptr;
}

ObjectList Resource::ObjectAll()
{
    LogManager::FormatError("Resource( {0} ) ObjectAll no override!", m_Name);
    return {};
}

Ref<Object> Resource::TakeObject(Ref<Engine::Object>& object, const AssetRequest& request)
{
    if (!object && !m_Sync)
        object = AssetOf(request);
    return object;
}

void Resource::AutoUnload(Ref<SceneObject> go)
{
    if (go)
        AutoUnloadByGameObject::Register(go, shared_from_this());
    else
        Unload(1);
}

void Resource::AutoUnload(Ref<Engine::Object> go)
{
    if (go)
        AutoUnloadByGameObject::Register(go, shared_from_this());
    else
        Unload(1);
}

void Resource::ForEach(const std::vector<AssetLoaded<>>& list)
{
    const ResourcePtr self = shared_from_this();
    for (std::size_t index = 0; index < list.size(); ++index)
    {
        if (!IsLoaded())
        {
            LogManager::FormatError("Resource( {0} ) obj lost in the forEach: index={1} count={2}", m_Name,
                                    index, list.size());
            return;
        }
        if (list[index])
            list[index](Object(), self);
    }
}

void Resource::ForEachAll(const std::vector<AssetAllLoaded>& list)
{
    const ResourcePtr self = shared_from_this();
    for (std::size_t index = 0; index < list.size(); ++index)
    {
        if (!IsLoaded())
        {
            LogManager::FormatError("Resource( {0} ) obj lost in the forEach: index={1} count={2}", m_Name,
                                    index, list.size());
            return;
        }
        if (list[index])
            list[index](ObjectAll(), self);
    }
}

// Built-in records.

ResourceSingle::ResourceSingle(std::string name, const Type& type, bool sync)
    : Resource(std::move(name), type, sync)
{
}

void ResourceSingle::FillRelativePath()
{
    m_RelativePath = ResourceManager::GetRelativePath(m_Name, false).value_or("");
}

void ResourceSingle::LoadObject()
{
    if (m_Sync)
    {
        if (m_Object)
            return;
        m_Object = LoadBuiltIn(m_RelativePath, *m_Type);
        if (!m_Object)
            LogManager::FormatError(
                "ResourceSingle( {0} ) sync load resource( {1} ) failure, object is null!", m_Name,
                m_RelativePath);
        return;
    }
    if (m_Object || m_Request)
        return;
    m_Request = LoadBuiltInAsync(m_RelativePath, *m_Type);
    if (!m_Request)
    {
        LogManager::FormatError("ResourceSingle( {0} ) async load resource( {1} ) failure, request is null!",
                                m_Name, m_RelativePath);
        m_Abandoned = true;
    }
}

bool ResourceSingle::IsLoaded() const
{
    return IsSettled(static_cast<bool>(m_Object), m_Request);
}

Ref<Object> ResourceSingle::Object()
{
    return TakeObject(m_Object, m_Request);
}

float ResourceSingle::ProgressImpl() const
{
    if (m_Sync)
        return 1.0f;
    return m_Request ? m_Request.Progress() : 0.0f;
}

void ResourceSingle::ReleaseImpl()
{
    ReleaseObject(m_Object);
    EmptyObject();
}

void ResourceSingle::EmptyObject()
{
    m_Object = nullptr;
    m_Request = {};
}

ResourceAll::ResourceAll(std::string name, const Type& type, bool sync)
    : Resource(std::move(name), type, sync)
{
}

void ResourceAll::FillRelativePath()
{
    m_RelativePath = ResourceManager::GetRelativePath(m_Name, false).value_or("");
}

void ResourceAll::LoadObject()
{
    if (!m_Object.empty())
        return;
    m_Object = LoadAllBuiltIn(m_RelativePath);
    if (m_Object.empty())
        LogManager::FormatError("ResourceAll( {0} ) load all resource( {1} ) failure, object is null!",
                                m_Name, m_RelativePath);
}

void ResourceAll::ReleaseImpl()
{
    for (Ref<Engine::Object>& object : m_Object)
        ReleaseObject(object);
    m_Object.clear();
}

// Bundle records.

void BundleResource::FillRelativePath()
{
    m_RelativePath = ResourceManager::GetRelativePath(m_Name, true).value_or("");
}

void BundleResource::FillBundleName()
{
    m_BundleName = ResourceManager::GetBundlePath(m_Name).value_or("");
    if (m_BundleName.empty())
        LogManager::FormatError("BundleResource( {0} ) structure failure, bundle name is null!!!", m_Name);
}

float BundleResource::ProgressImpl() const
{
    if (m_Sync)
        return 1.0f;
    return m_Request ? m_Request.Progress() : 0.0f;
}

Bundle* BundleResource::TakeBundle()
{
    if (!m_Bundle && !m_BundleName.empty())
        m_Bundle = BundleFactory::Instance().LoadImpl(m_BundleName, true);
    return m_Bundle.get();
}

void BundleResource::ReleaseBundle()
{
    if (m_Bundle)
        std::exchange(m_Bundle, nullptr)->Unload();
}

void BundleResource::SynchronizationReleaseBundleAndResource(bool releaseResourceOn)
{
    if (m_Bundle)
        m_Bundle->ReleaseResourceSwitch(releaseResourceOn);
}

void BundleResource::AsyncSingleCallback(const std::shared_ptr<AssetBundle>&, const BundlePtr& bundle)
{
    if (!bundle)
        return;
    m_Request = bundle->LoadAssetSingleAsync(m_RelativePath);
    if (!m_Request)
        LogManager::FormatError(
            "BundleResource( {0} => {1} ) async load single resource( {2} ) failure, bundle "
            "request is null!",
            m_Name, m_BundleName, m_RelativePath);
}

void BundleResource::AsyncAllCallback(const std::shared_ptr<AssetBundle>&, const BundlePtr& bundle)
{
    if (!bundle)
        return;
    m_Request = bundle->LoadAssetAllAsync(m_RelativePath);
    if (!m_Request)
        LogManager::FormatError("BundleResource( {0} => {1} ) async load all resource( {2} ) failure, bundle "
                                "request is null!",
                                m_Name, m_BundleName, m_RelativePath);
}

BundleAssetSingle::BundleAssetSingle(std::string name, const Type& type, bool sync)
    : BundleResource(std::move(name), type, sync)
{
}

void BundleAssetSingle::LoadObject()
{
    if (m_Sync)
    {
        if (m_Object)
            return;
        Bundle* bundle = TakeBundle();
        if (!bundle)
            return;
        m_Object = bundle->LoadAssetSingleSync(m_RelativePath, *m_Type);
        if (!m_Object)
            LogManager::FormatError("BundleAssetSingle( {0} => {1} ) nonexistent resource: {2}", m_Name,
                                    m_BundleName, m_RelativePath);
        return;
    }
    if (m_Object || m_Request)
        return;
    if (Bundle* bundle = TakeBundle())
        m_Request = bundle->LoadAssetSingleAsync(m_RelativePath, *m_Type);
    if (!m_Request)
    {
        LogManager::FormatError("BundleAssetSingle( {0} => {1} ) async load single resource( {2} ) failure, "
                                "bundle request is null!",
                                m_Name, m_BundleName, m_RelativePath);
        m_Abandoned = true;
    }
}

bool BundleAssetSingle::IsLoaded() const
{
    return IsSettled(static_cast<bool>(m_Object), m_Request);
}

Ref<Object> BundleAssetSingle::Object()
{
    return TakeObject(m_Object, m_Request);
}

void BundleAssetSingle::ReleaseImpl()
{
    m_Object = nullptr;
    m_Request = {};
    ReleaseBundle();
}

template <class Base>
bool BundleAssetArray<Base>::IsLoaded() const
{
    return this->IsSettled(!m_Object.empty(), this->m_Request);
}

template <class Base>
ObjectList BundleAssetArray<Base>::ObjectAll()
{
    if (m_Object.empty() && !this->m_Sync)
        m_Object = AssetsOf(this->m_Request);
    return m_Object;
}

template <class Base>
bool BundleAssetArray<Base>::LoadFromBundle()
{
    Bundle* bundle = this->TakeBundle();
    if (bundle)
        m_Object = bundle->LoadAssetAllSync(this->m_RelativePath, *this->m_Type);
    return bundle != nullptr;
}

template <class Base>
void BundleAssetArray<Base>::StartFromBundle(std::string_view record)
{
    if (this->m_Request)
        return;
    if (Bundle* bundle = this->TakeBundle())
        this->m_Request = bundle->LoadAssetAllAsync(this->m_RelativePath, *this->m_Type);
    if (!this->m_Request)
    {
        LogManager::FormatError(
            "{0}( {1} => {2} ) async load all resource( {3} ) failure, bundle request is null!", record,
            this->m_Name, this->m_BundleName, this->m_RelativePath);
        this->m_Abandoned = true;
    }
}

template <class Base>
void BundleAssetArray<Base>::EmptyObject()
{
    m_Object.clear();
    this->m_Request = {};
    this->ReleaseBundle();
}

BundleAssetAll::BundleAssetAll(std::string name, const Type& type, bool sync)
    : BundleAssetArray(std::move(name), type, sync)
{
}

void BundleAssetAll::LoadObject()
{
    if (!m_Object.empty())
        return;
    if (!m_Sync)
        return StartFromBundle("BundleAssetAll");
    if (LoadFromBundle() && m_Object.empty())
        LogManager::FormatError("BundleAssetAll( {0} => {1} ) nonexistent resource: {2}", m_Name,
                                m_BundleName, m_RelativePath);
}

// Records that take a bundle when the manifest has one, else the built-in folder.

BundleOrResourceAssetSingle::BundleOrResourceAssetSingle(std::string name, const Type& type, bool sync)
    : BundleOrResource(std::move(name), type, sync)
{
}

void BundleOrResource::FillRelativePath()
{
    m_RelativePath = ResourceManager::GetRelativePath(m_Name, true).value_or("");
    m_ResPath = ResourceManager::GetRelativePath(m_Name, false).value_or("");
}

void BundleOrResource::FillBundleName()
{
    m_BundleName = ResourceManager::GetBundlePath(m_Name).value_or("");
    m_UseBundle = !m_BundleName.empty();
}

void BundleOrResourceAssetSingle::LoadObject()
{
    if (m_Sync)
    {
        if (m_Object)
            return;
        if (m_UseBundle)
        {
            if (Bundle* bundle = TakeBundle())
                m_Object = bundle->LoadAssetSingleSync(m_RelativePath, *m_Type);
        }
        else
            m_Object = LoadBuiltIn(m_ResPath, *m_Type);
        if (!m_Object)
            LogManager::FormatError("BundleOrResourceAssetSingle( {0} ) nonexistent resource: {1}", m_Name,
                                    m_UseBundle ? m_RelativePath : m_ResPath);
        return;
    }
    if (m_UseBundle)
    {
        if (m_Request)
            return;
        if (Bundle* bundle = TakeBundle())
            m_Request = bundle->LoadAssetSingleAsync(m_RelativePath, *m_Type);
        if (!m_Request)
        {
            LogManager::FormatError(
                "BundleOrResourceAssetSingle( {0} => {1} ) async load single resource( {2} ) "
                "failure, bundle request is null!",
                m_Name, m_BundleName, m_RelativePath);
            m_Abandoned = true;
        }
        return;
    }
    if (m_ResRequest)
        return;
    m_ResRequest = LoadBuiltInAsync(m_ResPath, *m_Type);
    if (!m_ResRequest)
    {
        LogManager::FormatError(
            "BundleOrResourceAssetSingle( {0} ) async load resource( {1} ) failure, request "
            "is null!",
            m_Name, m_ResPath);
        m_Abandoned = true;
    }
}

bool BundleOrResourceAssetSingle::IsLoaded() const
{
    if (m_Object)
        return true;
    return !m_Sync &&
           (m_Abandoned || (m_Request && m_Request.IsDone()) || (m_ResRequest && m_ResRequest.IsDone()));
}

Ref<Object> BundleOrResourceAssetSingle::Object()
{
    if (m_Sync || m_Object)
        return m_Object;
    if (m_Request && m_Request.IsDone())
        m_Object = AssetOf(m_Request);
    else if (m_ResRequest && m_ResRequest.IsDone())
        m_Object = AssetOf(m_ResRequest);
    return m_Object;
}

float BundleOrResourceAssetSingle::ProgressImpl() const
{
    if (m_Sync)
        return 1.0f;
    if (m_Request)
        return m_Request.Progress();
    return m_ResRequest ? m_ResRequest.Progress() : 0.0f;
}

void BundleOrResourceAssetSingle::ReleaseImpl()
{
    if (!m_UseBundle)
        ReleaseObject(m_Object);
    m_Object = nullptr;
    m_Request = {};
    m_ResRequest = {};
    if (m_UseBundle)
        ReleaseBundle();
}

void BundleOrResourceAssetSingle::EmptyObject()
{
    m_Object = nullptr;
    m_Request = {};
    m_ResRequest = {};
    if (m_UseBundle)
        ReleaseBundle();
}

BundleOrResourceAssetAll::BundleOrResourceAssetAll(std::string name, const Type& type, bool sync)
    : BundleAssetArray(std::move(name), type, sync)
{
}

void BundleOrResourceAssetAll::LoadObject()
{
    if (!m_Object.empty())
        return;
    if (m_UseBundle && !m_Sync)
        return StartFromBundle("BundleOrResourceAssetAll");
    if (m_UseBundle)
        LoadFromBundle();
    else
        m_Object = LoadAllBuiltIn(m_ResPath);
    // The built-in folder is read at once, also for an asynchronous record.
    if (!m_Sync)
        m_Abandoned = m_Object.empty();
    else if (m_Object.empty())
        LogManager::FormatError("BundleOrResourceAssetAll( {0} ) nonexistent resource: {1}", m_Name,
                                m_UseBundle ? m_RelativePath : m_ResPath);
}

void BundleOrResourceAssetAll::ReleaseImpl()
{
    if (!m_UseBundle)
    {
        for (Ref<Engine::Object>& object : m_Object)
            ReleaseObject(object);
    }
    EmptyObject();
}

template class BundleAssetArray<BundleResource>;
template class BundleAssetArray<BundleOrResource>;

} // namespace Orvane
