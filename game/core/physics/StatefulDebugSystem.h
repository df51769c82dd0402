#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "engine/physics/Bodies.h"
#include "engine/physics/ColliderShape.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"

namespace Orvane
{

/// Draws the collider of every entity that is not being removed as blue lines, once a frame, for debugging.
/// Spheres, capsules, boxes and cylinders are drawn as they are, triangles by their bounds, other kinds not.
class StatefulDebugSystem final : public Engine::System
{
public:
    using UpdateInGroup = DebugLogicGroup;

    static constexpr int mc_SphereSamples = 12;
    static constexpr int mc_CapsuleSegments = 12;
    static constexpr int mc_CylinderSegments = 16;

    /// Places the collider at `position` with `rotation`, scaling it along its entity's axes by `scale`.
    static void DrawCollider(const Engine::ColliderBlob& collider, const Engine::Vector3& position,
                             const Engine::Quaternion& rotation, const Engine::Vector3& scale);
    static void DrawColliderPtr(const Engine::ColliderShape* collider, const Engine::Vector3& position,
                                const Engine::Quaternion& rotation, const Engine::Vector3& scale);

private:
    void OnCreate() override { Require<Engine::BodyCollider>(); }
    void OnUpdate() override;

    Engine::Query<const Engine::LocalToWorld, const Engine::BodyCollider, Engine::Without<RemoveTag>> m_Query{
        *this};
};

} // namespace Orvane
