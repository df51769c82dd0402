#pragma once

#include "engine/ecs/Entity.h"

namespace Orvane
{

/// Switched on while the entity walks a grid path that was found for it.
struct PathMoveTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

} // namespace Orvane
