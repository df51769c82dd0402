#include "engine/physics/Backend.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionShapes/btConvexInternalShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <numeric>

namespace Orvane::Engine
{
namespace
{

btVector3 ToBullet(const glm::dvec3& vector)
{
    return {vector.x, vector.y, vector.z};
}

glm::dvec3 FromBullet(const btVector3& vector)
{
    return {vector.x(), vector.y(), vector.z()};
}

/// Shows Bullet the hull of a leaf, in world space and without a margin.
class HullShape final : public btConvexInternalShape
{
public:
    explicit HullShape(const PlacedLeaf& leaf) : m_Leaf(leaf)
    {
        m_shapeType = CUSTOM_CONVEX_SHAPE_TYPE;
        m_collisionMargin = 0.0;
    }

    btVector3 localGetSupportingVertexWithoutMargin(const btVector3& direction) const override
    {
        return ToBullet(m_Leaf.FarthestCorner(FromBullet(direction)));
    }

    void batchedUnitVectorGetSupportingVertexWithoutMargin(const btVector3* directions, btVector3* vertices,
                                                           int count) const override
    {
        for (int i = 0; i < count; ++i)
            vertices[i] = localGetSupportingVertexWithoutMargin(directions[i]);
    }

    void calculateLocalInertia(btScalar, btVector3& inertia) const override { inertia.setZero(); }
    const char* getName() const override { return "Hull"; }

private:
    const PlacedLeaf& m_Leaf;
};

glm::dvec3 CenterOf(const PlacedLeaf& leaf)
{
    Vector3 sum(0.0f);
    for (const Vector3& corner : leaf.corners)
        sum += corner / static_cast<float>(leaf.corners.size());
    return leaf.ToWorld(sum);
}

} // namespace

Separation SeparateHulls(const PlacedLeaf& a, const PlacedLeaf& b)
{
    constexpr double Degenerate = 1e-9;
    const glm::dvec3 offset = CenterOf(a) - CenterOf(b);
    const glm::dvec3 guess = glm::length(offset) > Degenerate ? glm::normalize(offset) : Separation{}.normal;

    const HullShape shapeA(a);
    const HullShape shapeB(b);
    const btTransform& identity = btTransform::getIdentity();
    btGjkEpaSolver2::sResults found;
    if (btGjkEpaSolver2::Distance(&shapeA, identity, &shapeB, identity, ToBullet(guess), found) ||
        btGjkEpaSolver2::Penetration(&shapeA, identity, &shapeB, identity, ToBullet(guess), found, false))
    {
        const double length = found.normal.length();
        return {found.distance, length > Degenerate ? FromBullet(found.normal) / length : guess,
                FromBullet(found.witnesses[1])};
    }

    // The search gives up on hulls that graze. Any direction gives a distance that is not too large.
    const glm::dvec3 pointOnB = b.FarthestCorner(guess);
    return {std::max(glm::dot(a.FarthestCorner(-guess) - pointOnB, guess), 0.0), guess, pointOnB};
}

namespace
{

/// Room around every box that no motion uses up, so that boxes that just touch always overlap.
constexpr btScalar TouchMargin = 0.025;

/// Groups of boxes by filter beyond this many go with those without one.
constexpr std::size_t MaxGroups = 32;

/// How many node pairs a search for pairs asks for ahead of opening them.
constexpr std::size_t PairsInWaiting = 16;

/// Bits of a place's code for each axis.
constexpr int PlaceBits = 10;

/// The most levels below a tree's root: a node splits its boxes by the first bit of their codes that differs,
/// or, where all are the same, in halves.
constexpr std::size_t MaxDepth = 3 * PlaceBits + 32;

/// The nearest single float at or below `value`, and at or above it.
float FloatBelow(double value)
{
    const auto near = static_cast<float>(value);
    return static_cast<double>(near) > value ? std::nextafter(near, -std::numeric_limits<float>::infinity())
                                             : near;
}

float FloatAbove(double value)
{
    const auto near = static_cast<float>(value);
    return static_cast<double>(near) < value ? std::nextafter(near, std::numeric_limits<float>::infinity())
                                             : near;
}

/// The bits of `value` spread out with two zeros after each.
std::uint32_t Spread(std::uint32_t value)
{
    value = (value | (value << 16)) & 0x030000FFu;
    value = (value | (value << 8)) & 0x0300F00Fu;
    value = (value | (value << 4)) & 0x030C30C3u;
    value = (value | (value << 2)) & 0x09249249u;
    return value;
}

/// A node of a tree: a box of single floats that holds the boxes of its leaves, and either the second of its
/// two children (the first follows it) or the value of its leaf.
struct Node
{
    std::array<float, 3> low{};
    std::int32_t second = -1; ///< -1 for a leaf.
    std::array<float, 3> high{};
    std::int32_t value = 0;

