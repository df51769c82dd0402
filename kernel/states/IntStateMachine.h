#pragma once

#include "engine/base/Type.h"
#include "kernel/core/log/GenericName.h"
#include "kernel/core/runtime/Singleton.h"
#include "kernel/states/ClassNamedStateSlots.h"
#include "kernel/states/StateSlots.h"
#include "kernel/states/StateTable.h"

#include <fmt/format.h>

namespace Orvane
{

/// The base of every state that is known by an int, which its class gives.
class IntStateBase
{
public:
    virtual ~IntStateBase() = default;

    /// The key of the state in its factory.
    virtual int ID() const = 0;

    /// Called once the state is registered.
    virtual void Initialize() {}

    /// Called once the state is unregistered, but not when its factory is cleared.
    virtual void Release() {}

    ORVANE_TYPE(IntStateBase, void)
};

/// A state of `IntStateMachine<S, Args...>`, which hands every hook the machine's arguments.
template <class... Args>
class IntState : public IntStateBase
{
public:
    virtual void Enter(Args... args) = 0;
    virtual void Exit(Args... args) = 0;
    virtual void Update(Args... args) = 0;
    virtual void FixedUpdate(Args... args) = 0;

    ORVANE_TYPE(IntState, IntStateBase)
};

/// The one registry of the states `S` by their ids. Machines over `S` find their states here, and only here:
/// not in the registry of a subclass.
template <std::derived_from<IntStateBase> S>
class IntStateFactory : public Singleton<IntStateFactory<S>>, public StateTable<int, S>
{
public:
    IntStateFactory() = default;

    /// Stores and initialises the state. A taken id logs an error and keeps the first state.
    void Register(std::shared_ptr<S> state)
    {
        if (!state)
            return;
        const int id = state->ID();
        if (!this->Add(id, state))
            return mc_Log.Repeated(fmt::format("{}", id));
        state->Initialize();
        mc_Log.Registered(fmt::format("{}", id));
    }

    /// Removes whatever is stored under the state's id, and releases the state that is passed in.
    void Unregister(std::shared_ptr<S> state)
    {
        if (!state)
            return;
        const int id = state->ID();
        if (!this->Take(id))
            return;
        state->Release();
        mc_Log.Unregistered(fmt::format("{}", id));
    }

    /// Null, after an error, for an id that is not registered.
    std::shared_ptr<S> Get(int id) const
    {
        std::shared_ptr<S> state = this->Find(id);
        if (!state)
            mc_Log.Missing("get an invalid", fmt::format("{}", id));
        return state;
    }

    /// False, after an error, for an id that is not registered.
    bool TryGet(int id, std::shared_ptr<S>& state) const
    {
        state = this->Find(id);
        if (!state)
            mc_Log.Missing("try get an invalid", fmt::format("{}", id));
        return state != nullptr;
    }

    /// Forgets every state; nothing is released or logged.
    void Clear() { this->Forget(); }

private:
    static constexpr StateRegistryLog mc_Log{"IntStateFactory"};
};

/// The global, previous and current state of a machine of int-keyed states.
template <std::derived_from<IntStateBase> S>
class IntStateMachineBase : public ClassNamedStateSlots<S>
{
public:
    /// Whether a current state has that id.
    bool IsCurrentState(int id) const { return this->m_Current && this->m_Current->ID() == id; }

protected:
    IntStateMachineBase() = default;

    /// Changes to the state of `S` with that id, unless that is current or unknown.
    template <std::derived_from<S> Registered, class Shape, class Exit, class Enter>
    void ChangeToID(int id, Shape&& shape, Exit&& exit, Enter&& enter)
    {
        if (IsCurrentState(id))
            return;
        std::shared_ptr<Registered> state;
        if (IntStateFactory<Registered>::Instance().TryGet(id, state))
            this->ChangeTo(std::move(state), shape, exit, enter);
    }
};

/// Switches between the states of `IntStateFactory<S>` by id and passes its arguments, unchanged and in
/// order, to every state call. A revert goes back one step only.
///
///     IntStateMachine<SceneStateBase, int> scenes;
///     scenes.ChangeState(2, sceneID);
template <class S, class... Args>
requires std::derived_from<S, IntState<Args...>>
class IntStateMachine : public IntStateMachineBase<S>
{
public:
    using Factory = IntStateFactory<S>;

    void ChangeState(int id, Args... args)
    {
        this->template ChangeToID<S>(id, &Shape, Calls::Exit(args...), Calls::Enter(args...));
    }

    void RevertState(Args... args) { this->RevertBack(&Shape, Calls::Exit(args...), Calls::Enter(args...)); }

    void Update(Args... args) { this->TickAll(Calls::Update(args...)); }

    void FixedUpdate(Args... args) { this->TickAll(Calls::FixedUpdate(args...)); }

private:
    static std::string Shape() { return GenericName("IntStateMachine", sizeof...(Args)); }

    using Calls = StateCalls<S, Args...>;
};

} // namespace Orvane
