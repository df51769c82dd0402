#pragma once

#include "engine/base/Text.h"
#include "kernel/core/runtime/Singleton.h"

#include <memory>
#include <unordered_map>
#include <utility>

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
        if (behavior && m_Behaviors.emplace(behavior->ID(), behavior).second)
            behavior->Initialize();
    }

    /// Removes whatever is stored under the id of `behavior`, and then exits `behavior` itself.
    void UnregisterBehavior(std::shared_ptr<B> behavior)
    {
        if (behavior && m_Behaviors.extract(behavior->ID()))
            behavior->Exit();
    }

    std::shared_ptr<B> GetBehavior(const I& id) const
    {
        const auto found = m_Behaviors.find(id);
        return found != m_Behaviors.end() ? found->second : nullptr;
    }

    void Clear() { std::exchange(m_Behaviors, {}); }

private:
    std::unordered_map<I, std::shared_ptr<B>> m_Behaviors;
};

void ReportUnregisteredBehavior(std::string_view manager, std::size_t arity, std::string_view verb,
                                std::string_view id);

/// Runs an operation of the behaviour with that id, which stays alive even if it unregisters itself.
template <class Factory, class I, class Operation, class... Args>
void RunBehavior(std::string_view manager, std::string_view verb, Operation operation, const I& id,
                 Args&&... args)
{
    if (const auto behavior = Factory::Instance().GetBehavior(id))
        (*behavior.*operation)(std::forward<Args>(args)...);
    else
        ReportUnregisteredBehavior(manager, sizeof...(Args), verb, Engine::ToText(id));
}

} // namespace Orvane
