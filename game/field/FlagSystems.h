#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/field/FlagComponents.h"
#include "game/ground/DieTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/InPlay.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/PlayerComponents.h"
#include "game/ground/StaticComponents.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/field/EntityEventBuffers.h"

namespace Orvane
{

/// Finds every step which players stand within the radius of which open flag, and queues an enter event
/// for each new occupation and an exit event for each that ended, in the flag event mailbox, at the end of
/// the simulation. It also carries the removal and state requests of the flag manager.
class FlagSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    /// Queued at once; id 0, or a world without the mailbox, does nothing.
    void RemoveFlag(std::uint32_t uniqueID) const;
    void ChangeFlag(std::uint32_t uniqueID, std::uint8_t state) const;

private:
    void OnCreate() override { m_Events.AllocateBuffers(); }
    void OnDestroy() override { m_Events.Dispose(); }
    void OnUpdate() override;

    EntityEventBuffers<EntityFlagEvent> m_Events;
    Engine::Query<FlagEventBufElement> m_ManagerQuery{*this, Engine::Required};
    Engine::Query<const PlayerIDComponent, const Engine::LocalToWorld, InPlay> m_TargetQuery{
        *this, Engine::Required};
    Engine::Query<const UniqueIDComponent, const FlagComponent, const Engine::LocalToWorld,
                  Engine::Without<RemoveTag>>
        m_FlagQuery{*this, Engine::Required};
    Engine::Query<FlagRemoveBufElement> m_RemoveQuery{*this};
    Engine::Query<FlagStateBufElement> m_StateQuery{*this};
};

/// Applies the queued state requests: the first request of a step for a flag sets its state, later ones
/// for the same flag and those for unknown ids are dropped. While no flag exists the requests wait.
class FlagStateSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

private:
    void OnUpdate() override;

    Engine::Query<const UniqueIDComponent, FlagComponent, Engine::Without<RemoveTag>> m_FlagQuery{
        *this, Engine::Required};
    Engine::Query<FlagStateBufElement, Engine::Without<RemoveTag>> m_StateQuery{*this, Engine::Required};
};

/// Raises the queued occupation events on the event bus, in order, and clears the mailbox. While the world
/// is paused the events wait.
class FlagEventSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    FlagEventSystem() { UpdateAfter<FlagSystem>(); }

private:
    void OnUpdate() override;

    Engine::Query<FlagEventBufElement, Engine::Without<RemoveTag>> m_Query{*this, Engine::Required};
    Engine::Query<StaticParamComponent> m_ParamQuery{*this, Engine::Required};
};

/// Draws the occupy radius of every open flag as a grey wire sphere.
class FlagDebugSystem final : public Engine::System
{
public:
    using UpdateInGroup = DebugLogicGroup;

private:
    void OnUpdate() override;

    Engine::Query<const FlagComponent, const Engine::LocalToWorld, Engine::Without<RemoveTag>> m_Query{
        *this, Engine::Required};
};

} // namespace Orvane
