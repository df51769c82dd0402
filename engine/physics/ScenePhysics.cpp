/*
 * Answers ray, sphere-cast and overlap queries against the registered colliders, and tells contact
 * listeners at each fixed step which touches began or ended. A single SceneWorld holds the
 * collider list, edited by Add and Remove, and a CollisionWorld built from that list. Queries and
 * the contact step both go through Current(), which first brings the bodies up to date. Results
 * name a body by index, so they have to be turned into colliders before the list changes again.
 */
#include "engine/physics/ScenePhysics.h"

#include "engine/base/Console.h"
#include "engine/base/Immortal.h"
#include "engine/physics/CollisionWorld.h"
#include "engine/physics/Proximity.h"
#include "engine/scene/MainLoop.h"

#include <map>

namespace Orvane::Engine
{
namespace
{

/// Stands for an endless cast. A float still tells the distances along it apart.
constexpr float LongestCast = 1e6f;

bool HasListener(const Collider& collider)
{
    return static_cast<bool>(collider.Owner().GetComponent<ContactListener>());
}

// One pair of colliders in contact. It is kept until the next step, so an exit is reported with
// the geometry of the last step in which the two still touched.
struct Touch
{
    Ref<Collider> a;
    Ref<Collider> b;
    bool isTrigger = false;
    Separation closest;

    void Tell(bool begins) const
    {
        Tell(a, {b, closest.pointOnB, closest.normal}, begins);
        // Both sides receive the same point, the one on B; only the normal is turned round for the
        // second collider.
        Tell(b, {a, closest.pointOnB, -closest.normal}, begins);
    }

    void Tell(const Ref<Collider>& own, const Collision& collision, bool begins) const
    {
        if (!own)
            return;

        for (const Ref<Component>& component : own->Owner().GetComponents<Component>())
        {
            auto* const listener = dynamic_cast<ContactListener*>(component.Get());
            // The other collider is tested again for each listener, since an earlier callback may
            // have destroyed it.
            if (listener && component->IsActiveAndEnabled() && collision.collider)
                RunGuarded([&] { Tell(*listener, collision, begins); });
        }
    }

    void Tell(ContactListener& listener, const Collision& collision, bool begins) const
    {
        if (isTrigger)
            begins ? listener.OnTriggerEnter(*collision.collider)
                   : listener.OnTriggerExit(*collision.collider);
        else
            begins ? listener.OnCollisionEnter(collision) : listener.OnCollisionExit(collision);
    }
};

class SceneWorld
{
public:
    SceneWorld()
    {
        // The handler captures this and is not removed here, so the world has to live as long as
        // the loop can run a step.
        MainLoop::On(Phase::FixedStep).Add([this] { ReportContacts(); });
    }

    /// Oldest first. A collider's place here is the index of its body.
    std::vector<Collider*> colliders;

    const CollisionWorld& Current()
    {
        for (Collider* const collider : colliders)
            m_Bodies.push_back(
                {{static_cast<int>(m_Bodies.size())}, collider->Shape(), collider->WorldPose()});

        // Ids need no comparison, because equal places in the two lists mean equal ids. Lists of
        // different lengths are unequal too, so only a scene with the same shapes and poses in the
        // same order skips the rebuild.
        const auto isSame = [](const PhysicsBody& a, const PhysicsBody& b) {
            return a.collider == b.collider && a.pose == b.pose;
        };
        if (!std::ranges::equal(m_Bodies, m_World.Bodies(), isSame))
            m_World.Replace(m_Bodies, static_cast<int>(m_Bodies.size()));
        // The next call takes its ids from the size of this list, so it must start empty.
        m_Bodies.clear();
        return m_World;
    }

private:
    /// By the ids of the two colliders, the lower first, and by whether it is a trigger's.
    using Touches = std::map<std::tuple<std::uint64_t, std::uint64_t, bool>, Touch>;

