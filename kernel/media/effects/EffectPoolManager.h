#pragma once

#include "engine/base/OrderedMap.h"
#include "kernel/media/effects/EffectPool.h"

namespace Orvane
{

/// One pool of the manager's asset.
struct EffectPoolContainer
{
    /// Install one effect a frame.
    bool delay = true;
    std::string poolName{EffectPool::DEFAULT_POOL_NAME};
    std::vector<EffectPoolElement> elements;

    ORVANE_TYPE(EffectPoolContainer, void, delay, poolName, elements)
};

/// The manager's data asset. Only `pools` is read at run time.
struct EffectPoolManagerSO
{
    std::string managerName = "default";
    std::vector<std::string> poolsName;
    std::vector<EffectPoolContainer> pools;

    ORVANE_TYPE(EffectPoolManagerSO, void, managerName, poolsName, pools)
};

/// Builds the effect pools from its data asset when `Initialize` is called, as children of its own object,
/// and registers them by name. Nearly all callers use `DefaultPool`. The component created last is the
/// instance.
class EffectPoolManager final : public Engine::Component
{
public:
    static constexpr std::string_view CachePath = "Assets/AddressData/Data/SO/";

    static Engine::Ref<EffectPoolManager> Instance();
    /// Forgets the pools, then builds them from the asset at `databaseName` + ".asset".
    static void Initialize();
    /// Forgets the pools; their objects stay until the manager's object goes.
    static void Exit();
    /// Clears every pool by the cache modes of its effects.
    static void Clear();

    /// Null while no pool has the default name.
    static Engine::Ref<EffectPool> DefaultPool();
    static void SetDefaultPoolName(std::string_view poolName);
    static const Engine::OrderedMap<std::string, Engine::Ref<EffectPool>>& Pools();

    Engine::Ref<EffectPool> GetPool(std::string_view name) const;
    int GetPoolsCount() const { return static_cast<int>(m_CurrentPools.size()); }

    /// The address of the manager's asset without ".asset".
    std::string databaseName;
    int selectedIndex = 0;
    bool showArray = false;

private:
    void OnCreate() override;
    void OnDestroy() override;

    void Install();
    void Build(const EffectPoolManagerSO& asset);
    void Forget();

    std::vector<Engine::Ref<EffectPool>> m_CurrentPools;

    ORVANE_TYPE(EffectPoolManager, Engine::Component, databaseName, selectedIndex, showArray)
};

} // namespace Orvane
