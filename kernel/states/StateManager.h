#pragma once

#include "kernel/states/StateMachine.h"

namespace Orvane
{

/// With an identifier type and arguments, the registry below; with none, the front end of the entities
/// whose states have names (`kernel/states/StateEntity.h`).
template <class... Types>
class StateManager;

/// Runs one hook of a registered state by identifier, without a machine: the very object that a
/// `StateMachine<I, Args...>` would reach under that identifier. Nothing here remembers a state.
template <class I, class... Args>
class StateManager<I, Args...>
{
public:
    using StateType = State<I, Args...>;
    using Factory = StateFactory<I, StateType>;

    StateManager() = delete;

    /// An identifier that is not registered logs the registry's error and then this operation's.
    static void Enter(const I& id, Args... args) { Run(id, "enter", &StateType::Enter, args...); }
    static void Exit(const I& id, Args... args) { Run(id, "exit", &StateType::Exit, args...); }
    static void Update(const I& id, Args... args) { Run(id, "update", &StateType::Update, args...); }
    static void FixedUpdate(const I& id, Args... args)
    {
        Run(id, "fixed update", &StateType::FixedUpdate, args...);
    }

private:
    static void Run(const I& id, std::string_view verb, void (StateType::*hook)(Args...), Args&... args)
    {
        if (const std::shared_ptr<StateType> state = Factory::Instance().GetState(id))
            return ((*state).*hook)(args...);
        ReportUnregisteredState(GenericName("StateManager", sizeof...(Args), "I"), verb, Engine::ToText(id));
    }
};

} // namespace Orvane
