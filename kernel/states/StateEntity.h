#pragma once

#include "kernel/states/StateManager.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Orvane
{

/// An object whose states have names; it keeps its own states and transitions.
class IStateEntity
{
public:
    virtual ~IStateEntity() = default;

    virtual std::uint32_t EntityUniqueID() const = 0;
    virtual std::string StateEntityName() const = 0;
    virtual std::string CurrentStateName() const = 0;
    virtual void InitGlobalState(const std::string& stateName) = 0;
    virtual void RevertState() = 0;

    /// Called in place of a change to a state that the entity ignores; the entity chooses what follows.
    virtual void FindNextState() = 0;

    virtual bool IsIgnoreState(const std::string& stateName) const = 0;
    virtual bool IsCurrentState(const std::string& stateName) const = 0;
    virtual void ChangeState(const std::string& stateName) = 0;
};

/// The front end of the entities whose states have names. It tolerates a missing entity, does nothing for a
/// change to the current state, redirects a state that the entity ignores, and, while `stateDebug` is on in
/// the switch table, raises "DebugEvent.ChangeState" with the entity's unique id and the state's name after
/// every change. That event may come after the change has returned, once the table is loaded.
template <>
class StateManager<>
{
public:
    StateManager() = delete;

    static void InitGlobalState(const std::shared_ptr<IStateEntity>& entity, const std::string& stateName);
    static void RevertState(const std::shared_ptr<IStateEntity>& entity);
    static bool IsCurrentState(const std::shared_ptr<IStateEntity>& entity, const std::string& stateName);
    static void ChangeState(const std::shared_ptr<IStateEntity>& entity, const std::string& stateName);
};

} // namespace Orvane
