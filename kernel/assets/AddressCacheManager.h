#pragma once

#include "engine/base/OrderedMap.h"
#include "engine/scene/SceneObject.h"

namespace Orvane
{

/// Keeps object templates that are addressed by a positive id: the address of id 12 is "Cache12.prefab",
/// unless the global table gives another prefix and postfix. Each template is loaded once and kept until it
/// is removed; callers that ask while it loads are served, in order, when it arrives. Main thread only.
class AddressCacheManager
{
public:
    using Func = Engine::Action<Engine::Ref<Engine::SceneObject>>;

    /// One waiting caller: for the template itself, or for a copy.
    class FuncGroup
    {
    public:
        FuncGroup(bool origin, Func func) : m_Origin(origin), m_Func(std::move(func)) {}
        void Loaded(Engine::Ref<Engine::SceneObject> go);

    private:
        bool m_Origin;
        Func m_Func;
    };

    /// The bookkeeping of one id.
    class Element
    {
    public:
        bool IsLoading() const { return m_Loading; }
        void LoadOn() { m_Loading = true; }
        void LoadOff() { m_Loading = false; }
        void Add(Func loaded, bool origin) { m_Group.emplace_back(origin, std::move(loaded)); }

        /// Serves the waiting callers in order of request.
        void Loaded(Engine::Ref<Engine::SceneObject> go);

        /// Drops the waiting callers without calling them.
        void Clear();

    private:
        bool m_Loading = false;
        std::vector<FuncGroup> m_Group;
    };

    /// Takes the prefix and postfix from the global table, once it has arrived.
    static void Initialize();
    static void Exit() { Clear(); }

    /// Drops the waiting callers and releases every template.
    static void Clear();

    /// An empty value stays empty.
    static void SetCacheParameters(std::string_view prefix, std::string_view postfix);
    static std::string ConvertName(int id);

    /// Throws `std::invalid_argument` for a name that holds no id.
    static int ConvertID(std::string_view name);

    /// Loads the template before the call returns, unless it is cached or loading.
    static void LoadSync(int id);

    /// Loads the ids one a frame on `runner`, with `progress(done, count)` after each.
    static void Preload(Engine::Ref<Engine::Component> runner, const std::vector<int>& idList,
                        Engine::Action<> finished, Engine::Action<int, int> progress = {});

    static void InstantiateCache(int id, Func func) { Request(id, std::move(func), false); }
    static void OriginCache(int id, Func func) { Request(id, std::move(func), true); }
    static void RemoveCache(int id);

    static bool IsCached(int id);

private:
    static void Request(int id, Func func, bool origin);
    static void LoadCache(int id, Func func, bool origin);
    static Engine::Routine LoadImpl(std::vector<int> idList, Engine::Action<> finished,
                                    Engine::Action<int, int> progress);
};

} // namespace Orvane
