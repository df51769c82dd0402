#pragma once

#include "engine/ecs/ComponentType.h"

#include <cstdint>

namespace Orvane
{

/// On every clone entity of a scene block: the name id of its clone scene object.
struct SceneBlockComponent
{
    std::uint32_t nameID = 0;
};

/// Outlives its block entity, so that the factory can forget the clone scene object of that name id.
struct SceneBlockCleanupComponent
{
    static constexpr auto Kind = Engine::ComponentKind::Cleanup;

    std::uint32_t nameID = 0;
};

} // namespace Orvane
