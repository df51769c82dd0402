#pragma once

#include "engine/base/Text.h"
#include "kernel/core/runtime/Singleton.h"

#include <cstddef>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

// What the three registries of behaviours by id have in common. Each has one factory for every list of
// types, exactly as spelt, and none takes a lock or catches an exception.

namespace Orvane
{

/// A shared strategy that carries the id under which it is registered.
template <class I>
class KeyedBehavior
{
public:
    explicit KeyedBehavior(I id) : m_ID(std::move(id)) {}
    virtual ~KeyedBehavior() = default;

    const I& ID() const { return m_ID; }

    /// Called once it has been registered.
    virtual void Initialize() {}

    /// Called once it has been unregistered, but not when its factory is cleared.
    virtual void Exit() {}

private:
    const I m_ID;
};

/// Holds at most one behaviour for each id. A null behaviour is ignored, and nothing is logged.
template <class I, class B>
class KeyedBehaviorTable
{
public:
    /// Does nothing if the id is taken.
    void RegisterBehavior(std::shared_ptr<B> behavior)
    {
        if (!behavior || m_Behaviors.contains(behavior->ID()))
            return;
        // The index has room before the table takes the behaviour, so that the two always agree.
        Index(behavior->ID(), nullptr);
        m_Behaviors.emplace(behavior->ID(), behavior);
        Index(behavior->ID(), behavior.get());
        behavior->Initialize();
    }

    /// Removes whatever is stored under the id of `behavior`, and then exits `behavior` itself.
    void UnregisterBehavior(std::shared_ptr<B> behavior)
    {
        if (!behavior)
            return;
        if (m_Running > 0)
            m_Retired.reserve(m_Retired.size() + 1);
        auto removed = m_Behaviors.extract(behavior->ID());
        if (!removed)
            return;
        Index(removed.key(), nullptr);
        std::shared_ptr<B> stored = std::move(removed.mapped());
        if (m_Running > 0)
            m_Retired.push_back(std::move(stored));
        behavior->Exit();
    }

    std::shared_ptr<B> GetBehavior(const I& id) const
    {
        const auto found = m_Behaviors.find(id);
        return found != m_Behaviors.end() ? found->second : nullptr;
    }

    /// The behaviour stored under `id`, or null; for a call that runs it inside a `Call`.
    B* FindBehavior(const I& id) const
    {
        if constexpr (mc_Indexed)
        {
            const std::size_t slot = SlotOf(id);
            if (slot < m_Index.size())
                return m_Index[slot];
            if (slot < mc_IndexedIDs)
                return nullptr;
        }
        const auto found = m_Behaviors.find(id);
        return found != m_Behaviors.end() ? found->second.get() : nullptr;
    }

    void Clear()
    {
        if (m_Running > 0)
            m_Retired.reserve(m_Retired.size() + m_Behaviors.size());
        auto behaviors = std::exchange(m_Behaviors, {});
        m_Index.clear();
        if (m_Running > 0)
        {
            for (auto& entry : behaviors)
                m_Retired.push_back(std::move(entry.second));
        }
    }

    /// Runs while a behaviour of the table is called: whatever is unregistered or cleared meanwhile stays
    /// alive until the outermost call has returned, so that a behaviour may remove itself and go on.
    class Call
    {
    public:
        explicit Call(KeyedBehaviorTable& table) : m_Table(table) { ++m_Table.m_Running; }
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;
        ~Call()
        {
            if (--m_Table.m_Running == 0 && !m_Table.m_Retired.empty())
            {
                // A behaviour released here may itself reach the table.
                const auto released = std::exchange(m_Table.m_Retired, {});
            }
        }

    private:
        KeyedBehaviorTable& m_Table;
    };

private:
    // Ids are enumeration members in practice: the small ones are found by their number, the others hashed.
    static constexpr bool IsNumbered()
    {
        if constexpr (std::is_enum_v<I>)
            return !std::is_same_v<std::underlying_type_t<I>, bool>;
        else
            return std::is_integral_v<I> && !std::is_same_v<I, bool>;
    }

    static constexpr bool mc_Indexed = IsNumbered();
    static constexpr std::size_t mc_IndexedIDs = 1024;

    static std::size_t SlotOf(const I& id)
    {
        if constexpr (std::is_enum_v<I>)
            return static_cast<std::size_t>(static_cast<std::make_unsigned_t<std::underlying_type_t<I>>>(id));
        else
            return static_cast<std::size_t>(static_cast<std::make_unsigned_t<I>>(id));
    }

    void Index(const I& id, B* behavior)
    {
        if constexpr (mc_Indexed)
        {
            const std::size_t slot = SlotOf(id);
            if (slot >= mc_IndexedIDs)
                return;
            if (slot >= m_Index.size())
                m_Index.resize(slot + 1, nullptr);
            m_Index[slot] = behavior;
        }
    }

    std::unordered_map<I, std::shared_ptr<B>> m_Behaviors;
    /// The behaviours of the ids below `mc_IndexedIDs`, by number; null where none is stored.
    std::vector<B*> m_Index;
    int m_Running = 0;
    std::vector<std::shared_ptr<B>> m_Retired;
};

void ReportUnregisteredBehavior(std::string_view manager, std::size_t arity, std::string_view verb,
                                std::string_view id);

/// Runs an operation of the behaviour with that id, which stays alive even if it unregisters itself.
template <class Factory, class I, class Operation, class... Args>
void RunBehavior(std::string_view manager, std::string_view verb, Operation operation, const I& id,
                 Args&&... args)
{
    Factory& factory = Factory::Instance();
    if (auto* const behavior = factory.FindBehavior(id))
    {
        const typename Factory::Call call(factory);
        (behavior->*operation)(std::forward<Args>(args)...);
    }
    else
        ReportUnregisteredBehavior(manager, sizeof...(Args), verb, Engine::ToText(id));
}

} // namespace Orvane
