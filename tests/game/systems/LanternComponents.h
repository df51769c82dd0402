#pragma once

#include "engine/ecs/Entity.h"

#include <cstdint>

namespace Orvane
{

/// A light that dims at `rate` a second once asked to, and asks for its removal when it is dark.
struct LanternComponent
{
    float brightness = 1.0f;
    float rate = 0.0f;
};

/// A request to dim the lantern of an entity by its unique id; a mailbox on the static entity.
struct LanternDimBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    std::uint32_t uniqueID = 0;
    float rate = 0.0f;
};

} // namespace Orvane
