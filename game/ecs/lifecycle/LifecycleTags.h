#pragma once

#include "engine/ecs/Entity.h"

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

/// The entity holds an asset handle, released with the last entity of that handle.
struct AddressReleaseTag
{
};

} // namespace Orvane
