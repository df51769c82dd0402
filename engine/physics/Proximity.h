#pragma once

#include "engine/base/FunctionRef.h"
#include "engine/physics/ColliderShape.h"

#include <optional>

// How two convex leaves lie to each other. For the inside of engine/physics, which works in double precision.

namespace Orvane::Engine
{

/// A convex leaf in the world: all that lies within `rounding` of the hull of its corners.
struct PlacedLeaf
{
    std::span<const Vector3> corners;
    double rounding = 0.0;
    glm::dmat3 basis{1.0};
    glm::dvec3 origin{0.0};

    static PlacedLeaf Point(const glm::dvec3& position);
    static PlacedLeaf Of(const ColliderShape& collider, ColliderKey key, const Pose& pose,
                         float scale = 1.0f);

    glm::dvec3 ToWorld(const Vector3& corner) const { return origin + basis * glm::dvec3(corner); }
    glm::dvec3 FarthestCorner(const glm::dvec3& direction) const;
};

struct Separation
{
    /// Negative by the depth of an overlap.
    double distance = 0.0;
    /// Of length 1, from B towards A.
    glm::dvec3 normal{0.0, 1.0, 0.0};
    glm::dvec3 pointOnB{0.0};

    /// Leaves that miss each other by no more than rounding count as touching.
    bool Touches() const { return distance <= 1e-6; }
};

Separation Separate(const PlacedLeaf& a, const PlacedLeaf& b);

struct Impact
{
    double fraction = 0.0;
    Separation contact;
};

/// The first touch of `a`, as it moves by `displacement`, with `b`.
std::optional<Impact> Sweep(PlacedLeaf a, const glm::dvec3& displacement, const PlacedLeaf& b);

/// Offers `closest` and the other points at which the two come within `reach`, all along the same normal.
void ForEachContactPoint(const PlacedLeaf& a, const PlacedLeaf& b, const Separation& closest, double reach,
                         FunctionRef<void(const Separation&)> visit);

Bounds WorldBounds(const ColliderExtent& extent, const Pose& pose, float scale = 1.0f);
Bounds WorldBounds(const ColliderShape& collider, const Pose& pose, float scale = 1.0f);

struct LeafContact
{
    ColliderKey keyA = 0;
    ColliderKey keyB = 0;
    Separation closest;
};

/// Offers each two leaves whose filters accept each other and that are within `reach`.
void ForEachLeafContact(const ColliderShape& a, const Pose& poseA, const ColliderShape& b, const Pose& poseB,
                        double reach, FunctionRef<void(const LeafContact&)> visit);

} // namespace Orvane::Engine
