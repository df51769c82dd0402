#pragma once

#include "kernel/states/StateLog.h"
#include "kernel/states/StateSlots.h"

namespace Orvane
{

/// The slots of the machines whose states are found by their class or by an int: their logs name states by
/// class, and a revert goes back one step and forgets it.
template <class S>
class ClassNamedStateSlots : public GlobalStateSlots<S>
{
protected:
    ClassNamedStateSlots() = default;

    /// The classes of the states, or "Null".
    std::string GetPreviousName() const { return StateClassName(this->m_Previous); }
    std::string GetCurrentName() const { return StateClassName(this->m_Current); }

    template <class Shape, class Exit, class Enter>
    void ChangeTo(std::shared_ptr<S> state, Shape&& shape, Exit&& exit, Enter&& enter)
    {
        this->Switch(std::move(state), exit, enter);
        if (IsStateChangeShown())
            ReportStateChange(shape(), GetPreviousName(), GetCurrentName());
    }

    /// Nothing without a previous state, or when it is the current object.
    template <class Shape, class Exit, class Enter>
    void RevertBack(Shape&& shape, Exit&& exit, Enter&& enter)
    {
        if (!this->m_Previous || this->IsCurrentStateS(this->m_Previous))
            return;
        if (IsStateChangeShown())
            ReportStateRevert(shape(), GetPreviousName());
        this->SwitchBack(GlobalStateSlots<S>::History::Forgotten, exit, enter);
    }
};

} // namespace Orvane
