#pragma once

#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"

#include <cstdint>

namespace Orvane
{

/// A finder's current target, and the standing target that it falls back on.
struct TargetComponent
{
    /// Of the current target; 0 is none.
    std::uint32_t uniqueID = 0;
    Engine::Entity primary;
    Engine::Entity entity;
    /// Where the target was when it was last seen.
    Engine::Vector3 position{0.0f};
    /// An end point that other features may set.
    Engine::Vector3 terminus{0.0f};

    /// The finder has no current target of its own.
    bool IsPrimary() const { return !entity; }

    /// The current target, else the standing one, else null.
    Engine::Entity Target() const { return entity ? entity : primary; }

    /// Makes what a search found the current target: its unique id, entity and position. The standing target
    /// and the end point stay.
    void Take(const auto& found)
    {
        uniqueID = found.uniqueID;
        entity = found.entity;
        position = found.position;
    }

    void VisitEntities(auto visit)
    {
        visit(primary);
        visit(entity);
    }
};

} // namespace Orvane
