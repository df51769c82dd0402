#pragma once

#include "kernel/core/log/GenericName.h"
#include "kernel/states/StateFactory.h"
#include "kernel/states/StateSlots.h"

namespace Orvane
{

/// A state of `StateMachine<I, Args...>`, which hands every hook the machine's arguments.
template <class I, class... Args>
class State : public StateIdentify<I>
{
public:
    using StateIdentify<I>::StateIdentify;

    virtual void Enter(Args... args) = 0;
    virtual void Exit(Args... args) = 0;
    virtual void Update(Args... args) = 0;
    virtual void FixedUpdate(Args... args) = 0;
};

/// The global, previous and current state of a machine of identified states `S`.
template <class I, class S>
class StateMachineBase : public IdentifiedStateSlots<I, S, GlobalStateSlots<S>>
{
protected:
    StateMachineBase() = default;
};

/// Switches between the states of `StateFactory<I, State<I, Args...>>` by identifier and passes its
/// arguments, unchanged and in order, to every state call. It creates no state and has no clock: the caller
/// registers the states first and drives `Update` and `FixedUpdate` from its own ticks.
///
///     StateMachine<Phase, int> phases;
///     phases.ChangeState(Phase::Battle, sceneID);
template <class I, class... Args>
class StateMachine : public StateMachineBase<I, State<I, Args...>>
{
public:
    using StateType = State<I, Args...>;
    using Factory = StateFactory<I, StateType>;

    /// Nothing happens when `id` is current, or not registered.
    void ChangeState(const I& id, Args... args)
    {
        this->ChangeTo(id, &Shape, Calls::Exit(args...), Calls::Enter(args...));
    }

    /// Goes back to the previous state, but only while `id` is current; then previous and current are the
    /// same.
    void RevertState(const I& id, Args... args)
    {
        this->RevertFrom(id, &Shape, Calls::Exit(args...), Calls::Enter(args...));
    }

    void Update(Args... args) { this->TickAll(Calls::Update(args...)); }

    void FixedUpdate(Args... args) { this->TickAll(Calls::FixedUpdate(args...)); }

private:
    static std::string Shape() { return GenericName("StateMachine", sizeof...(Args), "I"); }

    using Calls = StateCalls<StateType, Args...>;
};

} // namespace Orvane
