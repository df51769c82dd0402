#pragma once

#include "engine/ecs/EntityWriter.h"
#include "engine/math/Vector.h"
#include "game/ground/CameraComponents.h"

namespace Orvane
{

/// Projections between screen and world over a copy of the camera singleton, which jobs may use, and the
/// singletons for code on the main thread.
class EntityCameraManager
{
public:
    EntityCameraManager() = delete;

    /// The pixel on the plane z = `planeZ`, through an orthographic camera. A camera that looks across z
    /// gives the point on its own plane.
    static Engine::Vector3 ScreenToWorld(float screenX, float screenY, float planeZ, int screenWidth,
                                         int screenHeight, const CameraComponent& cameraData,
                                         const CameraOrthoComponent& orthoData);

    /// The pixel at a depth of camera space, which is negative in front of the camera.
    static Engine::Vector3 ScreenToWorldPoint(const CameraComponent& cameraData, Engine::Vector2 screenPoint,
                                              float viewDepth);

    /// (NaN, NaN) for a point on the camera's own plane.
    static Engine::Vector2 WorldToScreenPoint(const CameraComponent& cameraData,
                                              const Engine::Vector3& worldPosition);

    /// The world rectangle (minimum x, maximum x, minimum y, maximum y) that the camera sees at the depth of
    /// `position`, less a margin of up to 45 % of the screen on each side.
    static Engine::Vector4 LocateBoundary(const CameraComponent& cameraData, const Engine::Vector3& position,
                                          float wPercent, float hPercent);
    static bool TryLocateBoundary(const Engine::Vector3& position, Engine::Vector4& bound, float wPercent,
                                  float hPercent);

    /// A point beyond the screen's edge at the depth of `position`, which must be on screen and in front of
    /// the camera; otherwise `position` itself.
    static Engine::Vector3 LocatePosition(const CameraComponent& cameraData, const Engine::Vector3& position,
                                          float distance, OutsideLocateMode mode);

    static bool TryGetCameraData(CameraComponent& data);
    static bool TryGetOrthoData(CameraOrthoComponent& data);

    static void BornFollow(Engine::EntityWriterRef writer, Engine::Entity entity,
                           const Engine::Vector3& offset);
};

} // namespace Orvane
