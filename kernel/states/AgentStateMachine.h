#pragma once

#include "kernel/core/log/GenericName.h"
#include "kernel/states/StateArgs.h"
#include "kernel/states/StateFactory.h"
#include "kernel/states/StateSlots.h"

namespace Orvane
{

/// A state of `AgentStateMachine<I, Agent, Args...>`; every hook receives the machine's agent first.
template <class I, class Agent, class... Args>
class AgentState : public StateIdentify<I>
{
public:
    using StateIdentify<I>::StateIdentify;

    virtual void Enter(Agent agent, Args... args) = 0;
    virtual void Exit(Agent agent, Args... args) = 0;
    virtual void Tick(Agent agent, Args... args) = 0;
};

/// A state of `AgentParamStateMachine<I, Agent>`, whose hooks take one argument array after the agent.
template <class I, class Agent>
class AgentParamState : public StateIdentify<I>
{
public:
    using StateIdentify<I>::StateIdentify;

    virtual void Enter(Agent agent, StateArgs args) = 0;
    virtual void Exit(Agent agent, StateArgs args) = 0;
    virtual void Tick(Agent agent, StateArgs args) = 0;
};

/// A machine that belongs to one agent, fixed at construction, and has no global state. It never calls
/// anything on the agent; it only hands it to the states.
template <class I, class Agent, class S>
class AgentStateMachineBase : public IdentifiedStateSlots<I, S, StateSlots<S>>
{
public:
    explicit AgentStateMachineBase(Agent agent) : m_Agent(std::move(agent)) {}

protected:
    const Agent m_Agent;
};

/// Switches the agent between the states of `StateFactory<I, AgentState<I, Agent, Args...>>` as
/// `StateMachine<I, Args...>` does, and ticks only the current state.
template <class I, class Agent, class... Args>
class AgentStateMachine : public AgentStateMachineBase<I, Agent, AgentState<I, Agent, Args...>>
{
public:
    using StateType = AgentState<I, Agent, Args...>;
    using Factory = StateFactory<I, StateType>;
    using AgentStateMachineBase<I, Agent, StateType>::AgentStateMachineBase;

    void ChangeState(const I& id, Args... args)
    {
        this->ChangeTo(id, &Shape, Exiting(args...), Entering(args...));
    }

    /// Only while `id` is current.
    void RevertState(const I& id, Args... args)
    {
        this->RevertFrom(id, &Shape, Exiting(args...), Entering(args...));
    }

    void Tick(Args... args)
    {
        if (const std::shared_ptr<StateType> current = this->m_Current)
            current->Tick(this->m_Agent, args...);
    }

private:
    static std::string Shape() { return GenericName("AgentStateMachine", sizeof...(Args), "I"); }

    auto Exiting(Args&... args) const
    {
        return [&](StateType& state) { state.Exit(this->m_Agent, args...); };
    }

    auto Entering(Args&... args) const
    {
        return [&](StateType& state) { state.Enter(this->m_Agent, args...); };
    }
};

/// The agent machine with one argument array, which reaches every hook uncopied.
template <class I, class Agent>
class AgentParamStateMachine : public AgentStateMachineBase<I, Agent, AgentParamState<I, Agent>>
{
public:
    using StateType = AgentParamState<I, Agent>;
    using Factory = StateFactory<I, StateType>;
    using AgentStateMachineBase<I, Agent, StateType>::AgentStateMachineBase;

    void ChangeState(const I& id, StateArgs args = {})
    {
        this->ChangeTo(id, &Shape, Exiting(args), Entering(args));
    }

    void RevertState(const I& id, StateArgs args = {})
    {
        this->RevertFrom(id, &Shape, Exiting(args), Entering(args));
    }

    void Tick(StateArgs args = {})
    {
        if (const std::shared_ptr<StateType> current = this->m_Current)
            current->Tick(this->m_Agent, args);
    }

private:
    static std::string Shape() { return "AgentParamStateMachine<I>"; }

    auto Exiting(StateArgs args) const
    {
        return [this, args](StateType& state) { state.Exit(this->m_Agent, args); };
    }

    auto Entering(StateArgs args) const
    {
        return [this, args](StateType& state) { state.Enter(this->m_Agent, args); };
    }
};

/// How an agent stands to others.
enum class InfluenceType : std::int32_t
{
    Neutrality = 0,
    Friend = 1,
    Opponent = 2,
    All = 3,
};
ORVANE_ENUM(InfluenceType, Neutrality, Friend, Opponent, All)

/// What an agent of the game logic offers; the machines do not use it.
class IStateAgent
{
public:
    virtual ~IStateAgent() = default;

    virtual void Tick() = 0;
    virtual InfluenceType GetInfluence() const = 0;
    virtual void SetInfluence(InfluenceType influence) = 0;
    virtual void ChangeState(int id) = 0;
    virtual void RevertState(int id) = 0;
};

} // namespace Orvane
