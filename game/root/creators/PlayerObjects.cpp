/*
 * Ties scene objects to player entities and gives the avatar a capsule for testing the entities'
 * physics world. PlayerEntityLinker makes an entity of its own, then pushes ids and positions from
 * the scene into it until the component is destroyed. PlayerMaker instead asks PlayerManager for a
 * player and stores the entity that its callback receives. PlayerCollider holds no entity; it
 * rebuilds its shape whenever Capsule accepts new sizes.
 */
#include "game/root/creators/PlayerObjects.h"

#include "engine/ecs/Transforms.h"
#include "engine/scene/SceneObject.h"
#include "game/core/lifecycle/BaseManager.h"
#include "game/core/physics/StatefulUtils.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/PlayerComponents.h"
#include "game/ground/PlayerTag.h"
#include "game/root/creators/PlayerManager.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/media/camera/CameraFollow.h"
#include "kernel/world/ecs/EntityWorldManager.h"

#include <fmt/format.h>

namespace Orvane
{

using namespace Engine;

namespace
{

// Measured from the last position written, not from the last frame, so slow drift adds up: at
// 0.0004 per frame the third frame reaches 0.0012 and is written.
constexpr float mc_MoveEpsilon = 0.001f;

/// The default text form of a number, as the capsule's message shows it.
std::string NumberText(float value)
{
    return fmt::format("{}", value);
}

} // namespace

void PlayerEntityLinker::Signature(std::uint32_t uniqueID)
{
    if (uniqueID == 0)
        return;
    m_UniqueID = uniqueID;
    SyncID();
}

void PlayerEntityLinker::Signature(std::int64_t playerID)
{
    // 4294967297 gives 1, while 4294967296 gives 0 and is refused below.
    const auto low = static_cast<std::uint32_t>(static_cast<std::uint64_t>(playerID) & 0xFFFFFFFFu);
    if (playerID < 1 || low == 0)
        return;
    m_UniqueID = low;
    SyncID();
}

void PlayerEntityLinker::SetFunction(EntityFunc callback)
{
    // An action that is still waiting is replaced, not queued, and an empty one cancels it.
    m_Callback = std::move(callback);
    RunPending();
}

void PlayerEntityLinker::OnCreate()
{
    m_Transform = &Owner().GetTransform();
    if (m_Entity != Entity{} || !EntityWorldManager::Initialized())
        return;
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    m_Entity = entities.Create();
    entities.Add<PlayerTag>(m_Entity);
    BaseManager::BornTag(entities, m_Entity);
    BaseManager::BornTransform(entities, m_Entity, m_Transform->Position(),
                               Quaternion(1.0f, 0.0f, 0.0f, 0.0f), 1.0f);
    // The id may still be 0 here. A Signature call made earlier is picked up now, and a later one
    // rewrites both components through SyncID.
    entities.Add(m_Entity, PlayerIDComponent{m_UniqueID});
    entities.Add(m_Entity, UniqueIDComponent{m_UniqueID});
}

void PlayerEntityLinker::OnStart()
{
    RunPending();
}

void PlayerEntityLinker::OnUpdate()
{
    if (!m_Transform)
        return;
    const Vector3 position = m_Transform->Position();
    if (Length(position - m_LastPos) < mc_MoveEpsilon)
        return;
    if (m_Entity == Entity{} || !EntityWorldManager::Initialized())
        return;
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    if (!entities.Exists(m_Entity))
        return;
    // Noted only once the entity is known to exist; a move seen before that still counts as new on
    // the next update.
    m_LastPos = position;
    // Only the position follows the scene object; rotation and scale are always written as
    // identity and 1.
    entities.Add(m_Entity, LocalTransform{position, Quaternion(1.0f, 0.0f, 0.0f, 0.0f), 1.0f});
}

void PlayerEntityLinker::OnDestroy()
{
    if (m_Entity != Entity{} && EntityWorldManager::Initialized())
    {
        EntityManager& entities = EntityWorldManager::GetEntityManager();
        if (entities.Exists(m_Entity))
            entities.Destroy(m_Entity);
    }
    m_Entity = Entity{};
    m_Callback = {};
}

void PlayerEntityLinker::SyncID()
{
    if (m_Entity == Entity{} || !EntityWorldManager::Initialized())
        return;
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    if (!entities.Exists(m_Entity))
        return;
    entities.Add(m_Entity, PlayerIDComponent{m_UniqueID});
    entities.Add(m_Entity, UniqueIDComponent{m_UniqueID});
}

void PlayerEntityLinker::RunPending()
{
    // When a condition fails the action stays stored, so that OnStart or the next SetFunction can
    // try again.
    if (!m_Callback || m_Entity == Entity{} || !EntityWorldManager::Initialized())
        return;
    // Taken out first, so that the action may set another.
    const EntityFunc callback = std::move(m_Callback);
    m_Callback = {};
    callback(EntityWorldManager::GetEntityManager(), m_Entity);
}

Entity PlayerMaker::PlayerEntity()
{
    const Ref<PlayerMaker> instance = ms_Instance;
    if (!instance)
    {
        LogManager::Error("PlayerMaker uninitialized!");
        return {};
    }
    // Still the null entity until the callback in m_Made has run.
    return instance->m_Entity;
}

void PlayerMaker::CreatePlayer(std::int32_t playerID)
{
    const Ref<PlayerMaker> instance = ms_Instance;
    if (!instance)
    {
        LogManager::Error("PlayerMaker uninitialized!");
        return;
    }
    PlayerManager::CreatePlayer(playerID, instance->m_Made);
}

void PlayerMaker::OnCreate()
{
    LogManager::Info("-----PlayerMaker initialize-----");
    // Must be set before OnStart, where CreatePlayer looks the instance up.
    ms_Instance = this;
    const Ref<PlayerMaker> self = this;
    // The entity may arrive after this component is destroyed; the test of the reference then
    // drops it.
    m_Made = [self](Entity entity) {
        if (self)
            self->m_Entity = entity;
    };
}

void PlayerMaker::OnStart()
{
    CreatePlayer(m_PlayerID);
    CameraFollow::On();
}

void PlayerMaker::OnDestroy()
{
    CameraFollow::Off();
    m_Entity = Entity{};
}

void PlayerCollider::Capsule(float radius, float height)
{
    // Written as a negated comparison so that NaN is refused too.
    if (!(radius > 0.0f) || !(height > 0.0f))
    {
        LogManager::Error("PlayerCollider capsule parameter is invalid: r=" + NumberText(radius) +
                          " h=" + NumberText(height));
        return;
    }
    m_Radius = radius;
    m_Height = height;
    Rebuild();
}

bool PlayerCollider::CheckCollision(const Vector3& start, const Vector3& end, ColliderCastHit& hit) const
{
    if (!m_Collider)
    {
        hit = {};
        return false;
    }
    return StatefulUtils::CheckCollision(m_Collider, start, end, hit);
}

bool PlayerCollider::CheckRay(const Vector3& start, const Vector3& end, RaycastHit& hit) const
{
    // Filters by layer and does not use the capsule, so it works before one has been set.
    return StatefulUtils::CheckCollision(start, end, StatefulUtils::Player, hit);
}

void PlayerCollider::OnCreate()
{
    m_Transform = &Owner().GetTransform();
    Rebuild();
}

void PlayerCollider::OnDestroy()
{
    m_Collider.reset();
}

void PlayerCollider::Rebuild()
{
    // Dropped first, so sizes that are not above 0 leave no collider. Before OnCreate there is no
    // transform: Capsule then only stores the sizes, and OnCreate builds the shape from them.
    m_Collider.reset();
    if (!(m_Radius > 0.0f) || !(m_Height > 0.0f) || !m_Transform)
        return;
    // The height is the distance between the centres of the two end spheres: radius 0.5 and height
    // 2 span from -0.5 to 2.5 along y.
    m_Collider = ColliderShape::Create(CapsuleGeometry{.vertex0 = Vector3(0.0f),
                                                       .vertex1 = Vector3(0.0f, m_Height, 0.0f),
                                                       .radius = m_Radius},
                                       StatefulUtils::Player, StatefulUtils::CollisionMaterial());
}

} // namespace Orvane
