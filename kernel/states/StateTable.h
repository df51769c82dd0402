#pragma once

#include "engine/base/OrderedMap.h"

#include <memory>
#include <vector>

namespace Orvane
{

/// What every registry of states keeps: at most one shared state for each key, in the order of registration.
/// It takes no lock and calls no hook; the registries decide which hooks their changes call.
template <class Key, class S>
class StateTable
{
public:
    bool Contains(const Key& key) const { return m_States.contains(key); }

protected:
    StateTable() = default;
    ~StateTable() = default;

    /// False, and nothing stored, when the key is taken.
    bool Add(const Key& key, std::shared_ptr<S> state)
    {
        return m_States.try_emplace(key, std::move(state)).second;
    }

    /// The state stored under the key, which is no longer; null when there was none.
    std::shared_ptr<S> Take(const Key& key)
    {
        const auto found = m_States.find(key);
        if (found == m_States.end())
            return nullptr;
        std::shared_ptr<S> state = std::move(found->second);
        m_States.erase(found);
        return state;
    }

    std::shared_ptr<S> Find(const Key& key) const
    {
        const std::shared_ptr<S>* state = m_States.TryGet(key);
        return state ? *state : nullptr;
    }

    /// Calls `release` on a copy of the entries, in the order of registration, and then forgets them all.
    /// When a release throws, every entry stays.
    template <class Release>
    void ReleaseAll(Release&& release)
    {
        if (m_States.empty())
            return;
        std::vector<std::shared_ptr<S>> states;
        states.reserve(m_States.size());
        for (const auto& entry : m_States)
            states.push_back(entry.second);
        for (const std::shared_ptr<S>& state : states)
            release(*state);
        Forget();
    }

    /// Forgets every entry and calls nothing.
    void Forget() { std::exchange(m_States, {}); }

private:
    Engine::OrderedMap<Key, std::shared_ptr<S>> m_States;
};

} // namespace Orvane
