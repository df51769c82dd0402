/*
 * Turns collider recipes and physics-table rows into colliders and kinematic bodies on entities,
 * and supplies the collision filters, bounce and slide directions and collision queries that go
 * with them. A row becomes a recipe in `ParamOf`, `BornFromRow` picks the role, and `Body` adds
 * the components through a command buffer or an entity manager. Those bodies take their colliders
 * from one mutex-guarded cache, while the `Create` functions and the box forms make a new collider
 * on each call. The queries hand over to `StatefulSystem` and report no hit when it is absent.
 */
#include "game/core/physics/StatefulUtils.h"

#include "engine/math/Rotation.h"
#include "engine/physics/Bodies.h"
#include "game/core/physics/FieldHash.h"
#include "game/core/physics/StatefulEventSystems.h"
#include "game/data/PhysicSOConfig.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/world/ecs/EntityWorldManager.h"

#include <array>
#include <limits>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr int CylinderSides = 8;
// Compared with squared lengths, so it stands for a length of about 0.032.
constexpr float SlideTolerance = 0.001f;

// Indexed by team number minus one, so the order matters: team 1 is `TeamA`, team 8 is `TeamH`.
// The effect table below follows the same order.
constexpr std::array<CollisionFilter, 8> TeamFilters{
    StatefulUtils::TeamA, StatefulUtils::TeamB, StatefulUtils::TeamC, StatefulUtils::TeamD,
    StatefulUtils::TeamE, StatefulUtils::TeamF, StatefulUtils::TeamG, StatefulUtils::TeamH,
};

constexpr std::array<CollisionFilter, 8> TeamEffectFilters{
    StatefulUtils::TeamAEffect, StatefulUtils::TeamBEffect, StatefulUtils::TeamCEffect,
    StatefulUtils::TeamDEffect, StatefulUtils::TeamEEffect, StatefulUtils::TeamFEffect,
    StatefulUtils::TeamGEffect, StatefulUtils::TeamHEffect,
};

const SurfaceMaterial& MaterialFor(bool trigger)
{
    return trigger ? StatefulUtils::TriggerMaterial() : StatefulUtils::CollisionMaterial();
}

/// The shape of the recipe, or none for a mode without one.
ColliderGeometry GeometryOf(const StatefulUtils::ColliderParam& p)
{
    switch (p.mode)
    {
    case CollisionMode::Sphere:
        return SphereGeometry{p.center, p.radius * p.scale};
    case CollisionMode::Box:
        return BoxGeometry{p.center, p.rotation, p.size * p.scale};
    case CollisionMode::Cylinder:
        return CylinderGeometry{p.center, p.rotation, p.size.y * p.scale, p.radius * p.scale, CylinderSides};
    case CollisionMode::Capsule:
    {
        // `size.y` spans the distance between the two vertices and the radius is not taken off it:
        // a `size.y` of 2 at scale 1.5 puts them 1.5 either side of the centre, turned by the
        // rotation.
        const float halfHeight = p.size.y * p.scale * 0.5f;
        return CapsuleGeometry{p.center + p.rotation * Vector3(0.0f, -halfHeight, 0.0f),
                               p.center + p.rotation * Vector3(0.0f, halfHeight, 0.0f), p.radius * p.scale};
    }
    default:
        return std::monostate();
    }
}

// Needs a normal of unit length, because the normal enters the product twice. A zero normal leaves
// the direction unchanged.
Vector3 Reflect(const Vector3& direction, const Vector3& normal)
{
    return direction - 2.0f * Dot(direction, normal) * normal;
}

// A template so that an entity manager and a writer reference can both be the target.
template <class Target>
void AddKinematicBody(Target& target, Entity entity)
{
    target.Add(entity, BodyVelocity{});
    target.Add(entity, BodyMass::Kinematic());
    target.Add(entity, BodyGravityFactor{0.0f});
    target.Add(entity, BodyWorldIndex{0});
}

