#pragma once

#include "engine/ecs/Entity.h"

#include <cstdint>

namespace Orvane
{

/// An item to be removed: the live one `entity` of the unique id, or with the null entity the one that
/// carries the id when the request is served.
struct ItemRemoveBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    std::uint32_t uniqueID = 0;
    Engine::Entity entity;

    void VisitEntities(auto visit) { visit(entity); }
};

/// An item to flicker, by unique id.
struct ItemFlickerBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    std::uint32_t uniqueID = 0;
};

} // namespace Orvane
