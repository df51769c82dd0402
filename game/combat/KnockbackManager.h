#pragma once

#include "engine/ecs/EntityWriter.h"
#include "game/ground/combat/KnockComponents.h"

namespace Orvane
{

/// Prepares entities to be knocked back, and cancels a knockback.
class KnockbackManager final
{
public:
    struct Parameter
    {
        std::int32_t audioID = 0;
        float def = 0.0f;
    };

    /// The three tags switched off, the defence, an empty request and an idle knockback.
    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity, const Parameter& parameter);

    /// Switches the request and the running knockback off at the facade's next playback; the force stays.
    static void Reset(Engine::Entity entity);
};

} // namespace Orvane