/// The colliders of the recipes that bodies still hold, so that the bodies of one recipe share one. A
/// collider is only read once made, and a field of units each with a copy of its own has them all over the
/// heap, where the contacts of a step wait on every one.
class SharedColliders
{
public:
    // Returns null for a mode without a shape. Otherwise the caller gets a strong reference and
    // the cache keeps only a weak one, so the collider lives as long as somebody outside holds it.
    ColliderBlob Of(const StatefulUtils::ColliderParam& param, bool trigger)
    {
        ColliderGeometry geometry = GeometryOf(param);
        if (std::holds_alternative<std::monostate>(geometry))
            return nullptr;

        // The key is taken before the lock, as it depends on the arguments alone, and before the
        // geometry is moved away further down.
        const std::uint32_t key = KeyOf(geometry, param.filter, trigger);
        const std::scoped_lock lock(m_Mutex);
        const auto [first, last] = m_Entries.equal_range(key);
        for (auto entry = first; entry != last; ++entry)
        {
            Entry& cached = entry->second;
            // Different recipes can hash to the same key, so every field is compared before a
            // collider is shared. The match is exact: a recipe that differs slightly gets its own
            // collider.
            if (cached.trigger != trigger || cached.filter != param.filter || cached.geometry != geometry)
                continue;
            // Locking the weak pointer tests it and takes a strong reference in one step, so the
            // collider cannot vanish in between.
            ColliderBlob shape = cached.shape.lock();
            if (!shape)
            {
                // An expired entry is filled again in place, which keeps a recipe from gaining a
                // second entry. The geometry may be moved here because the function returns right
                // after.
                shape = ColliderShape::Create(std::move(geometry), param.filter, MaterialFor(trigger));
                cached.shape = shape;
            }
            return shape;
        }
        // Passes a copy, since the entry made below still needs the geometry.
        ColliderBlob shape = ColliderShape::Create(geometry, param.filter, MaterialFor(trigger));
        if (m_Entries.size() >= m_PruneAt)
        {
            std::erase_if(m_Entries, [](const auto& entry) { return entry.second.shape.expired(); });
            // Doubling what survived keeps the sweeps rare. If 50 of 64 entries are still live,
            // the next sweep waits for 100 entries; if 10 are, it waits for 64.
            m_PruneAt = std::max(mc_LeastPruneAt, 2 * m_Entries.size());
        }
        m_Entries.emplace(key, Entry{std::move(geometry), param.filter, trigger, shape});
        return shape;
    }

private:
    // Geometry, filter and trigger flag together identify a collider. The material needs no field,
    // because the trigger flag decides it.
    struct Entry
    {
        ColliderGeometry geometry;
        CollisionFilter filter;
        bool trigger = false;
        // Weak, so that the cache does not keep a collider alive after its last holder has gone.
        std::weak_ptr<const ColliderShape> shape;
    };

    /// Hashes what a recipe's geometry is made of; the other kinds go by their kind alone.
    static std::uint32_t KeyOf(const ColliderGeometry& geometry, const CollisionFilter& filter, bool trigger)
    {
        FieldHash hash;
        // The index of the geometry kind goes in first, so that a sphere and a box with similar
        // numbers tend to get different keys.
        hash.Add(static_cast<std::uint32_t>(geometry.index()))
            .Add(filter.belongsTo)
            .Add(filter.collidesWith)
            .Add(filter.groupIndex)
            .Add(static_cast<std::uint32_t>(trigger));
        const auto turn = [&](const Quaternion& rotation) {
            hash.Add(Vector3(rotation.x, rotation.y, rotation.z)).Add(rotation.w);
        };
        if (const auto* sphere = std::get_if<SphereGeometry>(&geometry))
        {
            hash.Add(sphere->center).Add(sphere->radius);
        }
        else if (const auto* box = std::get_if<BoxGeometry>(&geometry))
        {
            turn(box->orientation);
            hash.Add(box->center).Add(box->size);
        }
        else if (const auto* cylinder = std::get_if<CylinderGeometry>(&geometry))
        {
            turn(cylinder->orientation);
            hash.Add(cylinder->center).Add(cylinder->height).Add(cylinder->radius);
        }
        else if (const auto* capsule = std::get_if<CapsuleGeometry>(&geometry))
        {
            hash.Add(capsule->vertex0).Add(capsule->vertex1).Add(capsule->radius);
        }
        // Narrowing is harmless to correctness, because `Of` confirms each candidate field by
        // field.
        return static_cast<std::uint32_t>(hash.Value());
    }

    /// Entries whose colliders all bodies have let go of are dropped once the entries have doubled.
    static constexpr std::size_t mc_LeastPruneAt = 64;

    // Guards the entries and the prune threshold. It stays held while a collider is created, so
    // two threads asking for the same new recipe end up with one collider.
    std::mutex m_Mutex;
    std::unordered_multimap<std::uint32_t, Entry> m_Entries;
    std::size_t m_PruneAt = mc_LeastPruneAt;
};

