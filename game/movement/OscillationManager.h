#pragma once

#include "engine/ecs/EntityWriter.h"
#include "game/movement/OscillationComponents.h"

#include <optional>

namespace Orvane
{

/// Gives map blocks their oscillation and sets them all going or back together.
class OscillationManager final
{
public:
    struct Parameter
    {
        float radius = 0.0f;             ///< Half the segment's length.
        Engine::Vector3 direction{0.0f}; ///< Any length.
        Engine::Vector3 position{0.0f};  ///< The segment's centre.
    };

    /// Nothing for a zero direction or a radius not above 0. No tag and no speed: `Oscillating` sets it
    /// going.
    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity, const Parameter& parameter);

    /// Through the entity access facade, effective at its next playback.
    static void ToolAddData(Engine::Entity entity, const Parameter& parameter);
    static void ToolRemoveData(Engine::Entity entity);

    /// Nothing while the world has no oscillation system.
    static void Oscillating();
    static void Reset();

    /// The component for `parameter`, or none.
    static std::optional<OscillationComponent> Make(const Parameter& parameter);
};

} // namespace Orvane
