/*
 * Builds effect pools from a data asset and keeps a registry of them by name for the whole
 * program. The static functions work on one shared state: the current instance, the default pool
 * name and the registry. `Initialize` has the instance load its asset, and the pools appear only
 * once that load is done, so `DefaultPool` can be null for a while. Each manager also lists the
 * pools it built itself, which lets its destruction take out its own entries and leave those of
 * another manager.
 */
#include "kernel/media/effects/EffectPoolManager.h"

#include "engine/base/Immortal.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/log/LogManager.h"

#include <fmt/format.h>

namespace Orvane
{

using namespace Engine;

namespace
{

// State shared by all managers. The default name lives here and not in a component, so it can be
// set before a manager exists.
struct ManagerState
{
    Ref<EffectPoolManager> instance;
    std::string defaultPoolName{EffectPool::DEFAULT_POOL_NAME};
    OrderedMap<std::string, Ref<EffectPool>> pools;
};

ManagerState& State()
{
    return Immortal<ManagerState>();
}

constexpr std::string_view mc_AssetExtension = ".asset";

} // namespace

Ref<EffectPoolManager> EffectPoolManager::Instance()
{
    return State().instance;
}

void EffectPoolManager::Initialize()
{
    const Ref<EffectPoolManager> instance = Instance();
    if (!instance)
        return LogManager::Error("EffectPoolManager initialize instance is null!!!");
    instance->Install();
}

void EffectPoolManager::Exit()
{
    const Ref<EffectPoolManager> instance = Instance();
    if (!instance)
        return LogManager::Error("EffectPoolManager exit instance is null!!!");
    instance->Forget();
}

void EffectPoolManager::Clear()
{
    // Walks a copy of the registry, so a change to it during a pool's `Clear` does not disturb the
    // loop.
    for (const auto& [name, pool] : OrderedMap(State().pools))
    {
        if (pool)
            pool->Clear();
    }
}

// Looked up by name at each call, so a new default name takes effect at once, and a pool built
// later under that name is found without further steps.
Ref<EffectPool> EffectPoolManager::DefaultPool()
{
    const ManagerState& state = State();
    const auto found = state.pools.find(state.defaultPoolName);
    return found != state.pools.end() ? found->second : nullptr;
}

void EffectPoolManager::SetDefaultPoolName(std::string_view poolName)
{
    if (!poolName.empty())
        State().defaultPoolName = poolName;
}

const OrderedMap<std::string, Ref<EffectPool>>& EffectPoolManager::Pools()
{
    return State().pools;
}

// Searches only the pools that this manager built. If two of them share a name, this returns the
// earlier one, while the registry holds the later one.
Ref<EffectPool> EffectPoolManager::GetPool(std::string_view name) const
{
    if (name.empty())
        return nullptr;
    for (const Ref<EffectPool>& pool : m_CurrentPools)
    {
        if (pool && pool->PoolName() == name)
            return pool;
    }
    return nullptr;
}

void EffectPoolManager::OnCreate()
{
    State().instance = this;
}

void EffectPoolManager::OnDestroy()
{
    ManagerState& state = State();
    for (const Ref<EffectPool>& pool : m_CurrentPools)
    {
        // A manager created later may have registered its own pool under the same name. The entry
        // is erased only if it still refers to this manager's pool.
        if (const auto found = state.pools.find(pool ? pool->PoolName() : std::string());
            found != state.pools.end() && found->second == pool)
            state.pools.erase(found);
    }
    m_CurrentPools.clear();
    // A newer manager may have taken over as the instance, and then it stays.
    if (state.instance == this)
        state.instance = nullptr;
}

// Empties the whole registry, including pools registered by other managers, but only this
// manager's own list.
void EffectPoolManager::Forget()
{
    State().pools.clear();
    m_CurrentPools.clear();
}

void EffectPoolManager::Install()
{
    Forget();
    // The manager may be destroyed during the load. `self` then tests false, and the callback
    // releases the handle without building or warning.
    const Ref<EffectPoolManager> self = this;
    const std::string address = databaseName + std::string(mc_AssetExtension);
    AddressManager::LoadAssetAsync<DataAsset>(
        address,
        AddressManager::Loaded<Ref<DataAsset>>(
            [self, address](Ref<DataAsset> asset, const AssetHandle<DataAsset>& handle) {
                const std::shared_ptr<EffectPoolManagerSO> pools =
                    asset ? asset->Get<EffectPoolManagerSO>() : nullptr;
                // Without its pools every effect is missing: that is said once, here, unless it is the
                // refusal of a bundle that play goes on without, which the address manager has named.
                if (pools && self)
                    self->Build(*pools);
                else if (!pools && (asset || !AddressManager::IsNamedRefusal(handle.Error())))
                    LogManager::Warning(fmt::format("EffectPoolManager has no effect pools: {}: {}", address,
                                                    asset ? std::string("no pool list") : handle.Error()));
                // Released on every path, and only after `Build` has finished reading the pool
                // list.
                handle.Release();
            }));
}

void EffectPoolManager::Build(const EffectPoolManagerSO& asset)
{
    for (const EffectPoolContainer& container : asset.pools)
    {
        const Ref<SceneObject> object = SceneObject::Create(container.poolName);
        object->GetTransform().SetParent(&GetTransform(), KeepPose::World);
        const Ref<EffectPool> pool = object->AddComponent<EffectPool>();
        pool->SetDelayInstall(container.delay);
        pool->SetPoolName(container.poolName);
        pool->SetPoolElements(container.elements);
        // Comes after the setters, because `Initialize` reads the delay and the elements as it
        // starts the install.
        pool->Initialize();
        m_CurrentPools.push_back(pool);
        // A later container with the same name replaces the earlier entry; both pools stay in
        // `m_CurrentPools`.
        State().pools[container.poolName] = pool;
    }
}

} // namespace Orvane
