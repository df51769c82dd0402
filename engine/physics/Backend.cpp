#include "engine/physics/Backend.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionShapes/btConvexInternalShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <array>
#include <deque>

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

/// The least room that a box is given in the tree beyond that, on every side.
constexpr btScalar TreeSlack = 0.05;

/// A moving box is given room ahead for this many more steps like its last, so that the tree changes every
/// few steps, not every step.
constexpr btScalar LeadSteps = 8.0;

/// Each filling rebalances one leaf in this many.
constexpr int LeavesPerRebalance = 100;

/// Groups of boxes by filter beyond this many go with those without one.
constexpr std::size_t MaxGroups = 32;

/// How many node pairs a search for pairs asks for ahead of opening them.
constexpr std::size_t PairsInWaiting = 16;

/// The room ahead of a box that moved by `step`, given its half extents.
btVector3 LeadOf(const btVector3& step, const btVector3& extents)
{
    // A box that went further than its own size in one step has jumped, and says nothing of its next step.
    const btScalar size = 2.0 * extents.length() + TreeSlack;
    return step.length2() <= size * size ? step * LeadSteps : btVector3(0.0, 0.0, 0.0);
}

} // namespace

struct BoundsTree::State
{
    /// The boxes of one motion and one filter, or of no filter, in a tree of their own, so that the search
    /// for pairs passes over two groups whose filters refuse each other without looking at their boxes.
    struct Group
    {
        bool isMoving = false;
        std::optional<CollisionFilter> filter;
        btDbvt tree;

        bool Is(bool moving, const std::optional<CollisionFilter>& other) const
        {
            return isMoving == moving && filter == other;
        }

        bool MayTouch(const Group& other) const
        {
            return !filter || !other.filter || filter->Accepts(*other.filter);
        }
    };

    /// A key's leaf, which holds its value and a roomier box than the one put.
    struct Slot
    {
        Group* group = nullptr;
        btDbvtNode* leaf = nullptr;
        /// As of the last filling, or of this one once it has been put in it.
        int value = 0;

        void Vacate()
        {
            if (leaf)
                group->tree.remove(leaf);
            *this = {};
        }
    };

    /// Offers the leaves whose boxes as put the swept box meets.
    struct LeafVisitor final : btDbvt::ICollide
    {
        LeafVisitor(const std::vector<btDbvtVolume>& boxes, const btVector3& start, const btVector3& inverse,
                    const unsigned* signs, const btVector3& extents, FunctionRef<void(int)> visit)
            : boxes(boxes), start(start), inverse(inverse), signs(signs), extents(extents), visit(visit)
        {
        }

        using ICollide::Process;
        void Process(const btDbvtNode* leaf) override
        {
            const btDbvtVolume& box = boxes[static_cast<std::size_t>(leaf->dataAsInt)];
            const btVector3 grown[2] = {box.Mins() - extents, box.Maxs() + extents};
            btScalar entry = 0.0;
            if (btRayAabb2(start, inverse, signs, grown, entry, 0.0, 1.0))
                visit(leaf->dataAsInt);
        }

        const std::vector<btDbvtVolume>& boxes;
        btVector3 start;
        btVector3 inverse;
        const unsigned* signs;
        btVector3 extents;
        FunctionRef<void(int)> visit;
    };

    /// Two subtrees whose leaves may pair; the same node twice stands for the pairs within it.
    struct NodePair
    {
        const btDbvtNode* a = nullptr;
        const btDbvtNode* b = nullptr;
    };

