#pragma once

#include "kernel/core/pools/ObjectPool.h"
#include "kernel/core/runtime/ProcessWide.h"

#include <mutex>

namespace Orvane
{

/// The process-wide pool of scratch lists of one element type, for any thread. `ScratchList` pairs the calls.
template <class T>
class ListPool
{
public:
    using List = std::vector<T>;

    /// An empty list, with the capacity that it had when it was reverted.
    static std::shared_ptr<List> Borrow()
    {
        State& state = ProcessWide<State>();
        const std::lock_guard guard(state.lock);
        return state.pool.Borrow();
    }

    /// Empties the list, which the caller must not touch again.
    static void Revert(std::shared_ptr<List> list)
    {
        State& state = ProcessWide<State>();
        const std::lock_guard guard(state.lock);
        state.pool.Revert(std::move(list));
    }

    /// Drops the idle lists; borrowed ones may still be reverted.
    static void Clear()
    {
        State& state = ProcessWide<State>();
        const std::lock_guard guard(state.lock);
        state.pool.Clear();
    }

private:
    static void Empty(List& list) { list.clear(); }

    struct State
    {
        std::recursive_mutex lock; ///< An element's destructor may use the pool.
        ObjectPool<List> pool{nullptr, &Empty};
    };
};

/// A list that is borrowed from `ListPool<T>` for the length of a scope.
///
///     ScratchList<int> hits;
///     hits->push_back(7);
///     for (int hit : *hits) ...
template <class T>
class ScratchList
{
public:
    ScratchList() = default;
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;
    ~ScratchList() { ListPool<T>::Revert(std::move(m_List)); }

    std::vector<T>& operator*() const { return *m_List; }
    std::vector<T>* operator->() const { return m_List.get(); }

private:
    std::shared_ptr<std::vector<T>> m_List = ListPool<T>::Borrow();
};

} // namespace Orvane