ColliderBlob SharedCollider(const StatefulUtils::ColliderParam& param, bool trigger)
{
    // Built once on the first call, even with several threads, and shared by all instantiations of
    // `Body`.
    static SharedColliders colliders;
    return colliders.Of(param, trigger);
}

template <class Target>
void Body(Target& target, Entity entity, const StatefulUtils::ColliderParam& param, std::uint8_t trigger,
          CollisionRole role)
{
    // No collider does not end the work: a mode other than `None` that has no shape still gets the
    // components below.
    if (const ColliderBlob collider = SharedCollider(param, trigger != 0))
        StatefulUtils::AddCollider(target, entity, collider);
    if (param.mode == CollisionMode::None)
        return;
    AddKinematicBody(target, entity);
    if (role == CollisionRole::Dest)
        return;
    StatefulUtils::BornBuffer(target, entity);
    // The `template` keyword is required because `target` has a dependent type.
    if (trigger == 0)
        target.template Add<StatefulCollisionEvent>(entity);
    else
        target.template Add<StatefulTriggerEvent>(entity);
}

// Shape and scale come from the row, rotation and filter from the caller. Empty when the table is
// null or has no such row.
std::optional<StatefulUtils::ColliderParam> ParamOf(const PhysicSOConfig* table,
                                                    const StatefulUtils::Parameter& parameter)
{
    const PhysicSOData* const row = table ? table->Get(parameter.physicID) : nullptr;
    if (!row)
        return std::nullopt;
    // Filled by position, so the order must match the fields of `ColliderParam`.
    return StatefulUtils::ColliderParam{row->colliderMode, row->scale,          row->sphereRadius,
                                        row->cubeSize,     row->colliderCenter, parameter.rotation,
                                        parameter.filter};
}

template <class Target>
void BornFromRow(Target& target, Entity entity, const StatefulUtils::ColliderParam& param,
                 const StatefulUtils::Parameter& parameter)
{
    if (parameter.role == CollisionRole::Dest)
        StatefulUtils::CollisionDest(target, entity, param, parameter.trigger);
    else if (parameter.role == CollisionRole::Src)
        StatefulUtils::CollisionSrc(target, entity, param, parameter.trigger);
}

} // namespace

// Defined here because the type is still incomplete where the member is declared inside it.
const StatefulUtils::SCollider StatefulUtils::SCollider::Null{};
const StatefulUtils::HitParam StatefulUtils::HitParam::Null{};

// The radius tolerance is the smallest positive float, so in effect the radii must be equal.
bool StatefulUtils::SCollider::operator==(const SCollider& other) const
{
    return mode == other.mode && std::abs(radius - other.radius) < std::numeric_limits<float>::denorm_min() &&
           center == other.center && size == other.size;
}

// Covers the same four fields as `operator==`; a field added to one belongs in the other too.
std::int32_t StatefulUtils::SCollider::Hash() const
{
    return FieldHash().Add(static_cast<std::int32_t>(mode)).Add(radius).Add(size).Add(center).Value();
}

bool StatefulUtils::HitParam::operator==(const HitParam& other) const
{
    return entity == other.entity && position == other.position && fxPosition == other.fxPosition &&
           normal == other.normal;
}

std::int32_t StatefulUtils::HitParam::Hash() const
{
    return FieldHash().Add(entity).Add(position).Add(fxPosition).Add(normal).Value();
}

const SurfaceMaterial& StatefulUtils::CollisionMaterial()
{
    static const SurfaceMaterial material{.response = CollisionResponse::CollideAndRaiseEvents};
    return material;
}

const SurfaceMaterial& StatefulUtils::TriggerMaterial()
{
    static const SurfaceMaterial material{.response = CollisionResponse::RaiseTriggerEvents};
    return material;
}

// The component stays on the entity with a null collider. The shape itself is freed only when no
// other body or caller holds it.
void StatefulUtils::DisposeCollider(BodyCollider& collider)
{
    collider.value.reset();
}

void StatefulUtils::AddCollider(EntityWriterRef writer, Entity entity, const ColliderBlob& collider)
{
    writer.Add(entity, BodyCollider{collider});
}

ColliderBlob StatefulUtils::CreateSphere(float radius, const CollisionFilter& filter, bool trigger)
{
    // Written as a negation so that NaN is turned away along with zero and negative radii.
    if (!(radius > 0.0f))
        return nullptr;
    return ColliderShape::Create(SphereGeometry{.radius = radius}, filter, MaterialFor(trigger));
}

