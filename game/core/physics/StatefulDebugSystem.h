#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "engine/physics/Bodies.h"
#include "engine/physics/ColliderShape.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "kernel/Kernel.h"

namespace Orvane
{

/// Draws the collider of every entity that is not being removed as blue lines, once a frame, for debugging.
/// Spheres, capsules, boxes and cylinders are drawn as they are, triangles by their bounds, other kinds not.
class StatefulDebugSystem final : public System
{
public:
    using UpdateInGroup = DebugLogicGroup;

    static constexpr int mc_SphereSamples = 12;
    static constexpr int mc_CapsuleSegments = 12;
    static constexpr int mc_CylinderSegments = 16;

    /// Places the collider at `position` with `rotation`, scaling it along its entity's axes by `scale`.
    static void DrawCollider(const ColliderBlob& collider, const Vector3& position,
                             const Quaternion& rotation, const Vector3& scale);
    static void DrawColliderPtr(const ColliderShape* collider, const Vector3& position,
                                const Quaternion& rotation, const Vector3& scale);

private:
    void OnCreate() override { Require<BodyCollider>(); }
    void OnUpdate() override;

    Query<const LocalToWorld, const BodyCollider, Without<RemoveTag>> m_Query{*this};
};

} // namespace Orvane