    /// Offers each two leaves of the trees under `rootA` and `rootB`, or under `rootA` alone when they are
    /// the same, whose rooms overlap and whose boxes as put do too. The node pairs wait a few turns between
    /// leaving the stack and being opened, while their nodes are asked for: in a large world they are rarely
    /// in the cache, and the search would otherwise wait on each in turn. The order of the pairs is not kept.
    void SearchPairs(const btDbvtNode* rootA, const btDbvtNode* rootB, FunctionRef<void(int, int)> visit)
    {
        if (!rootA || !rootB)
            return;
        const auto expect = [](const btDbvtNode* node) {
            // A node spans more than a line: its room first, and its links last.
            __builtin_prefetch(node);
            __builtin_prefetch(reinterpret_cast<const char*>(node) + sizeof(btDbvtNode) - 1);
        };
        const auto open = [&](const NodePair& pair) {
            const auto [a, b] = pair;
            if (a == b)
            {
                if (a->isinternal())
                {
                    pairStack.push_back({a->childs[0], a->childs[0]});
                    pairStack.push_back({a->childs[1], a->childs[1]});
                    pairStack.push_back({a->childs[0], a->childs[1]});
                }
                return;
            }
            if (!Intersect(a->volume, b->volume))
                return;
            if (a->isinternal() && b->isinternal())
            {
                pairStack.push_back({a->childs[0], b->childs[0]});
                pairStack.push_back({a->childs[1], b->childs[0]});
                pairStack.push_back({a->childs[0], b->childs[1]});
                pairStack.push_back({a->childs[1], b->childs[1]});
            }
            else if (a->isinternal())
            {
                pairStack.push_back({a->childs[0], b});
                pairStack.push_back({a->childs[1], b});
            }
            else if (b->isinternal())
            {
                pairStack.push_back({a, b->childs[0]});
                pairStack.push_back({a, b->childs[1]});
            }
            else if (Intersect(boxes[static_cast<std::size_t>(a->dataAsInt)],
                               boxes[static_cast<std::size_t>(b->dataAsInt)]))
            {
                visit(a->dataAsInt, b->dataAsInt);
            }
        };

        std::array<NodePair, PairsInWaiting> waiting;
        std::size_t next = 0;
        std::size_t count = 0;
        pairStack.clear();
        pairStack.push_back({rootA, rootB});
        while (!pairStack.empty() || count > 0)
        {
            if (!pairStack.empty() && count < waiting.size())
            {
                const NodePair pair = pairStack.back();
                pairStack.pop_back();
                expect(pair.a);
                if (pair.b != pair.a)
                    expect(pair.b);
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
    std::vector<Slot> slots;
    /// The keys whose slots hold a leaf, which are far fewer than the slots when keys are sparse.
    std::vector<int> held;
    /// The filling in which each key was last put, apart from the slots, so that finding those to drop
    /// reads little.
    std::vector<std::uint32_t> putIn;
    std::uint32_t filling = 1;
    /// The boxes as put, by value, of this filling and of the last, by which the searches drop what the room
    /// alone brought, and each leaf's last step is known.
    std::vector<btDbvtVolume> boxes;
    std::vector<btDbvtVolume> formerBoxes;
    /// The leaves' boxes likewise, which a filling mostly reads here, in the order of the values, rather than
    /// from leaves all over the heap.
    std::vector<btDbvtVolume> rooms;
    std::vector<btDbvtVolume> formerRooms;
    bool isFilling = false;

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
    if (!std::exchange(state.isFilling, true))
    {
        state.boxes.swap(state.formerBoxes);
        state.rooms.swap(state.formerRooms);
    }
    const auto place = static_cast<std::size_t>(value);
    if (static_cast<std::size_t>(key) >= state.slots.size())
    {
        state.slots.resize(static_cast<std::size_t>(key) + 1);
        state.putIn.resize(state.slots.size());
    }
    if (place >= state.boxes.size())
    {
        state.boxes.resize(place + 1);
        state.rooms.resize(place + 1);
    }

    State::Slot& slot = state.slots[static_cast<std::size_t>(key)];
    State::Group& group =
        slot.group && slot.group->Is(isMoving, filter) ? *slot.group : state.GroupOf(isMoving, filter);

    const btVector3 margin(TouchMargin, TouchMargin, TouchMargin);
    btDbvtVolume& box = state.boxes[place];
    box = btDbvtVolume::FromCE(ToBullet(bounds.center), ToBullet(bounds.extents) + margin);
    btDbvtVolume& room = state.rooms[place];
    if (slot.group == &group)
    {
        // A key put twice in one filling has nothing of the last at hand.
        const auto former = static_cast<std::size_t>(slot.value);
        const bool isFormer =
            std::exchange(state.putIn[static_cast<std::size_t>(key)], state.filling) != state.filling &&
            former < state.formerRooms.size();
        room = isFormer ? state.formerRooms[former] : slot.leaf->volume;
        if (slot.value != value)
            slot.leaf->dataAsInt = value;
        slot.value = value;
        if (room.Contain(box))
            return;

        const btVector3 step =
            isFormer ? box.Center() - state.formerBoxes[former].Center() : btVector3(0, 0, 0);
        room = box;
        room.Expand(btVector3(TreeSlack, TreeSlack, TreeSlack));
        room.SignedExpand(LeadOf(step, box.Extents()));
        group.tree.update(slot.leaf, room);
        return;
    }

    if (!slot.leaf)
        state.held.push_back(key);
    slot.Vacate();
    room = box;
    room.Expand(btVector3(TreeSlack, TreeSlack, TreeSlack));
    slot = {&group, group.tree.insert(room, nullptr), value};
    state.putIn[static_cast<std::size_t>(key)] = state.filling;
    slot.leaf->dataAsInt = value;
}

void BoundsTree::Commit()
{
    State& state = *m_State;
    state.isFilling = false;
    for (std::size_t at = 0; at < state.held.size();)
    {
        const auto key = static_cast<std::size_t>(state.held[at]);
        if (state.putIn[key] == state.filling)
        {
            ++at;
            continue;
        }
        state.slots[key].Vacate();
        state.held[at] = state.held.back();
        state.held.pop_back();
    }
    if (++state.filling == 0)
    {
        std::ranges::fill(state.putIn, 0u);
        state.filling = 1;
    }
    std::erase_if(m_State->groups,
                  [](const std::unique_ptr<State::Group>& group) { return group->tree.empty(); });
    for (const std::unique_ptr<State::Group>& group : m_State->groups)
        group->tree.optimizeIncremental(1 + group->tree.m_leaves / LeavesPerRebalance);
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
    const btDbvtNode* stackMemory[btDbvt::DOUBLE_STACKSIZE];
    btAlignedObjectArray<const btDbvtNode*> stack;
    stack.initializeFromBuffer(stackMemory, 0, btDbvt::DOUBLE_STACKSIZE);
    State::LeafVisitor visitor(m_State->boxes, start, inverse, signs, extents, visit);
    for (const std::unique_ptr<State::Group>& group : m_State->groups)
    {
        const btDbvt& tree = group->tree;
        tree.rayTestInternal(tree.m_root, start, start + ToBullet(displacement), inverse, signs, 1.0,
                             -extents, extents, stack, visitor);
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
            m_State->SearchPairs(a.tree.m_root, b.tree.m_root, visit);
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
