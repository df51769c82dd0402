#pragma once

#include "engine/content/Handle.h"
#include "engine/scene/SceneObject.h"
#include "kernel/data/tables/EffectCacheMode.h"

#include <map>

namespace Orvane
{

/// One effect of a pool, as the manager's asset lists it.
struct EffectPoolElement
{
    /// Ids of 0 or less are skipped.
    int id = -1;
    /// Copies made when a `Forever` or `ByClear` effect is installed.
    int cacheBase = 0;
    EffectCacheMode cacheMode = EffectCacheMode::ByLoad;
    /// The effect's asset name; folders and an extension are cut off.
    std::string prefab;

    ORVANE_TYPE(EffectPoolElement, void, id, cacheBase, cacheMode, prefab)
};

/// Marks a copy with the id of the effect that made it.
class EffectIdentify final : public Engine::Component
{
public:
    int id = -1;

    ORVANE_TYPE(EffectIdentify, Engine::Component, id)
};

/// A named pool of short-lived effect copies, one template for each effect id. Copies are lent out and given
/// back instead of being made and destroyed each time. A lent copy hears "OnBorrow" once it is active and
/// "OnRevert" before it is taken back; the copy arrives through `preActivated` while it is still inactive, so
/// that the borrower may place it. The effects of the pool's elements and of every row of the effect-pool
/// table become templates. Main thread only.
class EffectPool final : public Engine::Component
{
public:
    using Lent = Engine::Action<Engine::Ref<Engine::Transform>>;
    using LentMany = Engine::Action<std::vector<Engine::Ref<Engine::Transform>>>;

    struct LoadParameter
    {
        int identify = 0;
        int count = 0;
    };

    /// The copies and the loaded asset of one effect.
    class Template
    {
    public:
        using Request = std::function<void()>;

        /// Logs and stays unusable with an empty name.
        Template(Engine::Ref<Engine::Transform> pool, int id, int cacheBase, EffectCacheMode mode,
                 std::string name);

        void Initialize();
        void Exit();
        void Clear();
        void Load(int count);
        void Unload();
        void LoadCache(int count);
        void UnloadCache();
        void ManualLoad(int count);
        void ManualUnload();
        void Borrow(Lent func);
        void Borrows(int count, LentMany func);
        void Instantiate(Lent func);
        void Instantiates(int count, LentMany func);
        /// Takes back a copy of this effect; destroys anything else.
        void Revert(Engine::Ref<Engine::Transform> effect);

        /// The free copies.
        int Count() const { return static_cast<int>(m_List.size()); }
        int OccupiedCount() const { return static_cast<int>(m_Occupied.size()); }
        int ID() const { return m_ID; }
        EffectCacheMode Mode() const { return m_Mode; }
        const std::string& Name() const { return m_Name; }
        bool IsInitialized() const { return m_Init; }
        Engine::Ref<Engine::SceneObject> Effect() const { return m_Obj; }
        Engine::Ref<Engine::SceneObject> Mount() const { return m_Mount; }

    private:
        void Arrive(Engine::Ref<Engine::SceneObject> effect, const Engine::AnyHandle& handle);
        Engine::Ref<Engine::Transform> NewCopy() const;
        Engine::Ref<Engine::Transform> TakeFree();
        /// Runs at once with the effect asset held, else once it has arrived.
        void WhenLoaded(Request request);
        void DestroyAll(std::vector<Engine::Ref<Engine::Transform>>& copies);

        bool m_Init = false;
        int m_ID = -1;
        int m_Base = 0;
        EffectCacheMode m_Mode = EffectCacheMode::ByLoad;
        Engine::Ref<Engine::SceneObject> m_Obj;
        Engine::AnyHandle m_Handle;
        Engine::Ref<Engine::SceneObject> m_Mount;
        std::vector<Request> m_Await;
        std::string m_Name;
        std::vector<Engine::Ref<Engine::Transform>> m_List;
        std::vector<Engine::Ref<Engine::Transform>> m_Occupied;
        std::weak_ptr<Template> m_Self;
        bool m_Loading = false;
        int m_PendingCount = 0;

        friend class EffectPool;
    };

    static constexpr std::string_view DEFAULT_POOL_NAME = "OrvaneEffectPool";

    /// Installs the templates, one a frame when the delay is set.
    void Initialize();
    /// Clears every template by its cache mode.
    void Clear();
    void Exit();

    void DelayOn() { m_Delay = true; }
    void DelayOff() { m_Delay = false; }
    void SetDelayInstall(bool delay) { m_Delay = delay; }
    void SetPoolName(std::string poolName) { m_PoolName = std::move(poolName); }
    void SetPoolElements(std::vector<EffectPoolElement> elements) { m_Elements = std::move(elements); }
    const std::string& PoolName() const { return m_PoolName; }
    void DetectionCache() { m_NoCache = false; }

    void Borrow(int identify, Engine::Action<> reverted, Lent preActivated);
    void Borrow(std::string_view name, Engine::Action<> reverted, Lent preActivated);
    void Borrow(int identify, Lent preActivated);
    void Borrow(std::string_view name, Lent preActivated);
    void Borrows(int identify, int count, Engine::Action<> reverted, LentMany preActivated);
    void Borrows(std::string_view name, int count, Engine::Action<> reverted, LentMany preActivated);
    void Borrows(int identify, int count, LentMany preActivated);
    void Borrows(std::string_view name, int count, LentMany preActivated);

    /// Takes a copy back; one that no template of this pool made is destroyed.
    void Revert(Engine::Ref<Engine::Transform> effect);

    /// Preload and release `ByLoad` effects.
    void LoadEffect(const LoadParameter& parameter);
    void LoadEffects(std::span<const LoadParameter> parameters);
    void UnloadEffect(int identify);
    void UnloadEffects(std::span<const int> identifies);

    bool FindTemplate(int identify, std::shared_ptr<Template>& result) const;
    bool FindTemplate(std::string_view name, std::shared_ptr<Template>& result) const;
    /// The bare name: after the last "/", before the last ".".
    static bool CheckEffectName(std::string_view name, std::string& result);

private:
    void OnDestroy() override { Exit(); }

    void FillTemplates();
    void AddTemplate(int id, int cacheBase, EffectCacheMode mode, std::string_view prefab);
    void InitializeTemplate(int id);
    Engine::Routine InstallStepByStep();
    void InstallAtOnce();
    void Lend(int identify, std::optional<Engine::Action<>> reverted, Lent preActivated);
    void LendByName(std::string_view name, std::optional<Engine::Action<>> reverted, Lent preActivated);
    void LendMany(int identify, int count, std::optional<Engine::Action<>> reverted, LentMany preActivated);
    void LendManyByName(std::string_view name, int count, std::optional<Engine::Action<>> reverted,
                        LentMany preActivated);
    static void Activate(Engine::Ref<Engine::Transform> copy,
                         const std::optional<Engine::Action<>>& reverted);

    bool m_Delay = true;
    bool m_NoCache = false;
    std::string m_PoolName{DEFAULT_POOL_NAME};
    std::vector<EffectPoolElement> m_Elements;
    std::map<int, std::shared_ptr<Template>> m_Templates;
    std::map<std::string, int, std::less<>> m_Indexes;
    Engine::RoutineHandle m_Install;
    /// Grows at each fill and exit, so that a table which arrives for an earlier install adds nothing.
    std::uint64_t m_Installs = 0;

    ORVANE_TYPE(EffectPool, Engine::Component, m_Delay, m_PoolName, m_Elements)
};

} // namespace Orvane
