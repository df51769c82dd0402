/*
 * Answers spatial queries about a set of bodies and lists the pairs that may touch. `Replace`
 * installs the bodies and fills the tree with their widened bounds. A query becomes a `Search`,
 * which takes candidates from the tree and tests them leaf by leaf. `FindPairs` filters the tree's
 * pairs and puts them in order; it writes to scratch members, whereas queries keep their
 * candidates in a local list.
 */
#include "engine/physics/CollisionWorld.h"

#include "engine/math/Rotation.h"
#include "engine/physics/Backend.h"

#include <algorithm>
#include <boost/container/small_vector.hpp>
#include <numeric>
#include <stdexcept>

namespace Orvane::Engine
{
namespace
{

// Up to this many candidates fit in the list without a heap allocation; more still work, at the
// cost of one.
constexpr std::size_t UsualCandidateCount = 64;

/// What a query holds against the bodies: a collider, or else a point.
struct Probe
{
    // Not owned: the blob in the query's input has to outlive the probe.
    const ColliderShape* collider = nullptr;
    Pose pose;
    float scale = 1.0f;
    CollisionFilter pointFilter;

    static Probe Point(const Vector3& position, const CollisionFilter& filter)
    {
        return {.pose = {position}, .pointFilter = filter};
    }

    static Probe Of(const ColliderBlob& collider, const Pose& pose, float scale)
    {
        if (!collider)
            throw std::invalid_argument("The query has no collider.");
        return {collider.get(), {pose.position, Normalized(pose.rotation)}, scale};
    }

    ColliderKey LeafCount() const { return collider ? collider->LeafCount() : 1; }
    const CollisionFilter& Filter(ColliderKey key) const
    {
        return collider ? collider->Leaf(key)->Filter() : pointFilter;
    }
    PlacedLeaf Leaf(ColliderKey key) const
    {
        return collider ? PlacedLeaf::Of(*collider, key, pose, scale) : PlacedLeaf::Point(pose.position);
    }
    Bounds GetBounds() const
    {
        return collider ? WorldBounds(*collider, pose, scale) : Bounds{pose.position, Vector3(0.0f)};
    }
};

/// The one form of all queries: a probe that either moves, or looks around.
struct Search
{
    Probe probe;
    Vector3 displacement{0.0f};
    // Unset for a sweep along `displacement`. Any value, even 0, makes it a distance search, and
    // `Test` then ignores the displacement.
    std::optional<float> maxDistance;

    std::optional<Impact> Test(const PlacedLeaf& own, const PlacedLeaf& other) const
    {
        if (!maxDistance)
            return Sweep(own, displacement, other);

        const Separation closest = Separate(own, other);
        // The distance takes the place of the fraction, so `Closest` and the collectors rank these
        // hits by distance with the same code.
        return closest.distance <= *maxDistance ? std::optional(Impact{closest.distance, closest})
                                                : std::nullopt;
    }

    // Returns false once `visit` does, which makes `Run` skip the remaining bodies too.
    bool VisitBody(const PhysicsBody& body, int bodyIndex, FunctionRef<bool(const DistanceHit&)> visit) const
    {
        for (ColliderKey key = 0; key < body.collider->LeafCount(); ++key)
        {
            const ColliderShape& leaf = *body.collider->Leaf(key);
            for (ColliderKey ownKey = 0; ownKey < probe.LeafCount(); ++ownKey)
            {
                // Asked for each pair of leaves, since those of a compound may differ, and before
                // the costlier geometry test.
                if (!probe.Filter(ownKey).Accepts(leaf.Filter()))
                    continue;

                const auto impact = Test(probe.Leaf(ownKey), PlacedLeaf::Of(*body.collider, key, body.pose));
                if (impact &&
                    !visit({{{static_cast<float>(impact->fraction), bodyIndex, key, leaf.GetMaterial(),
                              body.entity, impact->contact.pointOnB, impact->contact.normal},
                             ownKey}}))
                    return false;
            }
        }
        return true;
    }

