/*
 * Carries the entities' components through one fixed step of physics and back. Gravity goes into
 * the velocities first; then the bodies are copied into the collision world, and near pairs are
 * broken down into leaf contacts. By material response and by whether a body is dynamic, a contact
 * feeds the solver, an event list or both. Solved poses and velocities are written back, and only
 * then do the velocities move the entities. Bodies and movers share their indices, and movers
 * point into components, so the stages depend on this order.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/ecs/Query.h"
#include "engine/ecs/Transforms.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Backend.h"
#include "engine/physics/Bodies.h"

namespace Orvane::Engine
{
namespace
{

/// How far a dynamic body looks beyond the way that it makes in a step, so that a resting contact lasts.
constexpr float RestingReach = 0.02f;

/// Slower impacts do not bounce.
constexpr float MinBounceSpeed = 1.0f;

constexpr int NoMotion = -1;

/// How many pairs ahead the search for contacts asks for what a pair reads, and twice as far for what that
/// is found through.
constexpr std::size_t PairsAhead = 8;

bool IsSimulated(const BodyWorldIndex* index)
{
    return !index || index->value == 0;
}

bool IsSound(const Pose& pose)
{
    return IsFinite(pose.position) && std::isfinite(glm::length(pose.rotation));
}

Pose PoseOf(const LocalTransform& transform)
{
    return {transform.position, Normalized(transform.rotation)};
}

Pose MassPose(const BodyMass& mass)
{
    return {mass.centerOfMass, mass.inertiaOrientation};
}

// Undoes `MassPose`: finds the transform that puts the mass frame at `massPose`. Take a center of
// mass at (1, 0, 0), no inertia turn, and `massPose` at (5, 0, 0) turned 90 degrees about z: the
// center now lies (0, 1, 0) from the body's origin, which lands at (5, -1, 0). The position needs
// the new rotation, so that is set first.
void PlaceByMass(LocalTransform& transform, const BodyMass& mass, const Pose& massPose)
{
    transform.rotation = Normalized(massPose.rotation * Inverse(mass.inertiaOrientation));
    transform.position = massPose.position - transform.rotation * mass.centerOfMass;
}

void Integrate(LocalTransform& transform, const BodyVelocity& velocity, const BodyMass& mass, float deltaTime)
{
    if (velocity.linear != Vector3(0.0f))
        transform.position += velocity.linear * deltaTime;
    if (velocity.angular == Vector3(0.0f))
        return;

    // Angular velocity is given in the mass frame, so the turn is multiplied on the right and goes
    // about the center of mass. At 2 radians per second, 0.5 seconds make 1 radian, about 57.3
    // degrees.
    const float degrees = Length(velocity.angular) * deltaTime * RadiansToDegrees;
    const Pose turn{.rotation = AngleAxis(degrees, velocity.angular)};
    PlaceByMass(transform, mass, PoseOf(transform) * MassPose(mass) * turn);
}

PlacedLeaf LeafOf(const PhysicsBody& body, ColliderKey key)
{
    return PlacedLeaf::Of(*body.collider, key, body.pose);
}

float Combine(float a, float b)
{
    // The geometric mean: 0.5 and 0.32 give 0.4, and a 0 on either side gives 0. The clamp keeps a
    // negative product from becoming NaN.
    return std::sqrt(std::max(0.0f, a * b));
}

} // namespace

class PhysicsWorld::Simulation
{
public:
    Simulation(CollisionWorld& world, EntityManager& entities) : m_World(world), m_Entities(entities) {}

    void Step(float deltaTime)
    {
        m_DeltaTime = deltaTime;
        // Comes before the bodies are read, so that reach, bounce and solver see the velocity with
        // this step's gravity in it.
        ApplyGravity();
        ReadBodies();
        FindContacts();
        // Pending events are added only along with solver contacts, so none is lost when the
        // solver is skipped.
        if (!m_Contacts.empty())
            SolveContacts();
        // The collision world keeps the poses at which the contacts were found; `CalculateDetails`
        // relies on that.
        MoveEntities();
    }

    std::vector<CollisionEvent> collisionEvents;
    std::vector<TriggerEvent> triggerEvents;

private:
    /// What the solver needs of a body besides its pose. The pointers are into the entity's components, and
    /// null for a body that physics does not move.
    struct Mover
    {
        LocalTransform* transform = nullptr;
        BodyVelocity* velocity = nullptr;
        const BodyMass* mass = nullptr;
        int motion = NoMotion;

        bool IsDynamic() const { return mass && mass->IsDynamic(); }
    };

    /// A contact that is reported if the two touch, or turn out to push each other.
    struct PendingEvent
    {
        CollisionEvent event;
        std::size_t contact = 0;
        bool touches = false;
    };

    void ApplyGravity()
    {
        // No collider is asked for, so a dynamic entity without one falls too. With a factor of
        // 0.5 and a step of 0.02 seconds, a body gains 0.01 of `Gravity`.
        m_Free.ForEach([&](BodyVelocity& velocity, const BodyMass* mass, const BodyGravityFactor* factor,
                           const BodyWorldIndex* index) {
            if (mass && mass->IsDynamic() && IsSimulated(index))
                velocity.linear += Gravity * ((factor ? factor->value : 1.0f) * m_DeltaTime);
        });
    }

    void ReadBodies()
    {
        m_Movers.clear();
        m_BodyCount = 0;
        m_Moving.ForEach([&](Entity entity, const BodyCollider& collider, LocalTransform& transform,
                             BodyVelocity& velocity, const BodyMass* mass, const BodyWorldIndex* index) {
            if (collider.value && IsSimulated(index))
                AddMoving(entity, collider.value, PoseOf(transform), {&transform, &velocity, mass});
        });
        AddPlaced(m_Carried);

        // Taken after the carried and before the static bodies, so it marks where the static ones
        // begin.
        const auto movingBodyCount = static_cast<int>(m_BodyCount);
        AddPlaced(m_Static);
        m_Bodies.resize(m_BodyCount);
        // Carried and static bodies were added without a mover; empty ones make each body index
        // valid here too.
        m_Movers.resize(m_BodyCount);
        m_World.Replace(m_Bodies, movingBodyCount);
    }

    void AddMoving(Entity entity, const ColliderBlob& collider, const Pose& pose, Mover mover)
    {
        // An empty mover makes the body immovable to the solver in this step, so that a NaN or
        // infinity does not spread to what it touches.
        if (!IsFinite(mover.velocity->linear) || !IsFinite(mover.velocity->angular))
            mover = {};
        float reach = 0.0f;
        if (mover.IsDynamic())
        {
            // Estimates how fast the outer parts move. At speed 3, with a spin of 2, extents of
            // length 0.5 and a step of 0.02, the reach is 0.02 + (3 + 1) * 0.02 = 0.1.
            const float tipSpeed = Length(mover.velocity->angular) * Length(collider->LocalBounds().extents);
            reach = RestingReach + (Length(mover.velocity->linear) + tipSpeed) * m_DeltaTime;
        }
        AddBody(entity, collider, pose, reach);
        m_Movers.push_back(mover);
    }

    void AddPlaced(const EntityQuery& query)
    {
        query.ForEach([&](Entity entity, const BodyCollider& collider, const LocalTransform* local,
                          const LocalToWorld* world, const Parent* parent, const BodyWorldIndex* index) {
            if (!collider.value || !IsSimulated(index))
                return;

            // A child's local transform is relative to its parent, so the matrix is preferred
            // there. A root with both uses its local transform. The queries ask for at least one
            // of the two.
            const bool usesMatrix = world && (parent || !local);
            AddBody(entity, collider.value,
                    usesMatrix ? Pose{world->Position(), world->Rotation()} : PoseOf(*local));
        });
    }

    /// Writes over the bodies of the step before the last, which mostly hold the same colliders in the same
    /// places: a collider that stays is neither copied nor released, which would touch its count of holders.
    void AddBody(Entity entity, const ColliderBlob& collider, const Pose& pose, float reach = 0.0f)
    {
        if (m_BodyCount == m_Bodies.size())
        {
            m_Bodies.push_back({entity, collider, pose, reach});
        }
        else
        {
            PhysicsBody& body = m_Bodies[m_BodyCount];
            body.entity = entity;
            if (body.collider != collider)
                body.collider = collider;
            body.pose = pose;
            body.reach = reach;
        }
        ++m_BodyCount;
    }

    void FindContacts()
    {
        collisionEvents.clear();
        triggerEvents.clear();
        m_Pending.clear();
        m_Motions.clear();
        m_Contacts.clear();
        m_Points.clear();

        m_World.FindPairs(m_Pairs);
        for (std::size_t at = 0; at < m_Pairs.size(); ++at)
        {
            Expect(at);
            const BodyPair& pair = m_Pairs[at];
            const PhysicsBody& a = m_World.Bodies()[pair.indexA];
            const PhysicsBody& b = m_World.Bodies()[pair.indexB];
            ForEachLeafContact(*a.collider, a.pose, *b.collider, b.pose, a.reach + b.reach,
                               [&](const LeafContact& contact) { Respond(pair, contact); });
        }
    }

    /// Asks for what the pairs a few ahead of `at` will read, a step at a time: their B bodies, which lie
    /// anywhere in the world's list, and then the colliders that those bodies point to. In a large world they
    /// are rarely in the cache.
    void Expect(std::size_t at) const
    {
        const std::span<const PhysicsBody> bodies = m_World.Bodies();
        // While pair 0 is handled, the body and mover of pair 16 are fetched. Once pair 8 is
        // reached, pair 16 is 8 ahead, and its collider and mass are looked up through them.
        if (at + 2 * PairsAhead < m_Pairs.size())
        {
            const auto far = static_cast<std::size_t>(m_Pairs[at + 2 * PairsAhead].indexB);
            __builtin_prefetch(&bodies[far]);
            __builtin_prefetch(&m_Movers[far]);
        }
        if (at + PairsAhead < m_Pairs.size())
        {
            const BodyPair& near = m_Pairs[at + PairsAhead];
            const auto nearB = static_cast<std::size_t>(near.indexB);
            __builtin_prefetch(bodies[nearB].collider.get());
            __builtin_prefetch(bodies[static_cast<std::size_t>(near.indexA)].collider.get());
            __builtin_prefetch(m_Movers[nearB].mass);
        }
    }

    void Respond(const BodyPair& pair, const LeafContact& contact)
    {
        using enum CollisionResponse;
        const PhysicsBody& a = m_World.Bodies()[pair.indexA];
        const PhysicsBody& b = m_World.Bodies()[pair.indexB];
        // The greater response wins, so this and the tests below depend on the order of the values
        // in `CollisionResponse`.
        const CollisionResponse response = std::max(a.collider->Leaf(contact.keyA)->GetMaterial().response,
                                                    b.collider->Leaf(contact.keyB)->GetMaterial().response);
        const ContactEvent who{pair.indexA, pair.indexB, a.entity, b.entity, contact.keyA, contact.keyB};
        const CollisionEvent event{who, contact.closest.normal};
        const bool touches = contact.closest.Touches();

        if (response <= CollideAndRaiseEvents &&
            (m_Movers[pair.indexA].IsDynamic() || m_Movers[pair.indexB].IsDynamic()))
        {
            // The size before the push is the index that `AddSolverContact` will give this
            // contact, so this must come first. The event waits because a pair that is still apart
            // may get an impulse in the solve.
            if (response == CollideAndRaiseEvents)
                m_Pending.push_back({event, m_Contacts.size(), touches});
            AddSolverContact(pair, contact);
        }
        else if (touches && response == CollideAndRaiseEvents)
        {
            collisionEvents.push_back(event);
        }
        else if (touches && response == RaiseTriggerEvents)
        {
            triggerEvents.push_back({who});
        }
    }

    void AddSolverContact(const BodyPair& pair, const LeafContact& leaves)
    {
        const PhysicsBody& a = m_World.Bodies()[pair.indexA];
        const PhysicsBody& b = m_World.Bodies()[pair.indexB];
        const SurfaceMaterial& materialA = a.collider->Leaf(leaves.keyA)->GetMaterial();
        const SurfaceMaterial& materialB = b.collider->Leaf(leaves.keyB)->GetMaterial();
        SolverContact contact{
            MotionOf(pair.indexA), MotionOf(pair.indexB), Combine(materialA.friction, materialB.friction),
            Combine(materialA.restitution, materialB.restitution), static_cast<int>(m_Points.size())};

        // The solver spends a gap on slowing down, which would eat the bounce.
        const Vector3 closing =
            m_Motions[contact.motionB].linearVelocity - m_Motions[contact.motionA].linearVelocity;
        // The normal points from B to A, so a positive speed means that the two approach. Spin is
        // left out.
        const float closingSpeed = Dot(closing, Vector3(leaves.closest.normal));
        // A bounce needs enough speed and a gap that closes within the step. At speed 5 and 0.02
        // seconds the bodies close 0.1: a gap of 0.05 may bounce, one of 0.15 not yet.
        if (closingSpeed < MinBounceSpeed || closingSpeed * m_DeltaTime < leaves.closest.distance)
            contact.restitution = 0.0f;
        // If a gap of 0.05 bounces, each point loses 0.05: the closest one ends at 0, and one at
        // 0.07 ends at 0.02. An overlap is left as it is.
        const double spentGap = contact.restitution > 0.0f ? std::max(0.0, leaves.closest.distance) : 0.0;

        ForEachContactPoint(LeafOf(a, leaves.keyA), LeafOf(b, leaves.keyB), leaves.closest, a.reach + b.reach,
                            [&](Separation point) {
                                point.distance -= spentGap;
                                m_Points.push_back(point);
                                ++contact.pointCount;
                            });
        m_Contacts.push_back(contact);
    }

    /// Only bodies with a contact to solve get a motion.
    int MotionOf(int bodyIndex)
    {
        Mover& mover = m_Movers[bodyIndex];
        // Contacts of one body share one motion, so the solver works on a single velocity for all
        // of them.
        if (mover.motion != NoMotion)
            return mover.motion;

        const BodyMass mass = mover.mass ? *mover.mass : BodyMass::Kinematic();
        const BodyVelocity velocity = mover.velocity ? *mover.velocity : BodyVelocity{};
        const Pose pose = m_World.Bodies()[bodyIndex].pose * MassPose(mass);
        mover.motion = static_cast<int>(m_Motions.size());
        // Angular velocity turns from the mass frame to world axes here; `SolveContacts` turns it
        // back with the solved rotation.
        m_Motions.push_back(
            {pose, velocity.linear, pose.rotation * velocity.angular, mass.inverseMass, mass.inverseInertia});
        return mover.motion;
    }

    void SolveContacts()
    {
        m_Solver.Solve(m_Motions, m_Contacts, m_Points, m_DeltaTime);
        for (const Mover& mover : m_Movers)
        {
            // An unsound result is dropped, and the entity keeps the pose and velocity from before
            // the solve.
            if (mover.motion == NoMotion || !mover.IsDynamic() || !IsSound(m_Motions[mover.motion].pose))
                continue;

            const Motion& motion = m_Motions[mover.motion];
            PlaceByMass(*mover.transform, *mover.mass, motion.pose);
            *mover.velocity = {motion.linearVelocity, Inverse(motion.pose.rotation) * motion.angularVelocity};
        }
        for (auto& [event, contact, touches] : m_Pending)
        {
            event.impulse = m_Contacts[contact].impulse;
            // A pair that was apart when found is reported only if the solver pushed it.
            if (touches || event.impulse > 0.0f)
                collisionEvents.push_back(event);
        }
    }

    void MoveEntities()
    {
        m_Free.ForEach([&](LocalTransform& transform, const BodyVelocity& velocity, const BodyMass* mass,
                           const BodyWorldIndex* index) {
            if (IsSimulated(index))
                Integrate(transform, velocity, mass ? *mass : BodyMass::Kinematic(), m_DeltaTime);
        });
    }

    using Placed = Any<LocalTransform, LocalToWorld>;

    CollisionWorld& m_World;
    EntityManager& m_Entities;
    Query<LocalTransform, BodyVelocity, Without<Parent>> m_Free{m_Entities};
    Query<BodyCollider, LocalTransform, BodyVelocity, Without<Parent>> m_Moving{m_Entities};
    // Children with a velocity count as moving bodies but get an empty mover, so contacts do not
    // push them.
    Query<BodyCollider, Placed, BodyVelocity, Parent> m_Carried{m_Entities};
    Query<BodyCollider, Placed, Without<BodyVelocity>> m_Static{m_Entities};
    ContactSolver m_Solver;
    float m_DeltaTime = 0.0f;

    // The work of one step, kept for its memory.
    std::vector<PhysicsBody> m_Bodies;
    std::size_t m_BodyCount = 0;
    std::vector<Mover> m_Movers;
    std::vector<BodyPair> m_Pairs;
    std::vector<PendingEvent> m_Pending;
    std::vector<Motion> m_Motions;
    std::vector<SolverContact> m_Contacts;
    std::vector<Separation> m_Points;
};

PhysicsWorld::PhysicsWorld(EntityManager& entities)
    : m_Simulation(std::make_unique<Simulation>(*this, entities))
{
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float deltaTime)
{
    // Written as a negation so that NaN is refused as well.
    if (!(deltaTime > 0.0f))
        throw std::invalid_argument(fmt::format("A physics step cannot take {} seconds.", deltaTime));
    m_Simulation->Step(deltaTime);
}

std::span<const CollisionEvent> PhysicsWorld::CollisionEvents() const
{
    // The view holds until the next `Step`, which clears and refills the list.
    return m_Simulation->collisionEvents;
}

std::span<const TriggerEvent> PhysicsWorld::TriggerEvents() const
{
    return m_Simulation->triggerEvents;
}

CollisionDetails PhysicsWorld::CalculateDetails(const CollisionEvent& event) const
{
    // The cast turns a negative index into a huge one, so one comparison covers both ends. The
    // entity is compared because a later step may hold another body at that index.
    const auto leafOf = [this](int index, Entity entity, ColliderKey key) {
        if (static_cast<std::size_t>(index) >= Bodies().size() || Bodies()[index].entity != entity ||
            !Bodies()[index].collider->Leaf(key))
            throw std::invalid_argument("The event is not one of the last step.");
        return LeafOf(Bodies()[index], key);
    };
    const PlacedLeaf a = leafOf(event.bodyIndexA, event.entityA, event.colliderKeyA);
    const PlacedLeaf b = leafOf(event.bodyIndexB, event.entityB, event.colliderKeyB);
    const Separation closest = Separate(a, b);

    int count = 0;
    glm::dvec3 sum(0.0);
    ForEachContactPoint(a, b, closest, std::max(0.0, closest.distance), [&](const Separation& point) {
        sum += point.pointOnB;
        ++count;
    });
    // `ForEachContactPoint` offers `closest` in any case, so `count` is at least 1 and the
    // division is defined.
    return {count, event.impulse, sum / static_cast<double>(count)};
}

} // namespace Orvane::Engine
