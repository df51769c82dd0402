#pragma once

#include "engine/base/Action.h"
#include "engine/ecs/EntityManager.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/Hits.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

#include <cstdint>

namespace Orvane
{

/// Gives its scene object a player entity: made when the component is created, if the world is initialised,
/// stamped with `m_UniqueID`, kept on the object's position, and destroyed with the component. One action
/// on the entity may wait until both the entity and the world are there.
class PlayerEntityLinker final : public Engine::Component
{
public:
    using EntityFunc = Engine::Action<Engine::EntityManager&, Engine::Entity>;

    Engine::Entity GetEntity() const { return m_Entity; }
    std::uint32_t UniqueID() const { return m_UniqueID; }

    /// Nothing for 0.
    void Signature(std::uint32_t uniqueID);
    /// The low 32 bits of a player id of 1 or more; nothing when they are 0.
    void Signature(std::int64_t playerID);

    /// Runs at once when it can, or waits for the entity and the world.
    void SetFunction(EntityFunc callback);

    std::uint32_t m_UniqueID = 0;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void SyncID();
    void RunPending();

    Engine::Entity m_Entity;
    Engine::Vector3 m_LastPos{0.0f};
    Engine::Ref<Engine::Transform> m_Transform;
    EntityFunc m_Callback;

    ORVANE_TYPE(PlayerEntityLinker, Component, m_UniqueID)
};

/// Asks for the player entity when its scene starts, and has the camera follow while it lives. The instance
/// is the last one created; a destroyed one counts as none.
class PlayerMaker final : public Engine::Component
{
public:
    static Engine::Ref<PlayerMaker> Instance() { return ms_Instance; }

    /// Null, with an error, without an instance.
    static Engine::Entity PlayerEntity();
    /// Asks for the player's entity, which arrives through the callback.
    static void CreatePlayer(std::int32_t playerID);

    std::int32_t m_PlayerID = 1;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    static inline Engine::Ref<PlayerMaker> ms_Instance;

    Engine::Entity m_Entity;
    Engine::Action<Engine::Entity> m_Made;

    ORVANE_TYPE(PlayerMaker, Component, m_PlayerID)
};

/// An upright capsule from the object's feet, with which the avatar probes the entities' physics world.
class PlayerCollider final : public Engine::Component
{
public:
    /// Both above 0, or an error and nothing changes.
    void Capsule(float radius, float height);

    /// Casts the capsule from `start` to `end`; false, with a zeroed hit, without a capsule.
    bool CheckCollision(const Engine::Vector3& start, const Engine::Vector3& end,
                        Engine::ColliderCastHit& hit) const;
    /// An overlap test at one point.
    bool CheckCollision(const Engine::Vector3& position, Engine::ColliderCastHit& hit) const
    {
        return CheckCollision(position, position, hit);
    }
    /// A ray through the player's layer.
    bool CheckRay(const Engine::Vector3& start, const Engine::Vector3& end, Engine::RaycastHit& hit) const;

    float m_Radius = 0.0f;
    float m_Height = 0.0f;

private:
    void OnCreate() override;
    void OnDestroy() override;

    void Rebuild();

    Engine::Ref<Engine::Transform> m_Transform;
    Engine::ColliderBlob m_Collider;

    ORVANE_TYPE(PlayerCollider, Component, m_Radius, m_Height)
};

} // namespace Orvane
