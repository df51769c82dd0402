#pragma once

#include "engine/ecs/EntityWriter.h"
#include "game/rest/RestComponents.h"

namespace Orvane
{

/// Gives units the rest status, which heals them while they stand still.
class RestManager final
{
public:
    RestManager() = delete;

    struct Parameter
    {
        std::int32_t amount = 0;
        float interval = 0.0f;
    };

    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity, const Parameter& parameter);
};

} // namespace Orvane