    void Run(const BoundsTree& tree, std::span<const PhysicsBody> bodies,
             FunctionRef<bool(const DistanceHit&)> visit) const
    {
        Bounds bounds = probe.GetBounds();
        if (!IsFinite(bounds.center) || !IsFinite(bounds.extents) || !IsFinite(displacement))
            return;
        // A negative distance leaves the bounds as they are instead of shrinking them.
        bounds.extents += std::max(0.0f, maxDistance.value_or(0.0f));

        boost::container::small_vector<int, UsualCandidateCount> candidates;
        tree.Sweep(bounds, displacement, [&](int index) { candidates.push_back(index); });
        // The tree reports in any order. Sorting gives hits in the order of the bodies, which
        // `All` promises, and lets `Closest` settle a tie for the lowest index.
        std::sort(candidates.begin(), candidates.end());
        for (const int index : candidates)
        {
            if (!VisitBody(bodies[index], index, visit))
                return;
        }
    }
};

/// The filter that all the leaves of a collider share, if they do.
std::optional<CollisionFilter> SharedFilter(const ColliderShape& collider)
{
    // Leaf 0 exists, as a collider is either its own leaf or has children. Without a shared
    // filter, `MayTouch` lets every partner through and leaves the decision to the individual
    // leaves.
    const CollisionFilter& first = collider.Leaf(0)->Filter();
    for (ColliderKey key = 1; key < collider.LeafCount(); ++key)
    {
        if (collider.Leaf(key)->Filter() != first)
            return std::nullopt;
    }
    return first;
}

} // namespace

CollisionWorld::CollisionWorld() : m_Tree(std::make_unique<BoundsTree>()) {}

CollisionWorld::~CollisionWorld() = default;

void CollisionWorld::Replace(std::vector<PhysicsBody>& bodies, int movingBodyCount)
{
    // From here on `bodies` holds the former bodies, which the loop compares place by place with
    // the new ones.
    m_Bodies.swap(bodies);
    m_MovingBodyCount = movingBodyCount;
    m_PairKeys.resize(m_Bodies.size());
    m_Extents.resize(m_Bodies.size());
    for (int index = 0; const PhysicsBody& body : m_Bodies)
    {
        const auto place = static_cast<std::size_t>(index);
        PairKey& key = m_PairKeys[place];
        // The former bodies have held their colliders until now, so a collider at the same address in the
        // same place is the same collider, and what was read of it stands.
        if (place >= bodies.size() || bodies[place].collider != body.collider)
        {
            key.filter = SharedFilter(*body.collider);
            m_Extents[place] = ColliderExtent::Of(*body.collider);
            if (place < bodies.size())
                bodies[place].collider.reset();
        }
        // Written even when the collider is unchanged, because another entity may now hold the
        // same collider in this place.
        key.entityIndex = body.entity.index;
        Bounds bounds = WorldBounds(m_Extents[place], body.pose);
        // Both sides of a pair add their reach, so bodies with 0.1 and 0.2 can be paired across a
        // gap of 0.3 along an axis.
        bounds.extents += body.reach;
        // Keyed by entity, not by place, so that the tree knows a body again after the order has
        // changed.
        m_Tree->Put(body.entity.index, index, bounds, index < movingBodyCount, key.filter);
        ++index;
    }
    if (bodies.size() > m_Bodies.size())
        bodies.resize(m_Bodies.size());
    m_Tree->Commit();
}

void CollisionWorld::FindPairs(std::vector<BodyPair>& pairs) const
{
    m_FoundPairs.clear();
    m_Tree->ForEachPair([&](int a, int b) {
        const PairKey& keyA = m_PairKeys[static_cast<std::size_t>(a)];
        const PairKey& keyB = m_PairKeys[static_cast<std::size_t>(b)];
        // A is chosen by entity index, not by place, so a pair keeps its A and B when bodies
        // change places.
        if (keyA.MayTouch(keyB))
            m_FoundPairs.push_back(keyA.entityIndex < keyB.entityIndex ? BodyPair{a, b} : BodyPair{b, a});
    });
    // In order of A by one counting pass, then each body's few partners in order of B.
    m_PairEnds.assign(m_Bodies.size() + 1, 0);
    // Counts go one slot late so that the sums become beginnings. With three bodies and pairs
    // whose A is 0, 2 and 2, the counts 0, 1, 0, 2 sum to 0, 1, 1, 3: body 2 begins at 1.
    for (const BodyPair& pair : m_FoundPairs)
        ++m_PairEnds[static_cast<std::size_t>(pair.indexA) + 1];
    std::partial_sum(m_PairEnds.begin(), m_PairEnds.end(), m_PairEnds.begin());
    pairs.resize(m_FoundPairs.size());
    // Each write moves its body's beginning on by one. In the example the slots end as 1, 1, 3, 3,
    // so body 0 ends at 1 and body 2 at 3.
    for (const BodyPair& pair : m_FoundPairs)
        pairs[m_PairEnds[static_cast<std::size_t>(pair.indexA)]++] = pair;
    // Each body's count now stands at the end of its pairs, where the next body's begin.
    std::size_t begin = 0;
    for (std::size_t body = 0; body < m_Bodies.size(); ++body)
    {
        const std::size_t end = m_PairEnds[body];
        // A stretch shares one A, so comparing whole pairs orders it by B.
        if (end - begin > 1)
            std::sort(pairs.begin() + static_cast<std::ptrdiff_t>(begin),
                      pairs.begin() + static_cast<std::ptrdiff_t>(end));
        begin = end;
    }
}

void CollisionWorld::Visit(const RaycastInput& input, FunctionRef<bool(const RaycastHit&)> visit) const
{
    const Search search{Probe::Point(input.start, input.filter), input.end - input.start};
    // Takes the hit by value in order to change it: a ray that already touches a leaf at its start
    // reports the start itself as the position.
    search.Run(*m_Tree, m_Bodies, [&](RaycastHit hit) {
        if (hit.fraction == 0.0f)
            hit.position = input.start;
        return visit(hit);
    });
}

void CollisionWorld::Visit(const ColliderCastInput& input,
                           FunctionRef<bool(const ColliderCastHit&)> visit) const
{
    const Search search{Probe::Of(input.collider, {input.start, input.orientation}, input.scale),
                        input.end - input.start};
    search.Run(*m_Tree, m_Bodies, visit);
}

void CollisionWorld::Visit(const PointDistanceInput& input, FunctionRef<bool(const DistanceHit&)> visit) const
{
    const Search search{.probe = Probe::Point(input.position, input.filter),
                        .maxDistance = input.maxDistance};
    search.Run(*m_Tree, m_Bodies, visit);
}

void CollisionWorld::Visit(const ColliderDistanceInput& input,
                           FunctionRef<bool(const DistanceHit&)> visit) const
{
    const Search search{.probe = Probe::Of(input.collider, input.pose, input.scale),
                        .maxDistance = input.maxDistance};
    search.Run(*m_Tree, m_Bodies, visit);
}

} // namespace Orvane::Engine
