#pragma once

#include "kernel/states/StateArgs.h"
#include "kernel/states/TypeStateMachine.h"

namespace Orvane
{

/// A state known by its class whose hooks take one argument array.
class ParamTypeState : public TypeStateBase
{
public:
    virtual void Enter(StateArgs args) = 0;
    virtual void Exit(StateArgs args) = 0;
    virtual void Update(StateArgs args) = 0;
    virtual void FixedUpdate(StateArgs args) = 0;

    ORVANE_TYPE(ParamTypeState, TypeStateBase)
};

/// `TypeStateMachine` with an argument array, which reaches every hook uncopied.
template <std::derived_from<ParamTypeState> S>
class ParamTypeStateMachine : public TypeStateMachineBase<S>
{
public:
    using Factory = TypeStateFactory<S>;

    template <std::derived_from<S> T>
    void ChangeState(StateArgs args = {})
    {
        this->template ChangeToClass<T>(&Shape, Exiting(args), Entering(args));
    }

    void RevertState(StateArgs args = {}) { this->RevertBack(&Shape, Exiting(args), Entering(args)); }

    void Update(StateArgs args = {})
    {
        this->TickAll([args](S& state) { state.Update(args); });
    }

    void FixedUpdate(StateArgs args = {})
    {
        this->TickAll([args](S& state) { state.FixedUpdate(args); });
    }

private:
    static std::string Shape() { return "ParamTypeStateMachine"; }

    static auto Exiting(StateArgs args)
    {
        return [args](S& state) { state.Exit(args); };
    }

    static auto Entering(StateArgs args)
    {
        return [args](S& state) { state.Enter(args); };
    }
};

} // namespace Orvane
