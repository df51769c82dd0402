#pragma once

#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/EntityWriter.h"
#include "engine/physics/Bodies.h"
#include "engine/physics/CollisionWorld.h"
#include "game/core/physics/PhysicsComponents.h"
#include "game/ground/InfluenceComponents.h"
#include "kernel/data/tables/CollisionMode.h"

#include <cstdint>
#include <vector>

namespace Orvane
{

/// The game's collision layers, materials and collider recipes, and the two roles of a body: a source
/// (`CollisionSrc`) hears of what it touches through its event buffer, a destination (`CollisionDest`) is
/// only touched. Both are kinematic. A collider attached to an entity belongs to it; one that is only created
/// belongs to the caller.
///
/// Operations that add components come in a form that records into a command buffer and one that applies at
/// once.
class StatefulUtils
{
public:
    StatefulUtils() = delete;

    // The layers: a pair touches only when each lists the other. Team bodies pass through one another and
    // through neutral obstacles; every team effect hits neutral obstacles, the initial owner and the bodies
    // of the other teams.
    static constexpr Engine::CollisionFilter None{0, 0, 0};
    static constexpr Engine::CollisionFilter Player{0x1, 0x42, 0};
    static constexpr Engine::CollisionFilter Neutrality{0x2, 0xFF0071, 0};
    static constexpr Engine::CollisionFilter Initial{0x80, 0xFF0001, 0};
    static constexpr Engine::CollisionFilter Friend{0x4, 0x60, 0};
    static constexpr Engine::CollisionFilter Opponent{0x8, 0x50, 0};
    static constexpr Engine::CollisionFilter FriendEffect{0x10, 0xA, 0};
    static constexpr Engine::CollisionFilter OpponentEffect{0x20, 0x6, 0};
    static constexpr Engine::CollisionFilter AllEffect{0x40, 0xF, 0};
    static constexpr Engine::CollisionFilter TeamA{0x100, 0xFE0000, 0};
    static constexpr Engine::CollisionFilter TeamB{0x200, 0xFD0000, 0};
    static constexpr Engine::CollisionFilter TeamC{0x400, 0xFB0000, 0};
    static constexpr Engine::CollisionFilter TeamD{0x800, 0xF70000, 0};
    static constexpr Engine::CollisionFilter TeamE{0x1000, 0xEF0000, 0};
    static constexpr Engine::CollisionFilter TeamF{0x2000, 0xDF0000, 0};
    static constexpr Engine::CollisionFilter TeamG{0x4000, 0xBF0000, 0};
    static constexpr Engine::CollisionFilter TeamH{0x8000, 0x7F0000, 0};
    static constexpr Engine::CollisionFilter TeamAEffect{0x10000, 0xFE82, 0};
    static constexpr Engine::CollisionFilter TeamBEffect{0x20000, 0xFD82, 0};
    static constexpr Engine::CollisionFilter TeamCEffect{0x40000, 0xFB82, 0};
    static constexpr Engine::CollisionFilter TeamDEffect{0x80000, 0xF782, 0};
    static constexpr Engine::CollisionFilter TeamEEffect{0x100000, 0xEF82, 0};
    static constexpr Engine::CollisionFilter TeamFEffect{0x200000, 0xDF82, 0};
    static constexpr Engine::CollisionFilter TeamGEffect{0x400000, 0xBF82, 0};
    static constexpr Engine::CollisionFilter TeamHEffect{0x800000, 0x7F82, 0};

    /// The team number of the initial owner.
    static constexpr std::uint8_t mc_Initial = 100;

    /// Solid, raising collision events.
    static const Engine::SurfaceMaterial& CollisionMaterial();
    /// Raising trigger events.
    static const Engine::SurfaceMaterial& TriggerMaterial();

    /// A shape and its layers. `scale` applies to sizes and radii, never to the centre; `size.y` is the
    /// height of a cylinder or a capsule, whose axis is the shape's local y.
    struct ColliderParam
    {
        CollisionMode mode = CollisionMode::None;
        float scale = 1.0f;
        float radius = 0.0f;
        Engine::Vector3 size{0.0f};
        Engine::Vector3 center{0.0f};
        Engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Engine::CollisionFilter filter;
    };

    struct ColliderBox
    {
        float scale = 1.0f;
        Engine::Vector3 size{0.0f};
        Engine::Vector3 center{0.0f};
        Engine::CollisionFilter filter;
    };

    /// One box for each index of the three lists; `eulers` are in degrees.
    struct CompoundColliderBox
    {
        float scale = 1.0f;
        Engine::CollisionFilter filter;
        std::vector<Engine::Vector3> centers;
        std::vector<Engine::Vector3> sizes;
        std::vector<Engine::Vector3> eulers;
    };

    /// What `BornPhysic` builds from a row of the physics table.
    struct Parameter
    {
        std::uint8_t trigger = 0;
        int physicID = 0;
        CollisionRole role = CollisionRole::Src;
        Engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Engine::CollisionFilter filter;
    };