    bool IsLeaf() const { return second < 0; }

    bool Overlaps(const Node& other) const
    {
        return low[0] <= other.high[0] && other.low[0] <= high[0] && low[1] <= other.high[1] &&
               other.low[1] <= high[1] && low[2] <= other.high[2] && other.low[2] <= high[2];
    }
};
static_assert(sizeof(Node) == 32);

} // namespace

struct BoundsTree::State
{
    /// The boxes of one motion and one filter, or of no filter, in a tree of their own, so that the search
    /// for pairs passes over two groups whose filters refuse each other without looking at their boxes.
    struct Group
    {
        bool isMoving = false;
        std::optional<CollisionFilter> filter;
        /// The values put in this filling, in their order; -1 where a key put again left this group.
        std::vector<int> values;
        /// The values that the tree was made of, in the same order.
        std::vector<int> builtValues;
        /// The tree, its root first and each node's first child after it.
        std::vector<Node> nodes;

        bool Is(bool moving, const std::optional<CollisionFilter>& other) const
        {
            return isMoving == moving && filter == other;
        }

        bool MayTouch(const Group& other) const
        {
            return !filter || !other.filter || filter->Accepts(*other.filter);
        }
    };

    /// Where a key's box went in the filling it was last put in.
    struct Slot
    {
        std::uint32_t filling = 0;
        Group* group = nullptr;
        std::size_t at = 0;
    };

    /// Two subtrees whose leaves may pair; the same node twice stands for the pairs within it.
    struct NodePair
    {
        const Node* a = nullptr;
        const Node* b = nullptr;
    };

    void BeginFilling()
    {
        isFilling = true;
        boxes.swap(formerBoxes);
        for (const std::unique_ptr<Group>& group : groups)
            group->values.clear();
    }

    /// Whether every value of the group is the one the tree was made of, with the same box.
    bool IsAsBuilt(const Group& group) const
    {
        if (group.values != group.builtValues)
            return false;
        return std::ranges::all_of(group.values, [&](int value) {
            const auto place = static_cast<std::size_t>(value);
            if (place >= formerBoxes.size())
                return false;
            // The same bounds make the same box.
            const Bounds& box = boxes[place];
            const Bounds& former = formerBoxes[place];
            return box.center == former.center && box.extents == former.extents;
        });
    }

