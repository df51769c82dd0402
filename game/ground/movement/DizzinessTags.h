#pragma once

#include "engine/ecs/Entity.h"

namespace Orvane
{

/// Switched on while the entity is dizzy: it is brought to a stop and not steered.
struct DizzyingTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

} // namespace Orvane