    /// A shape as the entity creators pass it around.
    struct SCollider
    {
        CollisionMode mode = CollisionMode::None;
        float radius = 0.0f;
        Engine::Vector3 size{0.0f};
        Engine::Vector3 center{0.0f};

        static const SCollider Null;

        bool operator==(const SCollider& other) const;
        std::int32_t Hash() const;
    };

    /// One hit of a scene-object weapon.
    struct HitParam
    {
        Engine::Entity entity;
        Engine::Vector3 position{0.0f};
        Engine::Vector3 fxPosition{0.0f};
        Engine::Vector3 normal{0.0f};

        static const HitParam Null;

        bool operator==(const HitParam& other) const;
        std::int32_t Hash() const;
    };

    /// Drops the component's reference to its collider.
    static void DisposeCollider(Engine::BodyCollider& collider);

    static void AddCollider(Engine::EntityWriterRef writer, Engine::Entity entity,
                            const Engine::ColliderBlob& collider);

    /// A sphere at the origin; null unless `radius` is above 0.
    static Engine::ColliderBlob CreateSphere(float radius, const Engine::CollisionFilter& filter,
                                             bool trigger = true);
    /// Null for a mode without a shape: anything but sphere, box, cylinder and capsule.
    static Engine::ColliderBlob CreateCollider(const ColliderParam& param, bool trigger = true);

    /// An empty hit memory.
    static void BornBuffer(Engine::EntityWriterRef writer, Engine::Entity entity);

    /// The body of row `physicID` of the physics table, as a source or a destination. The command-buffer form
    /// reads the table at once; the other may complete when the table has loaded, and then does nothing for
    /// an entity that is gone.
    static void BornPhysic(const Engine::CommandBuffer& commands, Engine::Entity entity,
                           const Parameter& parameter);
    static void BornPhysic(Engine::EntityManager& entities, Engine::Entity entity,
                           const Parameter& parameter);

    /// Collider, kinematic body, hit memory, and the collision-event buffer for `trigger` 0 or the
    /// trigger-event buffer otherwise. With `Ray` or `Mesh`, everything but the collider; with `None`,
    /// nothing.
    static void CollisionSrc(Engine::EntityWriterRef writer, Engine::Entity entity,
                             const ColliderParam& param, std::uint8_t trigger = 1);

    /// Collider and kinematic body, nothing to hear with.
    static void CollisionDest(Engine::EntityWriterRef writer, Engine::Entity entity,
                              const ColliderParam& param, std::uint8_t trigger = 1);
    /// One box, or a compound of them. Does nothing unless `centers` is not empty and `sizes` and `eulers`
    /// have at least as many entries, `sizes` exactly as many.
    static void CollisionDest(Engine::EntityManager& entities, Engine::Entity entity,
                              const CompoundColliderBox& box, std::uint8_t trigger = 1);

    /// Only the collider.
    static void AddBoxCollider(Engine::EntityManager& entities, Engine::Entity entity, const ColliderBox& box,
                               std::uint8_t trigger = 1);

    /// Anything unlisted gives `None`; `ALL` gives `AllEffect`.
    static Engine::CollisionFilter ConvertFilter(InfluenceFlag influence);
    static Engine::CollisionFilter ConvertEffectFilter(InfluenceFlag influence);
    /// The effect filter of the opposite side.
    static Engine::CollisionFilter ConvertTargetFilter(InfluenceFlag influence);
    /// Teams 1 to 8, and `mc_Initial`; only the low byte counts.
    static Engine::CollisionFilter ConvertTeamFilter(int team);
    static Engine::CollisionFilter ConvertTeamEffectFilter(int team);

    /// The reflection of b's heading off a, with the line between their positions as the normal.
    static Engine::Vector3 CalculateBounceDirection(const Engine::Vector3& aPos, const Engine::Vector3& bPos,
                                                    const Engine::Vector3& bVelocity);
    static Engine::Vector3 CalculateBounceDirectionByNormal(const Engine::Vector3& bVelocity,
                                                            const Engine::Vector3& surfaceNormal);
    /// Along the surface, on the ground plane; sideways when moving straight into it.
    static Engine::Vector3 CalculateSlideDirection(const Engine::Vector3& moveDirection,
                                                   const Engine::Vector3& surfaceNormal);

    /// The closest hit; false, with an all-zero hit, when there is none or no physics.
    static bool CheckCollision(const Engine::Vector3& rayStart, const Engine::Vector3& rayEnd,
                               const Engine::CollisionFilter& filter, Engine::RaycastHit& result);
    static bool CheckCollision(const Engine::ColliderBlob& collider, const Engine::Vector3& start,
                               const Engine::Vector3& end, Engine::ColliderCastHit& result);
};

} // namespace Orvane
