#pragma once

#include <cstdint>

namespace Orvane::Engine
{

/// What a touch does. Where two differ, the later one here counts. Queries find a collider whatever it is.
enum class CollisionResponse : std::uint8_t
{
    Collide,
    CollideAndRaiseEvents,
    RaiseTriggerEvents, ///< Reports overlaps, and pushes nothing.
    None,
};

/// What a collider is made of. Two surfaces in contact use the geometric means of their numbers.
struct SurfaceMaterial
{
    CollisionResponse response = CollisionResponse::Collide;
    float friction = 0.5f;
    float restitution = 0.0f;
    /// Eight bits for the game's own use.
    std::uint8_t customTags = 0;

    bool IsTrigger() const { return response == CollisionResponse::RaiseTriggerEvents; }

    bool operator==(const SurfaceMaterial&) const = default;
};

/// Names one convex leaf of a collider. A convex collider is its own leaf, with the key 0.
using ColliderKey = std::uint32_t;

} // namespace Orvane::Engine
