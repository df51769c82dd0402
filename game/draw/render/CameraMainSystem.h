#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/ground/CameraComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "kernel/Kernel.h"

namespace Orvane
{

/// Copies the main camera into `CameraComponent` and, for an orthographic one, its pixel scale into
/// `CameraOrthoComponent`, first of the drawing. Without a main camera both keep their values.
class CameraMainSystem final : public System
{
public:
    using UpdateInGroup = DrawRenderGroup;

    CameraMainSystem() { UpdateFirst(); }

    bool TryGetCameraData(CameraComponent& data) const;
    bool TryGetOrthoData(CameraOrthoComponent& data) const;

private:
    void OnCreate() override { Require<CameraComponent>(); }
    void OnUpdate() override;
};

/// Has the scene camera follow the entities with `CameraFollowComponent`; with several, the last one counts.
class CameraFollowSystem final : public System
{
public:
    using UpdateInGroup = PostTransformGroup;

private:
    void OnUpdate() override;

    Query<LocalToWorld, CameraFollowComponent, Without<RemoveTag>> m_Query{*this, Required};
};

/// Outlines the screen on the plane z = 0, for debugging. Only the game-logic module makes it.
class CameraDebugSystem final : public System
{
public:
    using UpdateInGroup = DebugLogicGroup;

private:
    void OnCreate() override;
    void OnUpdate() override;
};

/// Projections between screen and world over a copy of the camera singleton, which jobs may use, and the
/// singletons for code on the main thread.
class EntityCameraManager
{
public:
    EntityCameraManager() = delete;

    /// The pixel on the plane z = `planeZ`, through an orthographic camera. A camera that looks across z
    /// gives the point on its own plane.
    static Vector3 ScreenToWorld(float screenX, float screenY, float planeZ, int screenWidth,
                                 int screenHeight, const CameraComponent& cameraData,
                                 const CameraOrthoComponent& orthoData);

    /// The pixel at a depth of camera space, which is negative in front of the camera.
    static Vector3 ScreenToWorldPoint(const CameraComponent& cameraData, Vector2 screenPoint,
                                      float viewDepth);

    /// (NaN, NaN) for a point on the camera's own plane.
    static Vector2 WorldToScreenPoint(const CameraComponent& cameraData, const Vector3& worldPosition);

    /// The world rectangle (minimum x, maximum x, minimum y, maximum y) that the camera sees at the depth of
    /// `position`, less a margin of up to 45 % of the screen on each side.
    static Vector4 LocateBoundary(const CameraComponent& cameraData, const Vector3& position, float wPercent,
                                  float hPercent);
    static bool TryLocateBoundary(const Vector3& position, Vector4& bound, float wPercent, float hPercent);

    /// A point beyond the screen's edge at the depth of `position`, which must be on screen and in front of
    /// the camera; otherwise `position` itself.
    static Vector3 LocatePosition(const CameraComponent& cameraData, const Vector3& position, float distance,
                                  OutsideLocateMode mode);

    static bool TryGetCameraData(CameraComponent& data);
    static bool TryGetOrthoData(CameraOrthoComponent& data);

    static void BornFollow(const CommandBuffer& commands, Entity entity, const Vector3& offset);
    static void BornFollow(EntityManager& entities, Entity entity, const Vector3& offset);
};

} // namespace Orvane
