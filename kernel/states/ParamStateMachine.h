#pragma once

#include "kernel/states/StateArgs.h"
#include "kernel/states/StateMachine.h"

#include <vector>

namespace Orvane
{

/// A state of `ParamStateMachine<I>`, whose hooks take one argument array.
template <class I>
class ParamState : public StateIdentify<I>
{
public:
    using StateIdentify<I>::StateIdentify;

    virtual void Enter(StateArgs args) = 0;
    virtual void Exit(StateArgs args) = 0;
    virtual void Update(StateArgs args) = 0;
    virtual void FixedUpdate(StateArgs args) = 0;
};

/// `StateMachine<I>` with an argument array, which reaches every hook uncopied and of any length.
template <class I>
class ParamStateMachine : public StateMachineBase<I, ParamState<I>>
{
public:
    using StateType = ParamState<I>;
    using Factory = StateFactory<I, StateType>;

    void ChangeState(const I& id, StateArgs args = {})
    {
        this->ChangeTo(id, &Shape, Exiting(args), Entering(args));
    }

    void RevertState(const I& id, StateArgs args = {})
    {
        this->RevertFrom(id, &Shape, Exiting(args), Entering(args));
    }

    void Update(StateArgs args = {})
    {
        this->TickAll([args](StateType& state) { state.Update(args); });
    }

    void FixedUpdate(StateArgs args = {})
    {
        this->TickAll([args](StateType& state) { state.FixedUpdate(args); });
    }

private:
    static std::string Shape() { return "ParamStateMachine<I>"; }

    static auto Exiting(StateArgs args)
    {
        return [args](StateType& state) { state.Exit(args); };
    }

    static auto Entering(StateArgs args)
    {
        return [args](StateType& state) { state.Enter(args); };
    }
};

/// Runs one hook of a registered `ParamState<I>` by identifier, with a copy of the arguments: at most 8.
///
///     ParamStateManager<Phase>::Enter(Phase::Battle, 3, "north");
template <class I>
class ParamStateManager
{
    /// Whether the arguments are one array already.
    template <class... Values>
    static constexpr bool IsArray = sizeof...(Values) == 1 &&
                                    (std::convertible_to<Values, std::span<const Engine::Value>> && ...);

public:
    using StateType = ParamState<I>;
    using Factory = StateFactory<I, StateType>;

    ParamStateManager() = delete;

    static constexpr std::size_t mc_MaxArgs = 8;

    static void Enter(const I& id, std::span<const Engine::Value> args)
    {
        Run(id, "enter", &StateType::Enter, args);
    }
    static void Exit(const I& id, std::span<const Engine::Value> args)
    {
        Run(id, "exit", &StateType::Exit, args);
    }
    static void Update(const I& id, std::span<const Engine::Value> args)
    {
        Run(id, "update", &StateType::Update, args);
    }
    static void FixedUpdate(const I& id, std::span<const Engine::Value> args)
    {
        Run(id, "fixed update", &StateType::FixedUpdate, args);
    }

    template <class... Values>
    requires(!IsArray<Values...>) static void Enter(const I& id, Values&&... values)
    {
        Enter(id, Pack(std::forward<Values>(values)...));
    }

    template <class... Values>
    requires(!IsArray<Values...>) static void Exit(const I& id, Values&&... values)
    {
        Exit(id, Pack(std::forward<Values>(values)...));
    }

    template <class... Values>
    requires(!IsArray<Values...>) static void Update(const I& id, Values&&... values)
    {
        Update(id, Pack(std::forward<Values>(values)...));
    }

    template <class... Values>
    requires(!IsArray<Values...>) static void FixedUpdate(const I& id, Values&&... values)
    {
        FixedUpdate(id, Pack(std::forward<Values>(values)...));
    }

private:
    template <class... Values>
    static std::vector<Engine::Value> Pack(Values&&... values)
    {
        return {Engine::Value(std::forward<Values>(values))...};
    }

    /// The length is tested only for a state that is registered.
    static void Run(const I& id, std::string_view verb, void (StateType::*hook)(StateArgs),
                    std::span<const Engine::Value> args)
    {
        const std::shared_ptr<StateType> state = Factory::Instance().GetState(id);
        if (!state)
            return ReportUnregisteredState("ParamStateManager<I>", verb, Engine::ToText(id));
        if (args.size() > mc_MaxArgs)
            return ReportTooManyStateArgs(verb);
        std::vector<Engine::Value> copy(args.begin(), args.end());
        ((*state).*hook)(copy);
    }
};

} // namespace Orvane