    /// Makes the group's tree again from its boxes, which it orders along a curve through their centres so
    /// that neighbours in space lie near each other in the tree and in memory.
    void Build(Group& group)
    {
        group.nodes.clear();
        const std::vector<int>& values = group.values;
        if (values.empty())
            return;
        btVector3 lowest(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        btVector3 highest = -lowest;
        for (const int value : values)
        {
            const btVector3 centre = BoxOf(value).Center();
            lowest.setMin(centre);
            highest.setMax(centre);
        }
        const btVector3 span = highest - lowest;
        btVector3 scale(0.0, 0.0, 0.0);
        for (int axis = 0; axis < 3; ++axis)
            scale[axis] = span[axis] > 0.0 ? ((1 << PlaceBits) - 1) / span[axis] : 0.0;

        // Each entry holds its code above its place in the group's order, which breaks ties. The leaves are
        // made here, in the order of the boxes, since the walk down the curve reads them out of order.
        order.resize(values.size());
        leaves.resize(values.size());
        for (std::size_t at = 0; at < values.size(); ++at)
        {
            const btDbvtVolume box = BoxOf(values[at]);
            leaves[at] = LeafOf(box, values[at]);
            const btVector3 offset = (box.Center() - lowest) * scale;
            std::uint32_t code = 0;
            for (int axis = 0; axis < 3; ++axis)
            {
                const auto cell = static_cast<std::uint32_t>(
                    std::clamp(offset[axis], 0.0, static_cast<double>((1 << PlaceBits) - 1)));
                code |= Spread(cell) << axis;
            }
            order[at] = (std::uint64_t{code} << 32) | at;
        }
        SortByCode();
        group.nodes.reserve(2 * values.size() - 1);
        Emit(group, 0, order.size());
    }

    /// The box of a value as put, in doubles, with the margin around it.
    btDbvtVolume BoxOf(int value) const
    {
        const Bounds& bounds = boxes[static_cast<std::size_t>(value)];
        const btVector3 margin(TouchMargin, TouchMargin, TouchMargin);
        return btDbvtVolume::FromCE(ToBullet(bounds.center), ToBullet(bounds.extents) + margin);
    }

    /// The leaf of a box, of single floats rounded outwards.
    static Node LeafOf(const btDbvtVolume& box, int value)
    {
        Node leaf;
        for (int axis = 0; axis < 3; ++axis)
        {
            leaf.low[axis] = FloatBelow(box.Mins()[axis]);
            leaf.high[axis] = FloatAbove(box.Maxs()[axis]);
        }
        leaf.value = value;
        return leaf;
    }

    /// Sorts `order` by its codes, keeping the order of equal ones, in passes over the digits.
    void SortByCode()
    {
        constexpr int digitBits = PlaceBits;
        constexpr std::size_t digits = std::size_t{1} << digitBits;
        sorted.resize(order.size());
        for (int shift = 32; shift < 32 + 3 * PlaceBits; shift += digitBits)
        {
            counts.assign(digits + 1, 0);
            for (const std::uint64_t entry : order)
                ++counts[((entry >> shift) & (digits - 1)) + 1];
            std::partial_sum(counts.begin(), counts.end(), counts.begin());
            for (const std::uint64_t entry : order)
                sorted[counts[(entry >> shift) & (digits - 1)]++] = entry;
            order.swap(sorted);
        }
    }

    /// Emits the node of the entries [first, last) of `order` and those below it, and returns its index. A
    /// node splits its entries where their codes first differ, or in the middle where they do not.
    std::int32_t Emit(Group& group, std::size_t first, std::size_t last)
    {
        const auto index = static_cast<std::int32_t>(group.nodes.size());
        group.nodes.emplace_back();
        if (last - first == 1)
        {
            group.nodes.back() = leaves[static_cast<std::size_t>(order[first] & 0xFFFFFFFFu)];
            return index;
        }
        const auto codeOf = [&](std::size_t at) { return static_cast<std::uint32_t>(order[at] >> 32); };
        std::size_t split = first + (last - first) / 2;
        if (const std::uint32_t differ = codeOf(first) ^ codeOf(last - 1); differ != 0)
        {
            const std::uint32_t bit = std::uint32_t{1} << (31 - std::countl_zero(differ));
            split = static_cast<std::size_t>(
                std::partition_point(order.begin() + static_cast<std::ptrdiff_t>(first),
                                     order.begin() + static_cast<std::ptrdiff_t>(last),
                                     [&](std::uint64_t entry) { return ((entry >> 32) & bit) == 0; }) -
                order.begin());
        }
        Emit(group, first, split);
        const std::int32_t second = Emit(group, split, last);
        Node& node = group.nodes[static_cast<std::size_t>(index)];
        const Node& a = group.nodes[static_cast<std::size_t>(index) + 1];
        const Node& b = group.nodes[static_cast<std::size_t>(second)];
        node.second = second;
        for (int axis = 0; axis < 3; ++axis)
        {
            node.low[axis] = std::min(a.low[axis], b.low[axis]);
            node.high[axis] = std::max(a.high[axis], b.high[axis]);
        }
        return index;
    }

    /// Offers each two leaves of the trees `a` and `b`, or of `a` alone when they are the same, whose boxes
    /// overlap. The node pairs wait a few turns between leaving the stack and being opened, while their
    /// nodes are asked for. The order of the pairs is not kept.
    void SearchPairs(const std::vector<Node>& a, const std::vector<Node>& b,
                     FunctionRef<void(int, int)> visit)
    {
        if (a.empty() || b.empty())
            return;
        const auto open = [&](const NodePair& pair) {
            const Node* const first = pair.a;
            const Node* const second = pair.b;
            if (first == second)
            {
                if (!first->IsLeaf())
                {
                    const Node* const far = &a[static_cast<std::size_t>(first->second)];
                    pairStack.push_back({first + 1, first + 1});
                    pairStack.push_back({far, far});
                    pairStack.push_back({first + 1, far});
                }
                return;
            }
            if (!first->Overlaps(*second))
                return;
            const auto farOf = [&](const Node* node) {
                const std::vector<Node>& tree = node >= a.data() && node < a.data() + a.size() ? a : b;
                return &tree[static_cast<std::size_t>(node->second)];
            };
            if (!first->IsLeaf() && !second->IsLeaf())
            {
                const Node* const firstFar = farOf(first);
                const Node* const secondFar = farOf(second);
                pairStack.push_back({first + 1, second + 1});
                pairStack.push_back({firstFar, second + 1});
                pairStack.push_back({first + 1, secondFar});
                pairStack.push_back({firstFar, secondFar});
            }
            else if (!first->IsLeaf())
            {
                pairStack.push_back({first + 1, second});
                pairStack.push_back({farOf(first), second});
            }
            else if (!second->IsLeaf())
            {
                pairStack.push_back({first, second + 1});
                pairStack.push_back({first, farOf(second)});
            }
            else if (Intersect(BoxOf(first->value), BoxOf(second->value)))
            {
                visit(first->value, second->value);
            }
        };

        std::array<NodePair, PairsInWaiting> waiting;
        std::size_t next = 0;
        std::size_t count = 0;
        pairStack.clear();
        pairStack.push_back({a.data(), b.data()});
        while (!pairStack.empty() || count > 0)
        {
            if (!pairStack.empty() && count < waiting.size())
            {
                const NodePair pair = pairStack.back();
                pairStack.pop_back();
                __builtin_prefetch(pair.a);
                __builtin_prefetch(pair.b);
                waiting[(next + count++) % waiting.size()] = pair;
                continue;
            }
            const NodePair pair = waiting[next];
            next = (next + 1) % waiting.size();
            --count;
            open(pair);
        }
    }

    Group& GroupOf(bool isMoving, const std::optional<CollisionFilter>& filter)
    {
        for (const std::unique_ptr<Group>& group : groups)
        {
            if (group->Is(isMoving, filter))
                return *group;
        }
        if (filter && groups.size() >= MaxGroups)
            return GroupOf(isMoving, std::nullopt);
        Group& group = *groups.emplace_back(std::make_unique<Group>());
        group.isMoving = isMoving;
        group.filter = filter;
        return group;
    }

    std::vector<std::unique_ptr<Group>> groups;
    /// By key.
    std::vector<Slot> slots;
    std::uint32_t filling = 1;
    /// The bounds as put, by value, of this filling and of the last: a third of the size of their boxes in
    /// doubles, which are made from them where they are read.
    std::vector<Bounds> boxes;
    std::vector<Bounds> formerBoxes;
    bool isFilling = false;

    /// What a making of a tree works in: its entries by code, and the digits' counts.
    std::vector<std::uint64_t> order;
    /// The leaves of the group being made, in the group's order.
    std::vector<Node> leaves;
    std::vector<std::uint64_t> sorted;
    std::vector<std::size_t> counts;
    /// The node pairs of a search that are yet to be opened.
    std::vector<NodePair> pairStack;
};

BoundsTree::BoundsTree() : m_State(std::make_unique<State>()) {}

BoundsTree::~BoundsTree() = default;

void BoundsTree::Put(int key, int value, const Bounds& bounds, bool isMoving,
                     const std::optional<CollisionFilter>& filter)
{
    if (!IsFinite(bounds.center) || !IsFinite(bounds.extents))
        return;

    State& state = *m_State;
    if (!state.isFilling)
        state.BeginFilling();
    const auto place = static_cast<std::size_t>(value);
    if (static_cast<std::size_t>(key) >= state.slots.size())
        state.slots.resize(static_cast<std::size_t>(key) + 1);
    if (place >= state.boxes.size())
        state.boxes.resize(place + 1);

    state.boxes[place] = bounds;

    State::Slot& slot = state.slots[static_cast<std::size_t>(key)];
    State::Group& group = state.GroupOf(isMoving, filter);
    if (slot.filling == state.filling)
    {
        // A key put twice in one filling keeps only its last box.
        if (slot.group == &group)
        {
            group.values[slot.at] = value;
            return;
        }
        slot.group->values[slot.at] = -1;
    }
    slot = {state.filling, &group, group.values.size()};
    group.values.push_back(value);
}

void BoundsTree::Commit()
{
    State& state = *m_State;
    if (!state.isFilling)
        state.BeginFilling();
    state.isFilling = false;
    if (++state.filling == 0)
    {
        for (State::Slot& slot : state.slots)
            slot.filling = 0;
        state.filling = 1;
    }
    for (const std::unique_ptr<State::Group>& group : state.groups)
    {
        std::erase(group->values, -1);
        if (!state.IsAsBuilt(*group))
        {
            state.Build(*group);
            group->builtValues = group->values;
        }
    }
    std::erase_if(state.groups,
                  [](const std::unique_ptr<State::Group>& group) { return group->values.empty(); });
}

void BoundsTree::Sweep(const Bounds& bounds, const Vector3& displacement, FunctionRef<void(int)> visit) const
{
    btVector3 inverse(0.0, 0.0, 0.0);
    unsigned signs[3];
    for (int axis = 0; axis < 3; ++axis)
    {
        inverse[axis] = displacement[axis] == 0.0f ? BT_LARGE_FLOAT : 1.0 / displacement[axis];
        signs[axis] = inverse[axis] < 0.0;
    }

    const btVector3 start = ToBullet(bounds.center);
    const btVector3 extents = ToBullet(bounds.extents);
    const auto meets = [&](const btVector3& low, const btVector3& high) {
        const btVector3 grown[2] = {low - extents, high + extents};
        btScalar entry = 0.0;
        return btRayAabb2(start, inverse, signs, grown, entry, 0.0, 1.0);
    };
    // A walk holds at most one node more than a tree is deep.
    std::array<std::int32_t, MaxDepth + 1> stack{};
    for (const std::unique_ptr<State::Group>& group : m_State->groups)
    {
        const std::vector<Node>& nodes = group->nodes;
        if (nodes.empty())
            continue;
        std::size_t size = 0;
        stack[size++] = 0;
        while (size > 0)
        {
            const std::int32_t at = stack[--size];
            const Node& node = nodes[static_cast<std::size_t>(at)];
            if (node.IsLeaf())
            {
                const btDbvtVolume box = m_State->BoxOf(node.value);
                if (meets(box.Mins(), box.Maxs()))
                    visit(node.value);
                continue;
            }
            if (!meets(btVector3(node.low[0], node.low[1], node.low[2]),
                       btVector3(node.high[0], node.high[1], node.high[2])))
                continue;
            stack[size++] = node.second;
            stack[size++] = at + 1;
        }
    }
}

void BoundsTree::ForEachPair(FunctionRef<void(int, int)> visit)
{
    const std::vector<std::unique_ptr<State::Group>>& groups = m_State->groups;
    // Each two moving groups once, and each moving group with itself and with each resting one.
    for (std::size_t first = 0; first < groups.size(); ++first)
    {
        State::Group& a = *groups[first];
        if (!a.isMoving)
            continue;
        for (std::size_t second = 0; second < groups.size(); ++second)
        {
            const State::Group& b = *groups[second];
            if ((b.isMoving && second < first) || !a.MayTouch(b))
                continue;
            m_State->SearchPairs(a.nodes, b.nodes, visit);
        }
    }
}

namespace
{

constexpr int SolverIterations = 16;

void Load(btRigidBody& body, const Motion& motion)
{
    const Quaternion& rotation = motion.pose.rotation;
    const bool isDynamic = motion.inverseMass > 0.0f;
    body.setMassProps(isDynamic ? 1.0 / motion.inverseMass : 0.0, btVector3(0.0, 0.0, 0.0));
    body.setCollisionFlags(isDynamic ? btCollisionObject::CF_DYNAMIC_OBJECT
                                     : btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setInvInertiaDiagLocal(ToBullet(isDynamic ? motion.inverseInertia : Vector3(0.0f)));
    body.setCenterOfMassTransform(btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w),
                                              ToBullet(motion.pose.position)));
    body.setLinearVelocity(ToBullet(motion.linearVelocity));
    body.setAngularVelocity(ToBullet(motion.angularVelocity));
}

void Store(const btRigidBody& body, Motion& motion)
{
    const btQuaternion rotation = body.getOrientation();
    motion.pose = {FromBullet(body.getCenterOfMassPosition()),
                   Quaternion(glm::dquat(rotation.w(), rotation.x(), rotation.y(), rotation.z()))};
    motion.linearVelocity = FromBullet(body.getLinearVelocity());
    motion.angularVelocity = FromBullet(body.getAngularVelocity());
}

btPersistentManifold MakeManifold(const btRigidBody& a, const btRigidBody& b, const SolverContact& contact,
                                  std::span<const Separation> points)
{
    btPersistentManifold manifold(&a, &b, 0, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    for (const Separation& point : points.subspan(contact.firstPoint, contact.pointCount))
    {
        const btVector3 onA = ToBullet(point.pointOnB + point.normal * point.distance);
        const btVector3 onB = ToBullet(point.pointOnB);
        btManifoldPoint added(a.getWorldTransform().invXform(onA), b.getWorldTransform().invXform(onB),
                              ToBullet(point.normal), point.distance);
        added.m_positionWorldOnA = onA;
        added.m_positionWorldOnB = onB;
        added.m_combinedFriction = contact.friction;
        added.m_combinedRestitution = contact.restitution;
        manifold.addManifoldPoint(added);
    }
    return manifold;
}

} // namespace

struct ContactSolver::State
{
    btSequentialImpulseConstraintSolver solver;
    std::deque<btRigidBody> bodies;
    std::vector<btCollisionObject*> bodyPointers;
    std::vector<btPersistentManifold> manifolds;
    std::vector<btPersistentManifold*> manifoldPointers;
};

ContactSolver::ContactSolver() : m_State(std::make_unique<State>()) {}

ContactSolver::~ContactSolver() = default;

void ContactSolver::Solve(std::span<Motion> motions, std::span<SolverContact> contacts,
                          std::span<const Separation> points, float deltaTime)
{
    auto& [solver, bodies, bodyPointers, manifolds, manifoldPointers] = *m_State;
    while (bodies.size() < motions.size())
        bodyPointers.push_back(&bodies.emplace_back(0.0, nullptr, nullptr));
    for (std::size_t i = 0; i < motions.size(); ++i)
        Load(bodies[i], motions[i]);

    manifolds.clear();
    manifoldPointers.clear();
    for (const SolverContact& contact : contacts)
        manifolds.push_back(MakeManifold(bodies[contact.motionA], bodies[contact.motionB], contact, points));
    for (btPersistentManifold& manifold : manifolds)
        manifoldPointers.push_back(&manifold);

    btContactSolverInfo settings;
    settings.m_timeStep = deltaTime;
    settings.m_numIterations = SolverIterations;
    // Only with warm starting does the solver write the impulses back.
    settings.m_solverMode = SOLVER_USE_2_FRICTION_DIRECTIONS | SOLVER_USE_WARMSTARTING;
    solver.solveGroup(bodyPointers.data(), static_cast<int>(motions.size()), manifoldPointers.data(),
                      static_cast<int>(manifolds.size()), nullptr, 0, settings, nullptr, nullptr);

    for (std::size_t i = 0; i < motions.size(); ++i)
        Store(bodies[i], motions[i]);
    for (std::size_t i = 0; i < contacts.size(); ++i)
    {
        for (int point = 0; point < manifolds[i].getNumContacts(); ++point)
            contacts[i].impulse +=
                static_cast<float>(manifolds[i].getContactPoint(point).getAppliedImpulse());
    }
}

} // namespace Orvane::Engine
