#pragma once

#include "engine/base/Enum.h"
#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"
#include "game/ground/field/EntityEventBuffers.h"
#include "game/ground/field/TrapTargetComponent.h"

#include <cstdint>

// The trap events that the trap detection and the trap manager queue on the static entity, and the enter,
// stay and exit record of a trap and a target.

namespace Orvane
{

enum class TrapEventType : std::int32_t
{
    Trigger = 0,
    SolveEnter = 1,
    SolveExit = 2,
};
ORVANE_ENUM(TrapEventType, Trigger, SolveEnter, SolveExit)

/// A trap event for one target; the entity is null for a trigger requested from outside the detection.
struct TrapEventBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    TrapEventType eventType = TrapEventType::Trigger;
    std::int32_t trapConfigID = 0;
    std::uint32_t trapUniqueID = 0;
    std::uint32_t targetUniqueID = 0;
    Engine::Entity targetEntity;

    void VisitEntities(auto visit) { visit(targetEntity); }
};

/// A candidate target of a trap as the detection saw it this frame.
struct TrapTarget
{
    /// The target's team byte.
    std::uint8_t influence = 0;
    std::uint32_t uniqueID = 0;
    TrapTargetStatus status = TrapTargetStatus::General;
    Engine::Entity entity;
    Engine::Vector3 position{0.0f};
};

/// A trap and a target within one of its radii, keyed by the trap's unique id and entity, then the target's
/// unique id and entity, so that a trap or target made again under an id has pairs of its own.
struct EntityTrapEvent
{
    std::uint32_t uniqueID = 0;
    Engine::Entity trap;
    TrapTarget target;
    EntityEventState state = EntityEventState::Undefined;

    EntityTrapEvent() = default;
    EntityTrapEvent(std::uint32_t uniqueID, Engine::Entity trap, const TrapTarget& target)
        : uniqueID(uniqueID), trap(trap), target(target)
    {
    }

    int CompareTo(const EntityTrapEvent& other) const
    {
        if (const int byTrap = Detail::CompareKeys(uniqueID, other.uniqueID); byTrap != 0)
            return byTrap;
        if (const int byEntity = Detail::CompareKeys(trap, other.trap); byEntity != 0)
            return byEntity;
        if (const int byTarget = Detail::CompareKeys(target.uniqueID, other.target.uniqueID); byTarget != 0)
            return byTarget;
        return Detail::CompareKeys(target.entity, other.target.entity);
    }
};

} // namespace Orvane
