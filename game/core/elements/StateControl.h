#pragma once

#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/EntityManager.h"

#include <cstdint>

namespace Orvane
{

/// Where an entity stands in its state protocol.
enum class StateProcess : std::int32_t
{
    None = 0,    ///< No request: the owner's per-state work may run.
    Change = 1,  ///< A change to `nextState` is pending.
    Revert = 2,  ///< A return to `nextState`, the previous state, is pending.
    Command = 3, ///< A transition finished in this frame.
};

/// An entity's state ids, whose meaning belongs to the system that owns the entity's kind; -1 is none. The
/// owner performs a pending request and reports it with `InformFinish`.
struct StateControlComponent
{
    StateProcess process = StateProcess::None;
    std::int32_t previousState = -1;
    std::int32_t currentState = -1;
    std::int32_t nextState = -1;

    bool IsValidTick() const { return process == StateProcess::None; }

    /// Replaces whatever is pending, unless the state is the current one.
    void InformChange(std::int32_t stateID)
    {
        if (stateID == currentState)
            return;
        nextState = stateID;
        process = StateProcess::Change;
    }

    /// Back to the previous state, only from `stateID` and only while nothing is pending.
    void InformRevert(std::int32_t stateID)
    {
        if (currentState != stateID || previousState == stateID || process != StateProcess::None)
            return;
        nextState = previousState;
        process = StateProcess::Revert;
    }

    void InformFinish(bool command)
    {
        previousState = currentState;
        currentState = nextState;
        process = command ? StateProcess::Command : StateProcess::None;
    }

    void CommandFinish()
    {
        if (process == StateProcess::Command)
            process = StateProcess::None;
    }
};

/// Switched on, commands a change to state 1.
struct StateCommandChangeTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

/// Switched on, commands a return from state 1.
struct StateCommandRevertTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

/// Gives entities the state protocol.
class StatesManager
{
public:
    StatesManager() = delete;

    /// Both command tags, switched off, and a pending change to `stateID`.
    static void Born(const Engine::CommandBuffer& commands, Engine::Entity entity, std::int32_t stateID)
    {
        commands.Add<StateCommandChangeTag>(entity);
        commands.Add<StateCommandRevertTag>(entity);
        commands.SetEnabled<StateCommandChangeTag>(entity, false);
        commands.SetEnabled<StateCommandRevertTag>(entity, false);
        commands.Add(entity, StateControlComponent{StateProcess::Change, -1, -1, stateID});
    }

    /// Switches both command tags off through the facade, at its next playback.
    static void Reset(Engine::Entity entity);
};

} // namespace Orvane
