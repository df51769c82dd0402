/*
 * Keeps one counted record for each bundle name and opens a bundle's file after starting on the
 * files it depends on. A load finds or makes the record, takes a reference and, unless the record
 * is loaded already, opens the dependencies and then the file, either at once or through a
 * request. The callbacks of asynchronous loads wait in `m_AsyncDict` until `AsyncTick` finds the
 * bundle and its dependencies loaded. Giving back a reference only lowers the count; the file is
 * closed later by `NotifyBundles`, or at once by `ImmediateRelease`. A freed record stays in
 * `m_Bundles`, and the next load opens its file again.
 */
#include "kernel/assets/BundleFactory.h"

#include "kernel/assets/ResourceManager.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/pools/ListPool.h"

#include <cmath>

namespace Orvane
{

using namespace Engine;

namespace
{

// Halves go to the even number in the default rounding mode: 0.125 gives 12.5 and then 12, while
// 0.375 gives 37.5 and then 38.
int WholePercent(float progress)
{
    return static_cast<int>(std::nearbyint(progress * 100.0f));
}

} // namespace

BundleBase::BundleBase(std::string name, bool sync)
{
    // An empty name leaves the record unnamed, and `Fill` then looks for neither a file nor
    // dependencies.
    if (name.empty())
    {
        LogManager::Error("Bundle Error: name is null!!!");
        return;
    }
    m_Sync = sync;
    m_Name = std::move(name);
}

void BundleBase::Fill()
{
    if (m_Name.empty())
        return;
    // Without a file the dependencies are not looked up either. The factory still keeps the
    // record, so the search is not repeated for that name.
    m_Path = ResourceManager::FindBundleFilename(m_Name).value_or("");
    if (m_Path.empty())
        LogManager::FormatError("Bundle( {0} ) path not exist!!!", m_Name);
    else
        FillDependencies();
}

std::string BundleBase::ToString() const
{
    return fmt::format("Bundle( {} ): path={}, refCount={}, sync={}", m_Name, m_Path, m_ReferenceCount,
                       m_Sync ? "True" : "False");
}

int BundleBase::Progress() const
{
    return WholePercent(ProgressImpl());
}

void BundleBase::Initialize()
{
    m_Initialized = true;
    if (!IsLoaded())
        LoadBundle();
}

void BundleBase::Load()
{
    // A surplus of unloads must not swallow the new reference: from -2 the count goes to 0 and
    // then to 1, where adding alone would leave -1 and the bundle would still be due for release.
    if (m_ReferenceCount < 0)
        ZeroReferenceCount();
    AddReferenceCount();
}

void BundleBase::Unload()
{
    SubReferenceCount();
    if (m_ReferenceCount < 0)
        LogManager::FormatWarning("Bundle( {0} ) amounts of unload: refCount={1}", m_Name, m_ReferenceCount);
}

void BundleBase::Release()
{
    // This must come before the flag is cleared, because `ReleaseImpl` does nothing on a record
    // that is not initialized.
    ReleaseImpl(m_ReleaseRes);
    ZeroReferenceCount();
    m_Initialized = false;
}

Bundle::Bundle(std::string name, bool sync) : BundleBase(std::move(name), sync) {}

const std::shared_ptr<AssetBundle>& Bundle::GetAssetBundle()
{
    // The result of a finished request is fetched on first use and then kept. Until the request is
    // done the caller gets null.
    if (!m_AssetBundle && !m_Sync && m_Request.IsDone())
        m_AssetBundle = m_Request.Result();
    return m_AssetBundle;
}

bool Bundle::IsSelfLoaded() const
{
    // A finished request counts as loaded even before `GetAssetBundle` has fetched its result, so
    // a loaded record is no proof of a bundle; `Guard` checks for that.
    return m_AssetBundle || (!m_Sync && m_Request && m_Request.IsDone());
}

bool Bundle::IsDependenciesLoaded() const
{
    return std::ranges::all_of(m_Dependencies,
                               [](const BundlePtr& dependency) { return dependency->IsLoaded(); });
}

float Bundle::ProgressImpl() const
{
    if (m_Sync)
        return 1.0f;
    return m_Request ? m_Request.Progress() : 0.0f;
}

void Bundle::FillDependencies()
{
    for (const std::string& dependency : ResourceManager::GetBundleDependencies(m_Name))
    {
        if (dependency == m_Name)
            continue;
        // Records that cannot be had are left out, so the loops over `m_Dependencies` need no null
        // check.
        if (BundlePtr record = BundleFactory::Instance().GetBundleImpl(dependency, m_Sync))
            m_Dependencies.push_back(std::move(record));
    }
}

void Bundle::LoadBundle()
{
    LoadDependencies();
    LoadFile();
}

void Bundle::LoadDependencies()
{
    // The references are held already when the file is asked for again, for example while its
    // request is still running. Taking them a second time would leave the dependencies with counts
    // that the single round of unloads in `ReleaseImpl` could not bring back to 0.
    if (std::exchange(m_HoldsDependencies, true))
    {
        for (const BundlePtr& dependency : m_Dependencies)
        {
            if (!dependency->IsLoaded())
                dependency->LoadBundle();
        }
        return;
    }
    for (const BundlePtr& dependency : m_Dependencies)
    {
        BundleFactory::Instance().TakeReference(*dependency);
        // `NeedRelease` skips records without this flag, so the dependency could not be freed
        // after its last reference is gone.
        dependency->m_Initialized = true;
        if (!dependency->IsLoaded())
            dependency->LoadBundle();
    }
}

void Bundle::LoadFile()
{
    // A request that is still running also stops here; otherwise a second load would open the same
    // file twice.
    if (m_AssetBundle || m_Request)
        return;
    if (m_Sync)
    {
        // A failed open is logged and leaves `m_AssetBundle` empty, so the next load tries again.
        try
        {
            m_AssetBundle = AssetBundle::LoadFromFile(m_Path);
        }
        catch (const std::exception& error)
        {
            LogManager::FormatError("Bundle( {0} ) LoadFromFile( {1} ) Exception: {2}", m_Name, m_Path,
                                    error.what());
        }
        return;
    }
    try
    {
        m_Request = AssetBundle::LoadFromFileAsync(m_Path);
    }
    catch (const std::exception& error)
    {
        LogManager::FormatError("Bundle( {0} ) LoadFromFileAsync( {1} ) Exception: {2}", m_Name, m_Path,
                                error.what());
    }
}

void Bundle::ReleaseImpl(bool unloadAllLoadedObjects)
{
    if (!m_Initialized)
        return;
    // A load that is still under way would open the file after all, and nothing would close it.
    if (!m_AssetBundle && m_Request)
        m_AssetBundle = m_Request.Result();
    if (m_AssetBundle)
        m_AssetBundle->Unload(unloadAllLoadedObjects);
    // This only lowers the counts. A dependency that reaches 0 here keeps its file open until a
    // release pass picks it.
    if (std::exchange(m_HoldsDependencies, false))
    {
        for (const BundlePtr& dependency : m_Dependencies)
            dependency->Unload();
    }
    m_AssetBundle = nullptr;
    m_Request = {};
}

void Bundle::ForEach(const std::vector<BundleLoaded>& list, const BundlePtr& self)
{
    for (std::size_t index = 0; index < list.size(); ++index)
    {
        // Checked before each callback, because an earlier one may have released the bundle.
        if (!IsLoaded())
        {
            LogManager::FormatError("Bundle( {0} ) asset lost in the forEach: index={1} count={2}", m_Name,
                                    index, list.size());
            return;
        }
        if (list[index])
            list[index](GetAssetBundle(), self);
    }
}

template <class Result, class Loader>
Result Bundle::Guard(bool sync, std::string_view kind, std::string_view assetName, const Type* type,
                     const Loader& load)
{
    // Builds the description only when something is logged, such as `AssetSingle ui->icon` for a
    // load without a type.
    const auto what = [&] {
        return fmt::format("{} {}->{}{}", kind, m_Name, assetName,
                           type ? fmt::format("( {} )", type->name) : "");
    };
    // Only this record's own bundle is needed here; whether the dependencies are loaded is not
    // checked.
    const std::shared_ptr<AssetBundle>& bundle = GetAssetBundle();
    if (!bundle)
    {
        LogManager::Error(fmt::format("{} Load {} AssetBundle is null!!", sync ? "Sync" : "Async", what()));
        return {};
    }
    try
    {
        return load(*bundle, type ? *type : TypeOf<Object>());
    }
    catch (const std::exception& error)
    {
        LogManager::Error(fmt::format("Load {} Exception: {}", what(), error.what()));
        return {};
    }
}

Ref<Object> Bundle::LoadSingleSync(std::string_view assetName, const Type* type)
{
    return Guard<Ref<Object>>(
        true, "AssetSingle", assetName, type,
        [&](AssetBundle& bundle, const Type& kind) { return bundle.LoadAsset(assetName, kind); });
}

AssetRequest Bundle::LoadSingleAsync(std::string_view assetName, const Type* type)
{
    return Guard<AssetRequest>(
        false, "AssetSingle", assetName, type,
        [&](AssetBundle& bundle, const Type& kind) { return bundle.LoadAssetAsync(assetName, kind); });
}

ObjectList Bundle::LoadAllSync(std::string_view assetName, const Type* type)
{
    return Guard<ObjectList>(true, "AssetAll", assetName, type, [&](AssetBundle& bundle, const Type& kind) {
        return bundle.LoadAssetWithSubAssets(assetName, kind);
    });
}

AssetRequest Bundle::LoadAllAsync(std::string_view assetName, const Type* type)
{
    return Guard<AssetRequest>(false, "AssetAll", assetName, type,
                               [&](AssetBundle& bundle, const Type& kind) {
                                   return bundle.LoadAssetWithSubAssetsAsync(assetName, kind);
                               });
}

BundlePtr BundleFactory::GetBundleImpl(const std::string& key, bool sync)
{
    if (key.empty())
    {
        LogManager::Error("BundleFactory get bundle name is null!");
        return nullptr;
    }
    // A cached record keeps the mode it was made with: `sync` counts only for the call that makes
    // the record.
    if (const BundlePtr* cached = m_Bundles.TryGet(key))
        return *cached;
    // While A is being made, its dependency B asks for A and gets nothing, so B's list leaves A
    // out. The lists therefore never form a circle, and the recursion in `IsLoaded` and
    // `LoadBundle` comes to an end.
    if (std::ranges::count(m_Making, key) > 0)
        return nullptr;

    m_Making.push_back(key);
    auto bundle = std::make_shared<Bundle>(key, sync);
    try
    {
        bundle->Fill();
    }
    catch (...)
    {
        // A name left in `m_Making` would be refused on every later call.
        std::erase(m_Making, key);
        throw;
    }
    std::erase(m_Making, key);
    m_Bundles.insert_or_assign(key, bundle);
    return bundle;
}

void BundleFactory::TakeReference(Bundle& bundle)
{
    // The count has to be read before `Load` raises it. Without this step `NotifyBundles` could
    // skip its scan and leave the bundle open.
    if (bundle.ReferenceCount() <= 0)
        ++m_UpdateCount;
    bundle.Load();
}

BundlePtr BundleFactory::LoadImpl(const std::string& name, bool sync)
{
    BundlePtr bundle = GetBundleImpl(name, sync);
    if (!bundle)
        return nullptr;
    TakeReference(*bundle);
    bundle->m_Initialized = true;
    if (!bundle->IsLoaded())
        bundle->LoadBundle();
    return bundle;
}

BundlePtr BundleFactory::LoadBundleAsync(const std::string& bundleName, BundleLoaded loaded)
{
    BundlePtr bundle = LoadImpl(bundleName, false);
    // The callback never runs inside this call, even when the bundle is loaded already; it waits
    // for the next `AsyncTick`. Without a callback no group is made.
    if (bundle && loaded)
    {
        AsyncElement& group = m_AsyncDict[bundleName];
        group.m_Bundle = bundle;
        group.m_LoadedList.push_back(std::move(loaded));
    }
    return bundle;
}

void BundleFactory::Unload(const BundlePtr& bundle)
{
    if (bundle)
        bundle->Unload();
}

void BundleFactory::Unload(const std::string& name)
{
    if (const BundlePtr* bundle = m_Bundles.TryGet(name))
        (*bundle)->Unload();
}

void BundleFactory::ImmediateRelease(const std::string& name)
{
    if (const BundlePtr* bundle = m_Bundles.TryGet(name))
        (*bundle)->Release();
    m_AsyncDict.erase(name);
}

void BundleFactory::AsyncTick()
{
    if (m_AsyncDict.empty())
        return;
    // Callbacks may add groups or erase them, so the loop goes over a copy of the names and looks
    // each group up again.
    ScratchList<std::string> names;
    for (const auto& [name, group] : m_AsyncDict)
        names->push_back(name);

    for (const std::string& name : *names)
    {
        AsyncElement* group = m_AsyncDict.TryGet(name);
        if (!group)
            continue;
        if (group->m_Bundle && !group->m_LoadedList.empty())
        {
            if (!group->m_Bundle->IsLoaded())
                continue;
            // The record and the callbacks are taken out of the group first, because a callback
            // may call `ImmediateRelease`, which erases the group.
            const BundlePtr bundle = group->m_Bundle;
            const std::vector<BundleLoaded> callbacks = std::exchange(group->m_LoadedList, {});
            bundle->ForEach(callbacks, bundle);
        }
        m_ReleaseAsync.push_back(name);
    }

    // A callback may have added to a group that had finished; that group waits for the next tick.
    for (const std::string& name : m_ReleaseAsync)
    {
        const AsyncElement* group = m_AsyncDict.TryGet(name);
        if (group && group->m_LoadedList.empty())
            m_AsyncDict.erase(name);
    }
    m_ReleaseAsync.clear();
}

void BundleFactory::Update()
{
    if (!m_Bundles.empty())
        NotifyBundles();
}

void BundleFactory::NotifyBundles()
{
    if (m_UpdateCount >= 1)
    {
        for (const auto& [name, bundle] : m_Bundles)
        {
            if (bundle->NeedRelease())
                m_ReleaseBundles.push_back(bundle);
        }
    }
    // Bundles are collected first and released afterwards. If A holds the only reference to B, the
    // pass that frees A brings B to 0, and B goes in the next pass. `m_UpdateCount` was 2 after
    // loading both, so it is still 1 then and lets that scan run.
    for (const BundlePtr& bundle : m_ReleaseBundles)
    {
        bundle->Release();
        --m_UpdateCount;
    }
    m_ReleaseBundles.clear();
}

void BundleFactory::Log() const
{
    LogManager::Debug("-----BundleFactory Log-----");
    LogManager::FormatDebug("--bundle count: all={0} current={1}", m_Bundles.size(), m_UpdateCount);
    for (const auto& [name, bundle] : m_Bundles)
        LogManager::FormatDebug("----bundle: {0} refCount={1}", name, bundle->ReferenceCount());
}

} // namespace Orvane
