#pragma once

#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"
#include "kernel/Kernel.h"

#include <cstdint>

namespace Orvane
{

/// An entity's current target.
struct TargetComponent
{
    std::uint32_t uniqueID = 0;
    Entity primary;
    Entity entity;
    Vector3 position{0.0f};
    Vector3 terminus{0.0f};

    void VisitEntities(auto visit)
    {
        visit(primary);
        visit(entity);
    }
};

} // namespace Orvane
