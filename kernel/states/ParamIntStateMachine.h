#pragma once

#include "kernel/states/IntStateMachine.h"
#include "kernel/states/StateArgs.h"

namespace Orvane
{

/// A state known by an int whose hooks take one argument array.
class ParamIntState : public IntStateBase
{
public:
    virtual void Enter(StateArgs args) = 0;
    virtual void Exit(StateArgs args) = 0;
    virtual void Update(StateArgs args) = 0;
    virtual void FixedUpdate(StateArgs args) = 0;

    ORVANE_TYPE(ParamIntState, IntStateBase)
};

/// `IntStateMachine` with an argument array, which reaches every hook uncopied. It changes only to states of
/// `IntStateFactory<S>`, but any `ParamIntState` may be its global state.
template <std::derived_from<ParamIntState> S>
class ParamIntStateMachine : public IntStateMachineBase<ParamIntState>
{
public:
    using Factory = IntStateFactory<S>;

    void ChangeState(int id, StateArgs args = {})
    {
        ChangeToID<S>(id, &Shape, Exiting(args), Entering(args));
    }

    void RevertState(StateArgs args = {}) { RevertBack(&Shape, Exiting(args), Entering(args)); }

    void Update(StateArgs args = {})
    {
        TickAll([args](ParamIntState& state) { state.Update(args); });
    }

    void FixedUpdate(StateArgs args = {})
    {
        TickAll([args](ParamIntState& state) { state.FixedUpdate(args); });
    }

private:
    static std::string Shape() { return "ParamIntStateMachine"; }

    static auto Exiting(StateArgs args)
    {
        return [args](ParamIntState& state) { state.Exit(args); };
    }

    static auto Entering(StateArgs args)
    {
        return [args](ParamIntState& state) { state.Enter(args); };
    }
};

} // namespace Orvane
