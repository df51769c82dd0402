#pragma once

#include "engine/base/FunctionRef.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/Hits.h"

#include <optional>

namespace Orvane::Engine
{

class BoundsTree;

struct RaycastInput
{
    using Hit = RaycastHit;

    Vector3 start{0.0f};
    Vector3 end{0.0f};
    CollisionFilter filter;
};

/// Sweeps a collider, with its own filter. What it overlaps at the start is hit at fraction 0, so a cast of
/// zero length is an overlap test.
struct ColliderCastInput
{
    using Hit = ColliderCastHit;

    ColliderBlob collider;
    Vector3 start{0.0f};
    Vector3 end{0.0f};
    Quaternion orientation{1.0f, 0.0f, 0.0f, 0.0f};
    float scale = 1.0f;
};

struct PointDistanceInput
{
    using Hit = DistanceHit;

    Vector3 position{0.0f};
    float maxDistance = 0.0f;
    CollisionFilter filter;
};

struct ColliderDistanceInput
{
    using Hit = DistanceHit;

    ColliderBlob collider;
    Pose pose;
    float maxDistance = 0.0f;
    float scale = 1.0f;
};

/// A collider as a world holds it.
struct PhysicsBody
{
    Entity entity;
    ColliderBlob collider;
    Pose pose;
    /// How far beyond its collider the body looks for partners.
    float reach = 0.0f;
};

struct BodyPair
{
    int indexA = 0;
    int indexB = 0;

    auto operator<=>(const BodyPair&) const = default;
};

/// Bodies at rest, and the questions about them. Each question is one of the four inputs above.
///
/// Queries may run on several threads and inside one another. One that is not finite finds nothing; one with
/// a null collider throws `std::invalid_argument`.
class CollisionWorld
{
public:
    CollisionWorld();
    ~CollisionWorld();

    /// The moving ones, kinematic or dynamic, come first.
    std::span<const PhysicsBody> Bodies() const { return m_Bodies; }
    int MovingBodyCount() const { return m_MovingBodyCount; }

    template <class Input>
    std::optional<typename Input::Hit> Closest(const Input& input) const
    {
        std::optional<typename Input::Hit> closest;
        Visit(input, [&](const typename Input::Hit& hit) {
            if (!closest || hit.fraction < closest->fraction)
                closest = hit;
            return true;
        });
        return closest;
    }

    /// Appends a hit for each leaf, in the order of the bodies, and says whether there were any.
    template <class Input>
    bool All(const Input& input, std::vector<typename Input::Hit>& hits) const
    {
        const std::size_t countBefore = hits.size();
        Visit(input, [&](const typename Input::Hit& hit) {
            hits.push_back(hit);
            return true;
        });
        return hits.size() > countBefore;
    }

    /// Says whether the collector accepted any hit.
    template <class Input>
    bool Collect(const Input& input, HitCollector<typename Input::Hit>& collector) const
    {
        bool accepted = false;
        Visit(input, [&](const typename Input::Hit& hit) {
            if (hit.fraction <= collector.MaxFraction() && collector.AddHit(hit))
                accepted = true;
            return !(accepted && collector.EarlyOutOnFirstHit());
        });
        return accepted;
    }

    /// Takes the bodies, and hands back the former ones to be written over, with only the colliders that the
    /// new ones hold in the same places, so that no collider is kept longer. Each body needs a collider and
    /// an entity index of its own, by which it is known again.
    void Replace(std::vector<PhysicsBody>& bodies, int movingBodyCount);

    /// The bodies that may be within reach of each other and have leaves whose filters accept each other, in
    /// order. One of each pair is a moving body, and A has the lower entity index. Not to be called on
    /// several threads at once.
    void FindPairs(std::vector<BodyPair>& pairs) const;

private:
    /// Offers the hits until `visit` returns false.
    void Visit(const RaycastInput& input, FunctionRef<bool(const RaycastHit&)> visit) const;
    void Visit(const ColliderCastInput& input, FunctionRef<bool(const ColliderCastHit&)> visit) const;
    void Visit(const PointDistanceInput& input, FunctionRef<bool(const DistanceHit&)> visit) const;
    void Visit(const ColliderDistanceInput& input, FunctionRef<bool(const DistanceHit&)> visit) const;

    /// What the search for pairs reads of a body, kept apart from the bodies so that the many candidates that
    /// come to nothing cost a read of a small record each.
    struct PairKey
    {
        int entityIndex = 0;
        /// The filter of every leaf, unless the leaves of a compound differ.
        std::optional<CollisionFilter> filter;

        bool MayTouch(const PairKey& other) const
        {
            return !filter || !other.filter || filter->Accepts(*other.filter);
        }
    };

    std::vector<PhysicsBody> m_Bodies;
    /// Beside each body, what was read of its collider when it came to its place.
    std::vector<PairKey> m_PairKeys;
    std::vector<ColliderExtent> m_Extents;
    int m_MovingBodyCount = 0;
    std::unique_ptr<BoundsTree> m_Tree;
    /// The pairs as the tree finds them, and where each body's pairs end once they are in order.
    mutable std::vector<BodyPair> m_FoundPairs;
    mutable std::vector<std::size_t> m_PairEnds;
};

} // namespace Orvane::Engine
