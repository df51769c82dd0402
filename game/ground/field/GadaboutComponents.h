#pragma once

#include "engine/ecs/Entity.h"

#include <cstdint>

namespace Orvane
{

/// The squared distances of a wandering monster's mind; its presence makes an entity one. It starts to
/// chase a target strictly closer than the chase distance, stands while its target is strictly closer than
/// the attack distance, and gives up at the ignore distance or beyond.
struct GadaboutStateComponent
{
    float ignoreDistSq = 0.0f;
    float chaseDistSq = 0.0f;
    float attackDistSq = 0.0f;
};

/// A wandering monster to be removed: the live one `entity` of the unique id, or with the null entity the one
/// that carries the id when the request is served.
struct GadaboutRemoveBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    std::uint32_t uniqueID = 0;
    Engine::Entity entity;

    void VisitEntities(auto visit) { visit(entity); }
};

} // namespace Orvane
