#pragma once

#include <memory>

// The slots that the machines of states have in common, and the two ways in which they switch. Each machine
// writes a slot before it calls the hook of the state that the slot now holds, and keeps every state that it
// calls alive until the call has returned, so that a hook may change, revert or unregister freely.

namespace Orvane
{

/// The previous and the current state of a machine; both start empty.
template <class S>
class StateSlots
{
public:
    std::shared_ptr<S> GetPreviousState() const { return m_Previous; }
    std::shared_ptr<S> GetCurrentState() const { return m_Current; }

protected:
    StateSlots() = default;
    ~StateSlots() = default;

    /// Whether `state` is the very object that is current.
    bool IsCurrentStateS(const std::shared_ptr<S>& state) const { return state && state == m_Current; }

    /// A state that is left becomes the previous one before it exits; without one, the previous slot stays.
    template <class Exit, class Enter>
    void Switch(std::shared_ptr<S> next, Exit&& exit, Enter&& enter)
    {
        if (const std::shared_ptr<S> left = m_Current)
        {
            m_Previous = left;
            exit(*left);
        }
        m_Current = next;
        enter(*next);
    }

    /// What a switch back does with the previous slot.
    enum class History
    {
        Kept,      ///< Previous and current are then the same object.
        Forgotten, ///< The previous slot is emptied.
    };

    /// Exits the current state, makes the previous one current and enters it, if it is still there.
    template <class Exit, class Enter>
    void SwitchBack(History history, Exit&& exit, Enter&& enter)
    {
        if (const std::shared_ptr<S> left = m_Current)
            exit(*left);
        m_Current = m_Previous;
        if (history == History::Forgotten)
            m_Previous = nullptr;
        if (const std::shared_ptr<S> entered = m_Current)
            enter(*entered);
    }

    std::shared_ptr<S> m_Previous;
    std::shared_ptr<S> m_Current;
};

/// Adds a global state, which is ticked before the current one and never entered or exited.
template <class S>
class GlobalStateSlots : public StateSlots<S>
{
public:
    /// Null clears it. No hook is called on the old or the new one.
    void SetGlobalState(std::shared_ptr<S> state) { m_Global = std::move(state); }
    std::shared_ptr<S> GetGlobalState() const { return m_Global; }

protected:
    /// The global state first, then the current one; an object that is both is ticked twice.
    template <class Tick>
    void TickAll(Tick&& tick)
    {
        if (const std::shared_ptr<S> global = m_Global)
            tick(*global);
        if (const std::shared_ptr<S> current = this->m_Current)
            tick(*current);
    }

    std::shared_ptr<S> m_Global;
};

/// What a machine that hands its arguments on unchanged calls on its states `S`: the exit of the state it
/// leaves, the entry of the one it enters, and the ticks of both slots.
template <class S, class... Args>
struct StateCalls
{
    static auto Exit(Args&... args)
    {
        return [&](S& state) { state.Exit(args...); };
    }

    static auto Enter(Args&... args)
    {
        return [&](S& state) { state.Enter(args...); };
    }

    static auto Update(Args&... args)
    {
        return [&](S& state) { state.Update(args...); };
    }

    static auto FixedUpdate(Args&... args)
    {
        return [&](S& state) { state.FixedUpdate(args...); };
    }
};

} // namespace Orvane
