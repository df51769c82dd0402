#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/ground/DieTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/InPlay.h"
#include "game/ground/InfluenceComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/StaticComponents.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/buildings/TrapEventBufElements.h"
#include "game/ground/field/EntityEventBuffers.h"
#include "game/ground/field/TrapTargetComponent.h"
#include "game/traps/TrapBufElements.h"
#include "game/traps/TrapComponents.h"

#include <cstdint>

namespace Orvane
{

/// Finds every step which admitted targets stand within the trigger and the solve radius of which trap, and
/// queues, at the end of the simulation, a trigger event and a report for each target that came into a
/// trigger radius, and an event for each that came into or left a solve radius. It also carries the
/// removal, trigger and target status requests of the trap manager.
class TrapSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    /// Appended at once; id 0, or a world without the mailbox, does nothing.
    void RemoveTrap(std::uint32_t uniqueID) const;
    /// A trigger as if found here, with a null target entity and no report to the server.
    void TriggerTrap(std::int32_t trapConfigID, std::uint32_t trapUniqueID,
                     std::uint32_t targetUniqueID) const;
    void ChangeTargetStatus(std::uint32_t uniqueID, std::uint8_t influence, TrapTargetStatus status) const;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;

    EntityEventBuffers<EntityTrapEvent> m_TriggerEvents;
    EntityEventBuffers<EntityTrapEvent> m_SolveEvents;
    Engine::Query<TrapEventBufElement> m_ManagerQuery{*this, Engine::Required};
    Engine::Query<const InfluenceTag, const TrapTargetComponent, const UniqueIDComponent,
                  const Engine::LocalToWorld, InPlay>
        m_TargetQuery{*this, Engine::Required};
    Engine::Query<const InfluenceTag, const TrapComponent, const Engine::LocalToWorld,
                  Engine::Without<RemoveTag>>
        m_TrapQuery{*this, Engine::Required};
    Engine::Query<TrapRemoveBufElement> m_RemoveQuery{*this};
    Engine::Query<TrapTargetStatusBufElement> m_StatusQuery{*this};
};

/// Applies the queued team and spy-status changes of trap targets: the first change of a step for a target
/// wins, and changes for unknown ids are dropped. While no target exists the changes wait.
class TrapTargetStatusSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

private:
    void OnUpdate() override;

    Engine::Query<const UniqueIDComponent, InfluenceTag, TrapTargetComponent, Engine::Without<RemoveTag>>
        m_TargetQuery{*this, Engine::Required};
    Engine::Query<TrapTargetStatusBufElement, Engine::Without<RemoveTag>> m_ManagerQuery{*this,
                                                                                         Engine::Required};
};

/// Runs each declining trap through its trigger duration to hiding or removal and reports every new step.
/// Made by the game-logic module, not by a group.
class TrapDeclineSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

private:
    void OnUpdate() override;

    Engine::Query<const TrapComponent, TrapStateComponent, const TrapDeclineTag, Engine::Without<RemoveTag>>
        m_Query{*this, Engine::Required};
    Engine::Query<TrapSendBufElement> m_SendQuery{*this};
};

/// Sends the queued trap reports to the server, in order, unless the world is paused.
class TrapSendSystem final : public Engine::System
{
public:
    using UpdateInGroup = LastSystemGroup;

private:
    void OnUpdate() override;

    Engine::Query<TrapSendBufElement> m_SendQuery{*this, Engine::Required};
    Engine::Query<StaticParamComponent> m_ParamQuery{*this, Engine::Required};
};

/// Switches `RemoveTag` on, at the end of the simulation, for each trap queued for removal, by its entity or
/// else by its unique id, and empties the queue. A request whose entity is no longer a live trap, or whose id
/// no live trap other than a named one carries, is dropped; while no trap exists they wait.
class TrapRemoveSystem final : public Engine::System
{
public:
    using UpdateInGroup = LastSystemGroup;

    TrapRemoveSystem();

private:
    void OnUpdate() override;

    Engine::Query<Engine::Any<const TrapComponent, const TrapTag>, const UniqueIDComponent,
                  Engine::Without<RemoveTag>>
        m_TrapQuery{*this, Engine::Required};
    Engine::Query<TrapRemoveBufElement> m_RemoveQuery{*this, Engine::Required};
};

} // namespace Orvane
