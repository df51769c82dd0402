#pragma once

#include "engine/ecs/Entity.h"

#include <cstdint>

namespace Orvane
{

/// Ties an entity to a minimap icon of row `configID` of the minimap table; `uniqueID` is the icon's id,
/// 0 until the icon is made.
struct MinimapComponent
{
    std::uint32_t uniqueID = 0;
    std::int32_t configID = 0;
};

/// The icon's id, kept after the entity is destroyed so that the icon can be removed.
struct MinimapCleanupComponent
{
    static constexpr auto Kind = Engine::ComponentKind::Cleanup;

    std::uint32_t uniqueID = 0;
};

} // namespace Orvane
