#pragma once

#include "engine/ecs/Entity.h"

#include <cstdint>

namespace Orvane
{

/// Marks an entity that this system made; a scene clear destroys those that have it.
struct BaseTag
{
};

/// Switched on when the entity is to be removed. Entities are born with it switched off.
struct RemoveTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

/// The entity is destroyed in the presentation phase of this frame.
struct ReleaseTag
{
};

/// A request of the remove mailbox: the unique id of the entity to remove.
struct RemoveBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    std::uint32_t uniqueID = 0;
};

/// A lifetime in seconds: the entity is released at the first update after which `time` reaches `duration`.
struct TimeLiveComponent
{
    float time = 0.0f;
    float duration = 0.0f;
};

/// How long a flock member has left.
struct TimeToLiveComponent
{
    float overTime = 0.0f;
};

/// Is on entities that the game-logic module treats as the local user's opponents.
struct OpponentTag
{
};

/// The entity holds an asset handle, released with the last entity of that handle.
struct AddressReleaseTag
{
};

} // namespace Orvane
