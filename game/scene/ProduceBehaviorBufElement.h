#pragma once

#include "engine/ecs/ComponentType.h"
#include "engine/ecs/Entity.h"

#include <cstdint>

namespace Orvane
{

/// A produced item that is to take effect on an entity; drained by `ProduceBehaviorSystem`.
struct ProduceBehaviorBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    std::int32_t itemID = 0;
    Engine::Entity entity;
};

} // namespace Orvane