    Touches FindTouches()
    {
        Touches touches;
        Current().FindPairs(m_Pairs);
        for (const auto& [indexA, indexB] : m_Pairs)
        {
            Collider* const a = colliders[indexA];
            Collider* const b = colliders[indexB];
            // Colliders of one object are not reported against each other. A pair without a
            // listener is dropped before its separation is measured, so a listener added during a
            // touch gets its enter at the next step.
            if (&a->Owner() == &b->Owner() || !(HasListener(*a) || HasListener(*b)))
                continue;

            const PhysicsBody& bodyA = m_World.Bodies()[indexA];
            const PhysicsBody& bodyB = m_World.Bodies()[indexB];
            const Touch touch{a, b, a->isTrigger || b->isTrigger,
                              Separate(PlacedLeaf::Of(*bodyA.collider, 0, bodyA.pose),
                                       PlacedLeaf::Of(*bodyB.collider, 0, bodyB.pose))};
            // The braces choose the overload of std::minmax that returns values; the one with two
            // arguments would return references to temporaries.
            const auto [lower, higher] = std::minmax({touch.a.ID(), touch.b.ID()});
            // Being listed as a pair is not enough: the measured separation decides. As the key
            // holds the trigger flag, a collider that turns into a trigger while touching yields a
            // collision exit and a trigger enter.
            if (touch.closest.Touches())
                touches[{lower, higher, touch.isTrigger}] = touch;
        }
        return touches;
    }

    void ReportContacts()
    {
        // FindTouches finishes before the exchange, so `before` holds the last step's touches.
        // With AB and BC before and BC and CD now, AB exits, then CD enters, and BC stays silent.
        const Touches before = std::exchange(m_Touches, FindTouches());
        for (const auto& [key, touch] : before)
        {
            if (!m_Touches.contains(key))
                touch.Tell(false);
        }
        for (const auto& [key, touch] : m_Touches)
        {
            if (!before.contains(key))
                touch.Tell(true);
        }
    }

    CollisionWorld m_World;
    std::vector<PhysicsBody> m_Bodies;
    std::vector<BodyPair> m_Pairs;
    Touches m_Touches;
};

CollisionFilter FilterOf(int layerMask)
{
    return {.collidesWith = static_cast<std::uint32_t>(layerMask)};
}

// The length must be the one the cast was made with: a fraction of 0.25 over 40 units gives a
// distance of 10.
SceneHit ToSceneHit(const RaycastHit& hit, float length)
{
    return {Immortal<SceneWorld>().colliders[hit.bodyIndex], hit.position, hit.normal, hit.fraction * length};
}

} // namespace

std::optional<SceneHit> ScenePhysics::Raycast(const Ray& ray, float maxDistance, int layerMask)
{
    // An infinite distance becomes 1e6, which keeps the end of the cast finite; floats near that
    // value are 0.0625 apart.
    const float length = Clamp(maxDistance, 0.0f, LongestCast);
    std::vector<RaycastHit> hits;
    Immortal<SceneWorld>().Current().All(RaycastInput{ray.origin, ray.PointAt(length), FilterOf(layerMask)},
                                         hits);
    // A fraction of 0 means that the ray began inside the collider. Asking for the closest hit
    // alone could return just that one and hide the collider behind it, so all hits are gathered
    // first.
    std::erase_if(hits, [](const RaycastHit& hit) { return hit.fraction == 0.0f; });
    if (hits.empty())
        return std::nullopt;
    return ToSceneHit(*std::ranges::min_element(hits, {}, &RaycastHit::fraction), length);
}

std::optional<SceneHit> ScenePhysics::SphereCast(const Ray& ray, float radius, float maxDistance,
                                                 int layerMask)
{
    const float length = Clamp(maxDistance, 0.0f, LongestCast);
    // The layer filter travels with the cast shape here, not with the input as it does for a ray.
    const ColliderBlob sphere = ColliderShape::Create(SphereGeometry{.radius = radius}, FilterOf(layerMask));
    const auto hit =
        Immortal<SceneWorld>().Current().Closest(ColliderCastInput{sphere, ray.origin, ray.PointAt(length)});
    return hit ? std::optional(ToSceneHit(*hit, length)) : std::nullopt;
}

std::vector<Ref<Collider>> ScenePhysics::OverlapSphere(const Vector3& center, float radius, int layerMask)
{
    SceneWorld& world = Immortal<SceneWorld>();
    std::vector<DistanceHit> hits;
    world.Current().All(PointDistanceInput{center, radius, FilterOf(layerMask)}, hits);

    std::vector<Ref<Collider>> colliders;
    colliders.reserve(hits.size());
    for (const DistanceHit& hit : hits)
        colliders.emplace_back(world.colliders[hit.bodyIndex]);
    return colliders;
}

void ScenePhysics::Add(Collider& collider)
{
    Immortal<SceneWorld>().colliders.push_back(&collider);
}

// Later colliders move down one place: without the second of four, the third and fourth have
// indices 1 and 2. The next Current() compares the bodies in their new places.
void ScenePhysics::Remove(Collider& collider)
{
    std::erase(Immortal<SceneWorld>().colliders, &collider);
}

} // namespace Orvane::Engine
