#pragma once

#include "engine/ecs/Entity.h"

namespace Orvane
{

/// Switched on while the entity is dying. Entities are born with it switched off.
struct DieTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

} // namespace Orvane
