/*
 * Measures how two convex leaves lie to each other, each held as a hull of corners with a rounding
 * around it. `Separate` measures the bare hulls and then takes off both roundings. The sweep
 * repeats it while moving one leaf, and the search for contact points adds corners that stand over
 * the other leaf's face. Placed leaves only view their corners, so the collider must outlive them.
 */
#include "engine/physics/Proximity.h"

#include "engine/physics/Backend.h"

namespace Orvane::Engine
{
namespace
{

constexpr int MaxSweepSteps = 64;

/// How near a corner must come to count as a point of a contact.
constexpr double CornerTolerance = 1e-3;

Separation SeparatePoints(const glm::dvec3& a, const glm::dvec3& b)
{
    const double distance = glm::distance(a, b);
    // Points that coincide give no direction, so the default normal avoids a division by zero.
    return {distance, distance > 0.0 ? (a - b) / distance : Separation{}.normal, b};
}

/// Offers the corners of `leaf` that stand over the face of `other` through `facePoint`, which looks along
/// `outwards`, with their heights and the points below them.
void ForEachCornerOver(const PlacedLeaf& leaf, const PlacedLeaf& other, const glm::dvec3& facePoint,
                       const glm::dvec3& outwards, double reach,
                       FunctionRef<void(double, const glm::dvec3&)> visit)
{
    for (const Vector3& corner : leaf.corners)
    {
        // The tip is the point of the rounded corner that reaches farthest towards the face. Its
        // height is negative below the face, so sunken corners pass the height test; the second
        // test drops those that lie beside the other leaf.
        const glm::dvec3 tip = leaf.ToWorld(corner) - outwards * leaf.rounding;
        const double height = glm::dot(tip - facePoint, outwards);
        const glm::dvec3 foot = tip - outwards * height;
        if (height <= reach + CornerTolerance &&
            Separate(PlacedLeaf::Point(foot), other).distance <= CornerTolerance)
            visit(height, foot);
    }
}

} // namespace

PlacedLeaf PlacedLeaf::Point(const glm::dvec3& position)
{
    // Static, because the leaf keeps a view of it and not a copy.
    static constexpr Vector3 Origin{0.0f};
    return {.corners = {&Origin, 1}, .origin = position};
}

PlacedLeaf PlacedLeaf::Of(const ColliderShape& collider, ColliderKey key, const Pose& pose, float scale)
{
    const ColliderShape& leaf = *collider.Leaf(key);
    PlacedLeaf placed{leaf.Corners(), leaf.Rounding() * std::abs(scale),
                      glm::mat3_cast(glm::dquat(pose.rotation)) * double{scale}, pose.position};
    if (!collider.IsConvex())
    {
        const Pose& inner = collider.Children()[key].pose;
        // Must come before the basis takes on the child's rotation, which does not apply to the
        // child's own place. With scale 2 and an unturned pose at (5, 0, 0), a child at (1, 0, 0)
        // lands at (7, 0, 0).
        placed.origin = placed.ToWorld(inner.position);
        placed.basis *= glm::mat3_cast(glm::dquat(inner.rotation));
    }
    return placed;
}

glm::dvec3 PlacedLeaf::FarthestCorner(const glm::dvec3& direction) const
{
    // A vector on the left applies the transposed basis, so one product spares turning each corner
    // into the world.
    const glm::dvec3 local = direction * basis;
    return ToWorld(*std::ranges::max_element(
        corners, {}, [&](const Vector3& corner) { return glm::dot(glm::dvec3(corner), local); }));
}

Separation Separate(const PlacedLeaf& a, const PlacedLeaf& b)
{
    Separation result = a.corners.size() == 1 && b.corners.size() == 1
                            ? SeparatePoints(a.ToWorld(a.corners[0]), b.ToWorld(b.corners[0]))
                            : SeparateHulls(a, b);
    // Two points 3 apart with a rounding of 1 each end at distance 1, and the point on B moves 1
    // towards A.
    result.distance -= a.rounding + b.rounding;
    result.pointOnB += result.normal * b.rounding;
    return result;
}

std::optional<Impact> Sweep(PlacedLeaf a, const glm::dvec3& displacement, const PlacedLeaf& b)
{
    const glm::dvec3 start = a.origin;
    Impact impact{0.0, Separate(a, b)};

    // Each step goes up to the plane that parts the two, so none can pass through.
    for (int step = 0; step < MaxSweepSteps && !impact.contact.Touches(); ++step)
    {
        const glm::dvec3 partingNormal = impact.contact.normal;
        const double approach = -glm::dot(displacement, partingNormal);
        if (!(approach > 0.0) || impact.fraction == 1.0)
            return std::nullopt;

        // Head-on, a gap of 2 and a displacement of 8 advance the fraction by 0.25.
        impact.fraction = std::min(impact.fraction + impact.contact.distance / approach, 1.0);
        a.origin = start + displacement * impact.fraction;
        impact.contact = Separate(a, b);

        // Hulls that just touch have no direction between them.
        if (impact.contact.Touches() && a.rounding + b.rounding == 0.0)
            impact.contact.normal = partingNormal;
    }
    // Running out of steps before a touch counts as a miss.
    return impact.contact.Touches() ? std::optional(impact) : std::nullopt;
}

void ForEachContactPoint(const PlacedLeaf& a, const PlacedLeaf& b, const Separation& closest, double reach,
                         FunctionRef<void(const Separation&)> visit)
{
    visit(closest);
    if (a.corners.size() == 1 || b.corners.size() == 1)
        return;

    const glm::dvec3& normal = closest.normal;
    const auto offer = [&](double distance, const glm::dvec3& pointOnB) {
        if (glm::distance(pointOnB, closest.pointOnB) > CornerTolerance)
            visit({distance, normal, pointOnB});
    };
    ForEachCornerOver(a, b, closest.pointOnB, normal, reach, offer);
    // Here A's face is the base and heights run along `-normal`. With the normal pointing up, a
    // height of 0.2 puts the point on B 0.2 below its foot on A.
    ForEachCornerOver(b, a, closest.pointOnB + normal * closest.distance, -normal, reach,
                      [&](double height, const glm::dvec3& foot) { offer(height, foot - normal * height); });
}

Bounds WorldBounds(const ColliderExtent& extent, const Pose& pose, float scale)
{
    // Turning a sphere does not change its bounds, so the rotation only moves its center.
    if (extent.isSphere)
        return {pose.TransformPoint(extent.local.center * scale),
                Vector3(std::abs(extent.local.extents.x * scale))};
    return extent.local.Transformed(TRS(pose.position, pose.rotation, Vector3(scale)));
}

Bounds WorldBounds(const ColliderShape& collider, const Pose& pose, float scale)
{
    return WorldBounds(ColliderExtent::Of(collider), pose, scale);
}

void ForEachLeafContact(const ColliderShape& a, const Pose& poseA, const ColliderShape& b, const Pose& poseB,
                        double reach, FunctionRef<void(const LeafContact&)> visit)
{
    for (ColliderKey keyA = 0; keyA < a.LeafCount(); ++keyA)
    {
        for (ColliderKey keyB = 0; keyB < b.LeafCount(); ++keyB)
        {
            if (!a.Leaf(keyA)->Filter().Accepts(b.Leaf(keyB)->Filter()))
                continue;

            const Separation closest =
                Separate(PlacedLeaf::Of(a, keyA, poseA), PlacedLeaf::Of(b, keyB, poseB));
            // `Touches` allows a sliver above 0, so a touching pair is offered even when `reach`
            // is 0.
            if (closest.Touches() || closest.distance <= reach)
                visit({keyA, keyB, closest});
        }
    }
}

} // namespace Orvane::Engine
