#pragma once

#include "engine/base/Action.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace Orvane
{

/// A list of connection callbacks. Adding and removing are lock-free and safe from any thread: each change
/// swaps in a new list, so a pass that has begun goes on over the list it began with.
template <class... Args>
class NetCallbackList
{
public:
    using Func = Engine::Action<Args...>;
    using List = std::vector<Func>;

    void Reset() { m_List.store(nullptr); }

    /// The list becomes `func` alone; an empty `func` empties it.
    void Set(Func func)
    {
        m_List.store(func ? std::make_shared<const List>(List{std::move(func)}) : nullptr);
    }

    /// An empty `func` is ignored.
    void Add(const Func& func)
    {
        if (!func)
            return;
        Change([&](List& list) {
            list.push_back(func);
            return true;
        });
    }

    /// Removes the last entry that is equal to `func`.
    void Remove(const Func& func)
    {
        if (!func)
            return;
        Change([&](List& list) {
            const auto found = std::ranges::find(list.rbegin(), list.rend(), func);
            if (found == list.rend())
                return false;
            list.erase(std::next(found).base());
            return true;
        });
    }

    bool IsEmpty() const
    {
        const auto held = m_List.load();
        return !held || held->empty();
    }

    std::shared_ptr<const List> Snapshot() const { return m_List.load(); }

private:
    template <class Edit>
    void Change(Edit edit)
    {
        std::shared_ptr<const List> current = m_List.load();
        std::shared_ptr<const List> next;
        do
        {
            List changed;
            if (current)
                changed = *current;
            if (!edit(changed))
                return;
            next = changed.empty() ? nullptr : std::make_shared<const List>(std::move(changed));
        } while (!m_List.compare_exchange_weak(current, next));
    }

    std::atomic<std::shared_ptr<const List>> m_List;
};

} // namespace Orvane
