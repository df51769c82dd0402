#pragma once

#include "kernel/data/DataSOConfigBase.h"

namespace Orvane::inline Data
{

template <class T>
using DataFunc = Engine::Action<const T&>;

/// Hands out the configuration tables, on the main thread. The table `T` is the data asset "SO/T.asset"; it
/// is loaded once and kept until `Exit`. A load that fails is tried again by the next request.
///
///     DataSOManager::AsyncGet<GridSOConfig>([](const GridSOConfig& grids) { Build(grids.Get(1)); });
class DataSOManager
{
public:
    DataSOManager() = delete;

    static constexpr std::string_view mc_Prefix = "SO/";

    /// Blocks unless the table is cached. Null, with an error, when it cannot be loaded.
    template <std::derived_from<IDataSO> T>
    static const T* Get()
    {
        return static_cast<const T*>(Get(SlotOf<T>()));
    }

    /// The table when it is cached; null otherwise, without starting a load.
    template <std::derived_from<IDataSO> T>
    static const T* Cached()
    {
        return static_cast<const T*>(TableIn(SlotOf<T>()));
    }

    /// Calls back inside the call when the table is cached, else after its load, in the order of asking. When
    /// the load fails, nobody is called.
    template <std::derived_from<IDataSO> T>
    static void AsyncGet(DataFunc<T> callback)
    {
        if (callback)
            AsyncGet(Engine::TypeOf<T>(),
                     [callback](const IDataSO& table) { callback(static_cast<const T&>(table)); });
    }

    /// Starts the load ahead of need, so that a later `Get` does not block.
    template <std::derived_from<IDataSO> T>
    static void Perch()
    {
        Perch(Engine::TypeOf<T>());
    }

    /// What follows a table that its content holds but that could not be loaded, besides its error line: the
    /// handler is given a retry, which loads the table again. Until that load has come, the table counts as
    /// loading: whoever waits for it, or asks for it meanwhile, is called once it is in. Without a handler
    /// the waiting callers are dropped. The start-up sets one, since it cannot go on without its tables.
    using LoadFailure = Engine::Action<Engine::Action<>>;
    static void SetLoadFailure(LoadFailure handler);

    /// True while a table is loading, or waits for the retry of a load that failed.
    static bool Loading();

    /// Gives every table back, when the services stop; waiting callers are dropped without a call. A later
    /// request loads the table anew.
    static void Exit();

    /// Counts the tables cached and given back so far: while it stands, every table that was cached is
    /// still the one cached, so what was found in it holds.
    static std::uint64_t Changes();

    /// The address of a table's asset.
    static std::string ConvertKey(const Engine::Type& type);

private:
    /// What is known of one table class. A slot is made on first use and never moved or removed: it is
    /// looked up once for each class and held, and it tells at every use which table is cached now.
    struct Slot;
    struct State;

    template <class T>
    static Slot& SlotOf()
    {
        static Slot& slot = SlotOf(Engine::TypeOf<T>());
        return slot;
    }

    static Slot& SlotOf(const Engine::Type& type);
    static const IDataSO* TableIn(const Slot& slot);
    static const IDataSO* Get(Slot& slot);
    static void AsyncGet(const Engine::Type& type, DataFunc<IDataSO> callback);
    static void Perch(const Engine::Type& type);
};

} // namespace Orvane::inline Data
