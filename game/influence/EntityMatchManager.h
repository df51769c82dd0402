#pragma once

#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/EntityWriter.h"
#include "game/ground/field/TrapTargetComponent.h"

namespace Orvane
{

/// Gives an entity its team together with its match team and how traps see it.
class EntityMatchManager
{
public:
    struct Parameter
    {
        std::uint8_t team = 0;
        TrapTargetStatus trapTarget = TrapTargetStatus::General;
    };

    EntityMatchManager() = delete;

    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity, const Parameter& parameter);
};

} // namespace Orvane
