#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/core/elements/StateControl.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"

namespace Orvane
{

/// Turns the command tags into requests, first in the AI group. Both tags in one frame cancel each other;
/// the tags are switched off when the simulation's closing buffer plays back.
class StateCommandSystem final : public Engine::System
{
public:
    using UpdateInGroup = AISystemGroup;

    StateCommandSystem();

private:
    void OnUpdate() override;

    Engine::Query<StateCommandChangeTag, StateCommandRevertTag, Engine::Without<RemoveTag>> m_Filter{*this};
    Engine::Query<StateCommandChangeTag, StateControlComponent,
                  Engine::Without<RemoveTag, StateCommandRevertTag>>
        m_Change{*this};
    Engine::Query<StateCommandRevertTag, StateControlComponent,
                  Engine::Without<RemoveTag, StateCommandChangeTag>>
        m_Revert{*this};
};

/// Clears the mark of a transition that finished in this frame, in the last group.
class StateControlSystem final : public Engine::System
{
public:
    using UpdateInGroup = LastSystemGroup;

private:
    void OnUpdate() override;

    Engine::Query<StateControlComponent, Engine::Without<RemoveTag>> m_Control{*this, Engine::Required};
};

/// Shows each entity's current and next state as a debug text; the game flow creates it in the debug group.
class StateDebugSystem final : public Engine::System
{
public:
    using UpdateInGroup = DebugLogicGroup;

    StateDebugSystem();

private:
    void OnUpdate() override;

    Engine::Query<Engine::LocalToWorld, UniqueIDComponent, StateControlComponent, Engine::Without<RemoveTag>>
        m_Debug{*this};
};

} // namespace Orvane
