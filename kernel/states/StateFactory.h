#pragma once

#include "engine/base/Text.h"
#include "kernel/core/runtime/Singleton.h"
#include "kernel/states/StateLog.h"
#include "kernel/states/StateTable.h"

#include <compare>
#include <concepts>

namespace Orvane
{

/// The base of every state that is known by an identifier: any value that is ordered, equatable, hashed and
/// written as text, such as an enumeration, an int or a name. Two state objects are the same state only if
/// they are the same object.
template <class I>
class StateIdentify
{
public:
    explicit StateIdentify(I id) : m_ID(std::move(id)) {}
    virtual ~StateIdentify() = default;

    const I& ID() const { return m_ID; }

    /// -1 for null; else -1, 0 or 1 as the identifiers compare.
    virtual int CompareTo(const StateIdentify* other) const
    {
        if (!other)
            return -1;
        const auto order = std::compare_three_way{}(m_ID, other->m_ID);
        return std::is_lt(order) ? -1 : (std::is_gt(order) ? 1 : 0);
    }

    /// Whether the identifiers are equal; false for null.
    bool Equals(const StateIdentify* other) const { return other && m_ID == other->m_ID; }

    /// Called by the registry once the state is stored.
    virtual void Initialize() {}

    /// Called by the registry once the state is removed.
    virtual void Release() {}

private:
    const I m_ID;
};

/// The one registry of states `S` by identifier `I`; every machine over `S` finds its states here, so all of
/// them share the same objects. A state lives while it is registered or a machine holds it.
template <class I, std::derived_from<StateIdentify<I>> S>
class StateFactory : public Singleton<StateFactory<I, S>>, public StateTable<I, S>
{
public:
    StateFactory() = default;

    /// Stores and initialises the state. A taken identifier logs an error and keeps the first state.
    void RegisterState(std::shared_ptr<S> state)
    {
        if (!state)
            return;
        const I& id = state->ID();
        if (!this->Add(id, state))
            return mc_Log.Repeated(Engine::ToText(id));
        state->Initialize();
        mc_Log.Registered(Engine::ToText(id));
    }

    /// Removes whatever is stored under the state's identifier, and releases the state that is passed in.
    void UnregisterState(std::shared_ptr<S> state)
    {
        if (!state || !this->Take(state->ID()))
            return;
        state->Release();
        mc_Log.Unregistered(Engine::ToText(state->ID()));
    }

    /// Null, after an error, for an identifier that is not registered.
    std::shared_ptr<S> GetState(const I& id) const
    {
        std::shared_ptr<S> state = this->Find(id);
        if (!state)
            mc_Log.Missing("get an unregistered", Engine::ToText(id));
        return state;
    }

    /// Forgets every state; nothing is released or logged.
    void Clear() { this->Forget(); }

private:
    static constexpr StateRegistryLog mc_Log{"StateFactory"};
};

/// The slots of a machine whose states are found by identifier in `StateFactory<I, S>`, and the protocol of
/// change and revert that those machines share. A revert keeps the state gone back to in the previous slot,
/// so that a second one is refused until the next change.
template <class I, class S, class Slots>
class IdentifiedStateSlots : public Slots
{
public:
    virtual ~IdentifiedStateSlots() = default;

    /// The identifier of the current state, or the default one.
    virtual I GetCurrentStateID() const { return this->m_Current ? this->m_Current->ID() : I{}; }

    /// False without a current state.
    virtual bool IsCurrentState(const I& id) const { return this->m_Current && this->m_Current->ID() == id; }

protected:
    IdentifiedStateSlots() = default;

    /// Changes to the state of `id` unless that is current or unknown; the log names the shape of the
    /// machine.
    template <class Shape, class Exit, class Enter>
    void ChangeTo(const I& id, Shape&& shape, Exit&& exit, Enter&& enter)
    {
        if (IsCurrentState(id))
            return;
        std::shared_ptr<S> state = StateFactory<I, S>::Instance().GetState(id);
        if (!state)
            return;
        this->Switch(std::move(state), exit, enter);
        if (IsStateChangeShown())
            ReportStateChange(shape(),
                              this->m_Previous ? Engine::ToText(this->m_Previous->ID())
                                               : std::string(mc_NullState),
                              Engine::ToText(GetCurrentStateID()));
    }

    /// Goes back to the previous state while `id` is current and the previous state is another object.
    template <class Shape, class Exit, class Enter>
    void RevertFrom(const I& id, Shape&& shape, Exit&& exit, Enter&& enter)
    {
        if (!this->m_Previous || !IsCurrentState(id) || this->IsCurrentStateS(this->m_Previous))
            return;
        if (IsStateChangeShown())
            ReportStateRevert(shape(), Engine::ToText(this->m_Previous->ID()));
        this->SwitchBack(Slots::History::Kept, exit, enter);
    }
};

} // namespace Orvane
