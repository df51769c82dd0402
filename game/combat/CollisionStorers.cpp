/*
 * Runs a scene object's ray, sphere or box query against the entities and hands the hits to
 * subscribed callbacks. Collision picks RayQuery or ColliderQuery by the mode, which turn what
 * they find into HitParameter records for the single or the multi callbacks; the debug shape is
 * drawn last. A priority hit set beforehand stays pending until a delivery consumes it, in the
 * single mode in place of the query. OnCreate must run first, as without the transform no query
 * starts. The two collectors at the end stand apart and keep the closest tagged hit of a cast.
 */
#include "game/combat/CollisionStorers.h"

#include "engine/render/Graphics.h"
#include "engine/scene/FrameTime.h"
#include "game/core/access/EntityCommonSystem.h"
#include "game/core/physics/EcsUtils.h"
#include "game/ground/InPlay.h"
#include "game/ground/input/InputComponents.h"
#include "kernel/core/config/SystemSwitch.h"
#include "kernel/core/math/RandomUtils.h"
#include "kernel/core/pools/ListPool.h"
#include "kernel/world/MeshUtils.h"

#include <algorithm>
#include <bit>
#include <numeric>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr float mc_Tolerance = 1e-5f;

// Compares squared lengths, which saves the square root and bounds the distance, not each
// component: a difference of 6e-6 on all three axes gives 1.08e-10, above 1e-10, so the vectors
// count as different.
bool NearlyEqual(const Vector3& a, const Vector3& b)
{
    const Vector3 difference = a - b;
    return Dot(difference, difference) < mc_Tolerance * mc_Tolerance;
}

std::int32_t FloatHash(float value)
{
    // Both zeros hash alike, as they compare alike.
    return value == 0.0f ? 0 : std::bit_cast<std::int32_t>(value);
}

/// Leaves `callback` alone in the list, even an empty one.
template <class Callback>
void SetOnly(std::vector<Callback>& callbacks, const Callback& callback)
{
    callbacks.clear();
    callbacks.push_back(callback);
}

/// Appends a callback that is set.
template <class Callback>
void AddSet(std::vector<Callback>& callbacks, const Callback& callback)
{
    if (callback)
        callbacks.push_back(callback);
}

/// Removes the latest registration that equals a callback that is set.
template <class Callback>
void RemoveLatest(std::vector<Callback>& callbacks, const Callback& callback)
{
    if (!callback)
        return;
    // erase needs a forward iterator, and base() points one past the element of a reverse
    // iterator, hence the step before it. In [A, B, A], removing A erases index 2 and leaves [A,
    // B].
    const auto found = std::find(callbacks.rbegin(), callbacks.rend(), callback);
    if (found != callbacks.rend())
        callbacks.erase(std::next(found).base());
}

/// Primitive kinds of the debug shapes.
constexpr int mc_SphereMesh = 0;
constexpr int mc_CubeMesh = 3;

} // namespace

// The mark for no hit: ExistPriorityHit compares against it, so a priority hit with a default
// entity and a position and normal within the tolerance of zero counts as none, whatever its
// effect position.
const ICollisionStorer::HitParameter ICollisionStorer::HitParameter::Null{};

bool ICollisionStorer::HitParameter::Equals(const HitParameter& other) const
{
    return entity == other.entity && NearlyEqual(position, other.position) &&
           NearlyEqual(normal, other.normal);
}

std::int32_t ICollisionStorer::HitParameter::Hash() const
{
    const auto x = static_cast<std::uint32_t>(FloatHash(position.x));
    const auto y = static_cast<std::uint32_t>(FloatHash(position.y));
    const std::int32_t z = FloatHash(position.z) >> 2;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(entity.index) +
                                     (x ^ (y << 2) ^ static_cast<std::uint32_t>(z)));
}

bool ICollisionStorer::DebugParameter::IsValid() const
{
    return !ignore && SystemSwitch::IsProgramMode() && time != 0 && scale > 0.0f;
}

CollisionStorerBase::CollisionStorerBase()
{
    // By default a target needs ClickTag and must have nothing that the InPlay query excludes;
    // SetQueryDesc replaces both conditions.
    m_QueryDesc.any = {ComponentType::Of<ClickTag>()};
    m_QueryDesc.none = Query<InPlay>::Description().none;
}

void CollisionStorerBase::OnCreate()
{
    m_Transform = &GetTransform();
    BuildCollider();
}

void CollisionStorerBase::OnDestroy()
{
    ReleaseCollider();
    m_Transform = {};
}