ColliderBlob StatefulUtils::CreateCollider(const ColliderParam& param, bool trigger)
{
    ColliderGeometry geometry = GeometryOf(param);
    if (std::holds_alternative<std::monostate>(geometry))
        return nullptr;
    return ColliderShape::Create(std::move(geometry), param.filter, MaterialFor(trigger));
}

void StatefulUtils::BornBuffer(EntityWriterRef writer, Entity entity)
{
    writer.Add<CollisionBufElement>(entity);
}

void StatefulUtils::BornPhysic(const CommandBuffer& commands, Entity entity, const Parameter& parameter)
{
    if (parameter.physicID <= 0)
        return;
    // A table that is not available gives a null pointer and so no body; nothing is tried again
    // later.
    if (const auto param = ParamOf(DataSOManager::Get<PhysicSOConfig>(), parameter))
        BornFromRow(commands, entity, *param, parameter);
}

void StatefulUtils::BornPhysic(EntityManager& entities, Entity entity, const Parameter& parameter)
{
    if (parameter.physicID <= 0)
        return;
    // An answer after the call may find the world gone, or another one in its place.
    const auto returned = std::make_shared<bool>(false);
    EntityManager* const target = &entities;
    // The entity and parameter are captured by value, as the caller's references may be gone when
    // the answer comes. `returned` is shared so that the callback can tell whether this call is
    // still running.
    DataSOManager::AsyncGet<PhysicSOConfig>(
        [returned, target, entity, parameter](const PhysicSOConfig& table) {
            // During the call `target` is the caller's live reference. Afterwards it may dangle,
            // so only its address is compared, and that must happen before `Exists` uses it.
            if (*returned &&
                (!EntityWorldManager::Initialized() || &EntityWorldManager::GetEntityManager() != target))
                return;
            if (!target->Exists(entity))
                return;
            if (const auto param = ParamOf(&table, parameter))
                BornFromRow(*target, entity, *param, parameter);
        });
    *returned = true;
}

void StatefulUtils::CollisionSrc(EntityWriterRef writer, Entity entity, const ColliderParam& param,
                                 std::uint8_t trigger)
{
    Body(writer, entity, param, trigger, CollisionRole::Src);
}

void StatefulUtils::CollisionDest(EntityWriterRef writer, Entity entity, const ColliderParam& param,
                                  std::uint8_t trigger)
{
    Body(writer, entity, param, trigger, CollisionRole::Dest);
}

void StatefulUtils::CollisionDest(EntityManager& entities, Entity entity, const CompoundColliderBox& box,
                                  std::uint8_t trigger)
{
    const std::size_t count = box.centers.size();
    // Surplus `eulers` are ignored, whereas `sizes` must match `centers` exactly.
    if (count == 0 || box.sizes.size() != count || box.eulers.size() < count)
        return;
    const SurfaceMaterial& material = MaterialFor(trigger != 0);
    std::vector<ColliderShape::Child> children;
    children.reserve(count);
    for (std::size_t index = 0; index < count; ++index)
    {
        const BoxGeometry geometry{box.centers[index], FromEuler(box.eulers[index]),
                                   box.sizes[index] * box.scale};
        // The child pose is the identity because each box already carries its own centre and
        // orientation.
        children.push_back({ColliderShape::Create(geometry, box.filter, material), Pose()});
    }
    const ColliderBlob collider =
        count == 1 ? children.front().shape : ColliderShape::CreateCompound(children);
    AddCollider(entities, entity, collider);
    AddKinematicBody(entities, entity);
}

void StatefulUtils::AddBoxCollider(EntityManager& entities, Entity entity, const ColliderBox& box,
                                   std::uint8_t trigger)
{
    const BoxGeometry geometry{.center = box.center, .size = box.size * box.scale};
    AddCollider(entities, entity, ColliderShape::Create(geometry, box.filter, MaterialFor(trigger != 0)));
}

CollisionFilter StatefulUtils::ConvertFilter(InfluenceFlag influence)
{
    switch (influence)
    {
    case InfluenceFlag::Neutrality:
        return Neutrality;
    case InfluenceFlag::Friend:
        return Friend;
    case InfluenceFlag::Opponent:
        return Opponent;
    case InfluenceFlag::ALL:
        return AllEffect;
    default:
        return None;
    }
}

