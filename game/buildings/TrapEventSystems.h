#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/StaticComponents.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/buildings/TrapEventBufElements.h"
#include "game/traps/TrapComponents.h"
#include "game/traps/TrapSystems.h"

namespace Orvane
{

/// Hands every queued trap event to the trap behaviours, in the order of queueing, and empties the
/// mailbox. Events queued meanwhile are handed on in the same pass. While the world is paused they wait.
class TrapEventSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    TrapEventSystem() { UpdateAfter<TrapSystem>(); }

private:
    void OnUpdate() override;

    Engine::Query<TrapEventBufElement, Engine::Without<RemoveTag>> m_Query{*this, Engine::Required};
    Engine::Query<const StaticParamComponent> m_ParamQuery{*this, Engine::Required};
};

/// Draws the trigger radius of every trap, and its solve radius when it can be disarmed, as wire spheres.
class TrapDebugSystem final : public Engine::System
{
public:
    using UpdateInGroup = DebugLogicGroup;

private:
    void OnUpdate() override;

    Engine::Query<const TrapComponent, const Engine::LocalToWorld, Engine::Without<RemoveTag>> m_Query{
        *this, Engine::Required};
};

} // namespace Orvane