// Makes the shape for the current mode, or an empty blob for a size that gives none, which
// ColliderQuery then skips. The Ray case does not touch m_Collider, so a caller that changes the
// mode must release the old shape first.
void CollisionStorerBase::BuildCollider()
{
    switch (m_Mode)
    {
    case CollisionMode::Ray:
        return;
    case CollisionMode::Box:
        m_Collider = NearlyEqual(m_Parameter.cubeSize, Vector3(0.0f))
                         ? ColliderBlob{}
                         : ColliderShape::Create(BoxGeometry{.center = m_Parameter.colliderCenter,
                                                             .size = m_Parameter.cubeSize});
        return;
    case CollisionMode::Sphere:
        m_Collider = m_Parameter.sphereRadius > 0.0f
                         ? ColliderShape::Create(SphereGeometry{.center = m_Parameter.colliderCenter,
                                                                .radius = m_Parameter.sphereRadius})
                         : ColliderBlob{};
        return;
    default:
        m_Collider = {};
    }
}

void CollisionStorerBase::SetQueryDesc(const QueryDescription* queryDesc)
{
    if (queryDesc)
        m_QueryDesc = *queryDesc;
}

void CollisionStorerBase::SetQueryLimit(int queryLimit)
{
    m_QueryLimit = queryLimit;
    m_Single = queryLimit == 1;
}

void CollisionStorerBase::SetCollider(CollisionMode mode, const CollisionParameter& parameter)
{
    // Stored first because BuildCollider reads both; the release then keeps a change to Ray from
    // leaving the old sphere or box behind.
    m_Mode = mode;
    m_Parameter = parameter;
    ReleaseCollider();
    BuildCollider();
}

// Takes over only the fields of the current mode: in Sphere mode a parameter with radius 2 and
// another center changes the radius alone. A sphere or box is rebuilt to get its new size, while a
// ray is measured anew at each query.
void CollisionStorerBase::SetParameter(const CollisionParameter& parameter)
{
    switch (m_Mode)
    {
    case CollisionMode::Box:
        m_Parameter.cubeSize = parameter.cubeSize;
        ReleaseCollider();
        BuildCollider();
        return;
    case CollisionMode::Sphere:
        m_Parameter.sphereRadius = parameter.sphereRadius;
        ReleaseCollider();
        BuildCollider();
        return;
    case CollisionMode::Ray:
        m_Parameter.rayVelocity = parameter.rayVelocity;
        m_Parameter.rayAdvance = parameter.rayAdvance;
        return;
    default:
        return;
    }
}

void CollisionStorerBase::SetRayParameter(float velocity, float advance)
{
    // Both or neither, so the pair is never half updated. The values are kept in every mode, and
    // the velocity also sets how far ahead CommonCollisionStorer places its shape.
    if (velocity > 0.0f && advance > 0.0f)
    {
        m_Parameter.rayVelocity = velocity;
        m_Parameter.rayAdvance = advance;
    }
}

void CollisionStorerBase::SetSingleHitCallback(const SingleHitCallback& callback)
{
    SetOnly(m_SingleHit, callback);
}

void CollisionStorerBase::AddSingleHitCallback(const SingleHitCallback& callback)
{
    AddSet(m_SingleHit, callback);
}

void CollisionStorerBase::RemoveSingleHitCallback(const SingleHitCallback& callback)
{
    RemoveLatest(m_SingleHit, callback);
}

void CollisionStorerBase::SetMultiHitCallback(const MultiHitCallback& callback)
{
    SetOnly(m_MultiHit, callback);
}

void CollisionStorerBase::AddMultiHitCallback(const MultiHitCallback& callback)
{
    AddSet(m_MultiHit, callback);
}

void CollisionStorerBase::RemoveMultiHitCallback(const MultiHitCallback& callback)
{
    RemoveLatest(m_MultiHit, callback);
}

Vector3 CollisionStorerBase::LocateCollisionPos() const
{
    return m_Transform ? m_Transform->Position() : Vector3(0.0f);
}

Vector3 CommonCollisionStorer::LocateCollisionPos() const
{
    if (!m_Transform)
        return Vector3(0.0f);
    Vector3 position = m_Transform->Position();
    // One frame of travel at the ray velocity, in the sphere and box modes too: with a unit
    // forward, a velocity of 100 and a frame delta of 0.02 the shape sits 2 units ahead.
    if (m_Advance)
        position += m_Transform->Forward() * FrameTime::Delta() * m_Parameter.rayVelocity;
    return position;
}

ICollisionStorer::HitParameter CollisionStorerBase::ToHit(const RaycastHit& hit) const
{
    return {.entity = hit.entity,
            .position = hit.position,
            .fxPosition = hit.position + hit.normal * m_FxOffset,
            .normal = hit.normal};
}

