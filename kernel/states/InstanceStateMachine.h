#pragma once

#include "kernel/core/log/LogManager.h"
#include "kernel/core/runtime/Singleton.h"
#include "kernel/states/StateArgs.h"
#include "kernel/states/StateSlots.h"
#include "kernel/states/StateTable.h"

#include <string>

namespace Orvane
{

/// A named state of the owners `T`, shared by every `InstanceStateMachine<T>`. A change enters it with an
/// argument array; a revert to it calls `Revert` in place of `Enter`.
template <class T>
class InstanceState
{
public:
    explicit InstanceState(std::string name) : m_Name(std::move(name)) {}
    virtual ~InstanceState() = default;

    const std::string& Name() const { return m_Name; }

    /// Called once the state is registered.
    virtual void Initialize() {}

    /// Called when the state is unregistered or the factory is cleared.
    virtual void Release() {}

    virtual void Revert(T /*owner*/) {}
    virtual void Enter(T /*owner*/, StateArgs /*args*/) {}
    virtual void Exit(T /*owner*/) {}

private:
    const std::string m_Name;
};

/// Where every instance machine starts; it does nothing.
template <class T>
class InstanceDefaultState final : public InstanceState<T>
{
public:
    static constexpr std::string_view mc_Name = "Default";

    InstanceDefaultState() : InstanceState<T>(std::string(mc_Name)) {}
};

/// The one registry of the instance states of owners `T`, by exact name, with the default state beside them.
/// The default state is never registered, initialised or released.
template <class T>
class InstanceStateFactory : public Singleton<InstanceStateFactory<T>>,
                             public StateTable<std::string, InstanceState<T>>
{
public:
    InstanceStateFactory() = default;

    /// Stores and initialises the state; a null state, an empty name or a taken name is ignored silently.
    void RegisterState(std::shared_ptr<InstanceState<T>> state)
    {
        if (state && !state->Name().empty() && this->Add(state->Name(), state))
            state->Initialize();
    }

    /// Releases the state stored under the name of `state`, which need not be `state`, and removes it.
    void UnregisterState(const std::shared_ptr<InstanceState<T>>& state)
    {
        if (!state || state->Name().empty())
            return;
        if (const std::shared_ptr<InstanceState<T>> stored = this->Find(state->Name()))
        {
            stored->Release();
            this->Take(state->Name());
        }
    }

    std::shared_ptr<InstanceState<T>> GetDefaultState() const { return m_Default; }

    /// Null, after an error, for a name that is not registered; "Default" is found only if registered.
    std::shared_ptr<InstanceState<T>> GetState(const std::string& stateName) const
    {
        std::shared_ptr<InstanceState<T>> state = this->Find(stateName);
        if (!state)
            LogManager::Error("The state of the unregistered: " + stateName);
        return state;
    }

    /// Releases every state in the order of registration, and then forgets them.
    void Clear()
    {
        this->ReleaseAll([](InstanceState<T>& state) { state.Release(); });
    }

private:
    const std::shared_ptr<InstanceState<T>> m_Default = std::make_shared<InstanceDefaultState<T>>();
};

/// The machine of one owner, which it hands to every hook. It starts in the default state without entering
/// it, keeps a global state that it never calls, and has no tick. A revert keeps the state gone back to as
/// the previous one, so that a second revert is refused until the next change.
template <class T>
class InstanceStateMachine : public GlobalStateSlots<InstanceState<T>>
{
public:
    using StateType = InstanceState<T>;
    using Factory = InstanceStateFactory<T>;

    InstanceStateMachine() { this->m_Current = Factory::Instance().GetDefaultState(); }
    explicit InstanceStateMachine(T owner) : InstanceStateMachine() { Affiliation(std::move(owner)); }

    void Affiliation(T owner) { m_Owner = std::move(owner); }

    /// "Null" without a current state.
    std::string GetCurrentStateName() const { return NameOf(this->m_Current); }

    /// Exact comparison of names.
    bool IsCurrentState(std::string_view stateName) const
    {
        return this->m_Current && this->m_Current->Name() == stateName;
    }

    /// Nothing for an empty, current or unregistered name. The state entered receives `args` unchanged.
    void ChangeState(const std::string& stateName, StateArgs args = {})
    {
        if (stateName.empty() || IsCurrentState(stateName))
            return;
        if (std::shared_ptr<StateType> state = Factory::Instance().GetState(stateName))
            ChangeStateImpl(std::move(state), args);
    }

    void RevertState()
    {
        if (!this->m_Previous || IsCurrentStateImpl(this->m_Previous))
            return;
        RevertStateImpl();
    }

private:
    bool IsCurrentStateImpl(const std::shared_ptr<StateType>& state) const
    {
        return state && this->m_Current && state->Name() == this->m_Current->Name();
    }

    void ChangeStateImpl(std::shared_ptr<StateType> state, StateArgs args)
    {
        this->Switch(
            std::move(state), [this](StateType& left) { left.Exit(m_Owner); },
            [this, args](StateType& entered) { entered.Enter(m_Owner, args); });
        if (IsShown())
            LogManager::FormatDebug("{0} ChangeInstanceState: {1}->{2}", OwnerText(),
                                    NameOf(this->m_Previous), NameOf(this->m_Current));
    }

    void RevertStateImpl()
    {
        if (IsShown())
            LogManager::FormatDebug("{0} RevertInstanceState: {1}", OwnerText(), this->m_Previous->Name());
        this->SwitchBack(
            GlobalStateSlots<StateType>::History::Kept, [this](StateType& left) { left.Exit(m_Owner); },
            [this](StateType& entered) { entered.Revert(m_Owner); });
    }

    static std::string NameOf(const std::shared_ptr<StateType>& state)
    {
        return state ? state->Name() : "Null";
    }

    static bool IsShown() { return LogManager::IsShown(LogManager::LogLevel::DEBUG); }

    /// The owner's own text, or else the name of its type.
    std::string OwnerText() const
    {
        if constexpr (fmt::is_formattable<T>::value)
            return fmt::format("{}", m_Owner);
        else
            return Engine::TypeOf<T>().name;
    }

    T m_Owner{};
};

} // namespace Orvane