CollisionFilter StatefulUtils::ConvertEffectFilter(InfluenceFlag influence)
{
    switch (influence)
    {
    case InfluenceFlag::Friend:
        return FriendEffect;
    case InfluenceFlag::Opponent:
        return OpponentEffect;
    case InfluenceFlag::ALL:
        return AllEffect;
    default:
        return None;
    }
}

// Picks the effect whose layers meet the given side's bodies: `Friend` is 0x4 and lists 0x20, and
// `OpponentEffect` is 0x20 and lists 0x4.
CollisionFilter StatefulUtils::ConvertTargetFilter(InfluenceFlag influence)
{
    switch (influence)
    {
    case InfluenceFlag::Friend:
        return OpponentEffect;
    case InfluenceFlag::Opponent:
        return FriendEffect;
    case InfluenceFlag::ALL:
        return AllEffect;
    default:
        return None;
    }
}

CollisionFilter StatefulUtils::ConvertTeamFilter(int team)
{
    // Keeps the low byte, so 257 counts as team 1 and -1 becomes 255, which gives `None`.
    const auto low = static_cast<std::uint8_t>(team);
    if (low == mc_Initial)
        return Initial;
    return low >= 1 && low <= TeamFilters.size() ? TeamFilters[low - 1u] : None;
}

CollisionFilter StatefulUtils::ConvertTeamEffectFilter(int team)
{
    const auto low = static_cast<std::uint8_t>(team);
    if (low == mc_Initial)
        return Initial;
    return low >= 1 && low <= TeamEffectFilters.size() ? TeamEffectFilters[low - 1u] : None;
}

// Returns a unit heading without the speed. With a at the origin, b at (2, 0, 0) and velocity (-3,
// 0, 4), the heading (-0.6, 0, 0.8) becomes (0.6, 0, 0.8).
Vector3 StatefulUtils::CalculateBounceDirection(const Vector3& aPos, const Vector3& bPos,
                                                const Vector3& bVelocity)
{
    const Vector3 normal = NormalizeSafe(bPos - aPos);
    return NormalizeSafe(Reflect(NormalizeSafe(bVelocity), normal));
}

// `surfaceNormal` must already have unit length, as it is not normalized here.
Vector3 StatefulUtils::CalculateBounceDirectionByNormal(const Vector3& bVelocity,
                                                        const Vector3& surfaceNormal)
{
    return NormalizeSafe(Reflect(NormalizeSafe(bVelocity), surfaceNormal));
}

Vector3 StatefulUtils::CalculateSlideDirection(const Vector3& moveDirection, const Vector3& surfaceNormal)
{
    // Only the normal is flattened, so a y in `moveDirection` carries through to the result. A
    // floor or ceiling normal leaves nothing to slide along and gives zero.
    const Vector3 normal = NormalizeSafe(Vector3(surfaceNormal.x, 0.0f, surfaceNormal.z));
    if (LengthSquared(normal) < SlideTolerance)
        return Vector3(0.0f);
    // Takes away the part that runs into the surface: moving (1, 0, -1) against normal (0, 0, 1)
    // leaves (1, 0, 0).
    const Vector3 along = moveDirection - normal * Dot(moveDirection, normal);
    if (LengthSquared(along) > SlideTolerance)
        return NormalizeSafe(along);
    const Vector3 side = NormalizeSafe(Vector3(-normal.z, 0.0f, normal.x));
    if (!(LengthSquared(side) > SlideTolerance))
        return Vector3(0.0f);
    // Reached when moving almost straight along the normal, or hardly at all. The side nearer the
    // movement wins, and a tie goes to `-side`: (0, 0, -1) against (0, 0, 1) gives (1, 0, 0).
    return Dot(moveDirection, side) > Dot(moveDirection, -side) ? side : -side;
}

bool StatefulUtils::CheckCollision(const Vector3& rayStart, const Vector3& rayEnd,
                                   const CollisionFilter& filter, RaycastHit& result)
{
    if (const StatefulSystem* const system = EntityWorldManager::TryGetSystem<StatefulSystem>())
        return system->CheckCollision(rayStart, rayEnd, filter, result);
    // Cleared so that the caller does not read a hit left from an earlier query.
    result = {};
    return false;
}

bool StatefulUtils::CheckCollision(const ColliderBlob& collider, const Vector3& start, const Vector3& end,
                                   ColliderCastHit& result)
{
    if (const StatefulSystem* const system = EntityWorldManager::TryGetSystem<StatefulSystem>())
        return system->CheckCollision(collider, start, end, result);
    result = {};
    return false;
}

} // namespace Orvane
