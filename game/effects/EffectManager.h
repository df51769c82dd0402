#pragma once

#include "engine/ecs/EntityWriter.h"
#include "engine/math/Vector.h"

#include <cstdint>

namespace Orvane
{

/// The recipes of the effect components, and the one-shot scene-object effects.
class EffectManager
{
public:
    EffectManager() = delete;

    struct Parameter
    {
        std::int32_t dieID = 0;
        Engine::Vector3 dieOffset{0.0f};
    };

    /// A death effect; nothing for a `dieID` below 1.
    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity, const Parameter& parameter);

    /// A distance limit measured from `position`; nothing unless `distance` is above 0.
    static void BornDist(Engine::EntityWriterRef writer, Engine::Entity entity, float distance,
                         const Engine::Vector3& position);

    /// Plays effect `effectID` of the default effect pool at the start of the next step that is not
    /// paused. Nothing while the world is not running or for an id below 1.
    static void EffectBorrow(std::int32_t effectID, const Engine::Vector3& position,
                             const Engine::Quaternion& rotation);
};

} // namespace Orvane
