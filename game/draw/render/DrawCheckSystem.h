#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/ground/CameraComponents.h"
#include "game/ground/DrawComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "kernel/Kernel.h"

#include <array>

namespace Orvane
{

/// Sets `DrawCheckComponent.draw` from the view of the camera singleton: when the camera has moved, and about
/// ten times a second. An entity that moves while the camera rests keeps its flag until the next check.
class DrawCheckSystem final : public System
{
public:
    using UpdateInGroup = DrawRenderGroup;

    /// Left, right, top, bottom, far and near, each as (normal, distance) with the normal pointing inwards.
    struct FrustumPlanes
    {
        std::array<Vector4, 6> planes;
    };

    struct AABB
    {
        Vector3 center{0.0f};
        Vector3 extents{0.0f};
    };

    /// The test of one entity.
    struct CheckJob
    {
        FrustumPlanes frustum;

        void Execute(DrawCheckComponent& checkData, const LocalToWorld& world) const;
        static bool TestFrustumAABB(const FrustumPlanes& planes, const AABB& bounds);

        /// A box that only touches the plane from outside fails.
        static bool TestPlane(const Vector4& plane, const Vector3& center, const Vector3& extents);
    };

    DrawCheckSystem();

    static FrustumPlanes ExtractFrustumPlanes(const Matrix4& matrix);
    static Vector4 NormalizePlane(const Vector4& plane);

private:
    void OnCreate() override { Require<CameraComponent>(); }
    void OnUpdate() override;

    bool ShouldUpdate(const Matrix4& current);
    void DisableDraw();

    Query<LocalToWorld, DrawCheckComponent, Without<RemoveTag>> m_Query{*this, Required};
    Query<DrawComponent, LocalToWorld, DrawCheckComponent, Without<RemoveTag>> m_ResetQuery{*this};
    Matrix4 m_LastViewProjMatrix{0.0f};
};

/// Tests the drawn entities against the main camera's own frustum, every frame on the main thread. Only the
/// game-logic module makes it.
class DrawCheckCameraSystem final : public System
{
public:
    using UpdateInGroup = DrawRenderGroup;

    DrawCheckCameraSystem();

private:
    void OnUpdate() override;

    Query<DrawComponent, LocalToWorld, DrawCheckComponent, Without<RemoveTag>> m_Query{*this, Required};
};

} // namespace Orvane
