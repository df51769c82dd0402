#pragma once

#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityWriter.h"
#include "engine/math/Vector.h"

#include <cstdint>

namespace Orvane
{

/// Makes boids from the rows of the boid table.
class BoidManager
{
public:
    struct Parameter
    {
        /// The row of the boid table.
        std::int32_t boidID = 0;
        std::int32_t classify = 0;
        Engine::Vector3 initPosition{0.0f};
    };

    BoidManager() = delete;

    /// Makes the existing entity a boid of that row: mode tag, placement, cell state and school key. The
    /// caller adds its speed and its target or path. Without the table or the row nothing is written.
    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity, const Parameter& parameter);
};

} // namespace Orvane
