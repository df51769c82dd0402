#pragma once

#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"
#include "engine/physics/SurfaceMaterial.h"

namespace Orvane::Engine
{

/// Where a query met one leaf of a body. A default hit is all zero.
struct RaycastHit
{
    /// From 0 at the start of a cast to 1 at its end.
    float fraction = 0.0f;
    int bodyIndex = 0;
    ColliderKey colliderKey = 0;
    SurfaceMaterial material{.friction = 0.0f};
    Entity entity;
    /// On the surface of the body, except for a ray that starts inside: that hits at its start.
    Vector3 position{0.0f};
    /// Of length 1, out of the body.
    Vector3 normal{0.0f};

    bool operator==(const RaycastHit&) const = default;
};

struct ColliderCastHit : RaycastHit
{
    /// The leaf of the query's own collider.
    ColliderKey queryColliderKey = 0;

    bool operator==(const ColliderCastHit&) const = default;
};

/// Its fraction is the distance, which is negative by the depth of an overlap.
struct DistanceHit : ColliderCastHit
{
    float Distance() const { return fraction; }
};

/// Chooses among the hits of a query, which come in the order of the bodies. It may run queries itself.
template <class Hit>
class HitCollector
{
public:
    virtual ~HitCollector() = default;

    /// No hit beyond this is offered. It is asked anew for each.
    virtual float MaxFraction() const = 0;

    /// Says whether the hit is accepted.
    virtual bool AddHit(const Hit& hit) = 0;

    /// Whether the query ends with the first accepted hit.
    virtual bool EarlyOutOnFirstHit() const { return false; }
};

} // namespace Orvane::Engine