// Subscribers may change the lists while they are called, so each delivery walks a copy; one bound to a
// component that is gone by then is skipped by the delegate itself.
void CollisionStorerBase::DeliverSingle(const HitParameter& hit) const
{
    const std::vector<SingleHitCallback> callbacks = m_SingleHit;
    for (const SingleHitCallback& callback : callbacks)
        callback(hit);
}

void CollisionStorerBase::DeliverMulti(const std::vector<HitParameter>& hits) const
{
    const std::vector<MultiHitCallback> callbacks = m_MultiHit;
    for (const MultiHitCallback& callback : callbacks)
        callback(hits);
}

void CollisionStorerBase::DeliverPriority()
{
    if (!ExistPriorityHit())
        return;
    const ScratchList<HitParameter> hits;
    hits->push_back(m_Priority);
    // Cleared before delivery, so a subscriber that sets a new priority hit keeps it for the next
    // impact, and one that starts another impact does not get this one again.
    ResetPriorityHit();
    if (!m_MultiHit.empty())
        DeliverMulti(*hits);
}

// Builds one list from the pending priority hit and the chosen indexes into `found`. The priority
// sits at index 0, where a found hit on the same entity overwrites it: with priority A and hits B,
// A, C the subscribers get A as found, then B and C. If A is not among the hits, the list is one
// longer than `chosen`.
template <class Hit>
void CollisionStorerBase::DeliverHits(const std::vector<Hit>& found, std::span<const int> chosen)
{
    const ScratchList<HitParameter> hits;
    Entity priority;
    if (ExistPriorityHit())
    {
        hits->push_back(m_Priority);
        priority = m_Priority.entity;
        ResetPriorityHit();
    }
    for (const int index : chosen)
    {
        const HitParameter hit = ToHit(found[static_cast<std::size_t>(index)]);
        if (priority && hit.entity == priority)
            (*hits)[0] = hit;
        else
            hits->push_back(hit);
    }
    if (!hits->empty())
        DeliverMulti(*hits);
}

// True means this impact is spent, even when no single callback is there to hear of it, so the
// callers skip their query. A copy is taken because the reset comes before the delivery.
bool CollisionStorerBase::SinglePriority()
{
    if (!m_Single || !ExistPriorityHit())
        return false;
    const HitParameter priority = m_Priority;
    ResetPriorityHit();
    if (!m_SingleHit.empty())
        DeliverSingle(priority);
    return true;
}

// rayAdvance counts frames of travel at rayVelocity: with a unit forward, velocity 100, advance 1
// and a frame delta of 0.02, the ray is 2 long.
float CollisionStorerBase::RayLength() const
{
    if (!m_Transform)
        return 0.0f;
    const Vector3 step = m_Transform->Forward() * FrameTime::Delta() * m_Parameter.rayVelocity;
    return m_Parameter.rayAdvance * Length(step);
}

void CollisionStorerBase::RayQuery()
{
    if (SinglePriority())
        return;
    // Written as negated comparisons so that NaN is turned away as well as 0 and below.
    if (!m_Transform || !(m_Parameter.rayVelocity > 0.0f) || !(m_Parameter.rayAdvance > 0.0f))
        return;
    const float length = RayLength();
    if (!(length > 0.0f))
        return;
    const Vector3 forward = m_Transform->Forward();
    const float forwardLength = Length(forward);
    // The direction is a unit vector because the length goes to the query separately; the test
    // avoids a division by zero or nearly zero.
    const Vector3 direction = forwardLength > mc_Tolerance ? forward / forwardLength : Vector3(0.0f);
    const Ray ray(m_Transform->Position(), direction);

    if (m_Single)
    {
        EntityCommonSystem::RaycastSingleQueryByDesc(
            ray, length,
            CollisionCommonSystem::RaycastSingleCallback([this](bool hit, const RaycastHit& found) {
                if (hit && !m_SingleHit.empty())
                    DeliverSingle(ToHit(found));
            }),
            m_QueryDesc, false);
        return;
    }
    EntityCommonSystem::RaycastMultiQueryByDesc(
        ray, length,
        CollisionCommonSystem::RaycastMultiCallback([this](bool hit, const std::vector<RaycastHit>& found) {
            if (!hit)
            {
                DeliverPriority();
                return;
            }
            // The ray query takes no limit, so the surplus is cut here; with a limit of 5 and 3
            // hits, count is 3.
            const int count = std::min(m_QueryLimit, static_cast<int>(found.size()));
            const ScratchList<int> chosen;
            // A random sample only when the surplus is large; else the first hits in the query's order.
            if (!RandomUtils::GetRandomIndexes(count, static_cast<int>(found.size()), *chosen, 5))
            {
                chosen->resize(static_cast<std::size_t>(std::max(count, 0)));
                std::iota(chosen->begin(), chosen->end(), 0);
            }
            DeliverHits(found, *chosen);
        }),
        m_QueryDesc, false);
}

