/*
 * Holds plain target data, whose two entity handles generic code can reach through one visitor.
 */
#pragma once

#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"

#include <cstdint>

namespace Orvane
{

/// An entity's current target.
struct TargetComponent
{
    std::uint32_t uniqueID = 0;
    Engine::Entity primary;
    Engine::Entity entity;
    Engine::Vector3 position{0.0f};
    Engine::Vector3 terminus{0.0f};

    // Passes the members themselves, so a visitor taking references can rewrite them.
    void VisitEntities(auto visit)
    {
        visit(primary);
        visit(entity);
    }
};

} // namespace Orvane