void CollisionStorerBase::ColliderQuery()
{
    if (SinglePriority())
        return;
    if (!m_Transform || !m_Collider)
        return;
    const Vector3 position = LocateCollisionPos();
    if (m_Single)
    {
        // Start and end are the same point, so the shape is tested where it stands and not swept.
        EntityCommonSystem::ColliderCastSingleQueryByDesc(
            m_Collider, position, position,
            CollisionCommonSystem::ColliderCastSingleCallback([this](bool hit, const ColliderCastHit& found) {
                if (hit && !m_SingleHit.empty())
                    DeliverSingle(ToHit(found));
            }),
            m_QueryDesc, false);
        return;
    }
    EntityCommonSystem::ColliderCastMultiQueryByDesc(
        m_Collider, position, position, m_QueryLimit,
        CollisionCommonSystem::ColliderCastMultiCallback(
            [this](bool hit, const std::vector<ColliderCastHit>& found) {
                if (!hit)
                {
                    DeliverPriority();
                    return;
                }
                // The limit went into the query, so all hits found are passed on in their order.
                const ScratchList<int> chosen;
                chosen->resize(found.size());
                std::iota(chosen->begin(), chosen->end(), 0);
                DeliverHits(found, *chosen);
            }),
        m_QueryDesc, false);
}

void CollisionStorerBase::Collision()
{
    // Without a limit above 0 or any subscriber nothing happens, and a pending priority hit stays
    // for a later impact.
    if (m_QueryLimit <= 0 || (m_SingleHit.empty() && m_MultiHit.empty()))
        return;
    if (m_Mode == CollisionMode::Ray)
        RayQuery();
    else if (m_Mode == CollisionMode::Sphere || m_Mode == CollisionMode::Box)
        ColliderQuery();
    DrawShape();
}

void CollisionStorerBase::DrawShape() const
{
    if (!m_Debug.IsValid() || !m_Transform)
        return;
    constexpr float alpha = 60.0f;
    switch (m_Mode)
    {
    case CollisionMode::Box:
        if (!NearlyEqual(m_Parameter.cubeSize, Vector3(0.0f)))
            MeshUtils::CreateDelayMesh(mc_CubeMesh, LocateCollisionPos() + m_Parameter.colliderCenter,
                                       m_Parameter.cubeSize * m_Debug.scale, m_Debug.time, alpha);
        return;
    case CollisionMode::Sphere:
        // The mesh is scaled by the diameter: radius 1 and debug scale 1.1 give 2.2 per axis.
        if (m_Parameter.sphereRadius > 0.0f)
            MeshUtils::CreateDelayMesh(mc_SphereMesh, LocateCollisionPos() + m_Parameter.colliderCenter,
                                       Vector3(2.0f * m_Parameter.sphereRadius * m_Debug.scale), m_Debug.time,
                                       alpha);
        return;
    case CollisionMode::Ray:
        if (m_Parameter.rayVelocity > 0.0f && m_Parameter.rayAdvance > 0.0f)
        {
            const Vector3 from = m_Transform->Position();
            Graphics::DrawDebugLine(from, from + m_Transform->Forward() * RayLength(),
                                    Color(1.0f, 0.0f, 1.0f, 1.0f));
        }
        return;
    default:
        return;
    }
}

namespace
{

template <class Hit>
bool AcceptTagged(const CollisionWorld& world, int tags, const Hit& hit)
{
    const std::span<const PhysicsBody> bodies = world.Bodies();
    if (hit.bodyIndex < 0 || static_cast<std::size_t>(hit.bodyIndex) >= bodies.size())
        return false;
    const ColliderBlob& collider = bodies[static_cast<std::size_t>(hit.bodyIndex)].collider;
    return collider && EcsUtils::CheckTriggerByConvexTags(collider, hit.colliderKey, tags);
}

} // namespace

// Compares no fractions itself: the hit kept is the closest only if the cast offers none beyond
// MaxFraction, which shrinks with each accepted hit, say from 1 to 0.6 to 0.3. A hit without a
// wanted tag leaves the fraction alone, so it does not hide a tagged one behind it.
bool RayClosestTagHitCollector::AddHit(const RaycastHit& hit)
{
    if (!AcceptTagged(*m_World, m_Tags, hit))
        return false;
    m_MaxFraction = hit.fraction;
    m_ClosestHit = hit;
    m_NumHits = 1;
    return true;
}

bool ColliderClosestTagHitCollector::AddHit(const ColliderCastHit& hit)
{
    if (!AcceptTagged(*m_World, m_Tags, hit))
        return false;
    m_MaxFraction = hit.fraction;
    m_ClosestHit = hit;
    m_NumHits = 1;
    return true;
}

} // namespace Orvane
