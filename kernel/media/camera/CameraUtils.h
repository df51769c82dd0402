#pragma once

#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"

namespace Orvane
{

/// What the camera behaviours share: the pointer's place, drag velocity, and the reading, setting, clamping
/// and easing of zoom, for a camera and for a virtual camera, and the pinch and rotate gestures.
///
/// Zoom is the orthographic size of an orthographic view and the vertical field of view of a perspective
/// one. A zoom limit is (minimum, maximum); (0, 0) leaves it unset. Every operation accepts a missing camera
/// and then does nothing. Each change of zoom triggers "CameraEvent.RefreshZoom".
class CameraUtils
{
public:
    CameraUtils() = delete;

    /// Screen pixels for an orthographic camera; for a perspective one the floor point under the pointer, or
    /// a point 10 units along its ray.
    static Engine::Vector3 MousePos(const Engine::Ref<Engine::Camera>& camera);
    /// The world displacement that takes `currentPos` back to `lastPos`, both as `MousePos` gives them.
    static Engine::Vector3 CalculateVelocity(const Engine::Ref<Engine::Camera>& camera,
                                             const Engine::Vector3& lastPos,
                                             const Engine::Vector3& currentPos);

    static bool TryGetZoom(const Engine::Ref<Engine::Camera>& camera, float& zoom);
    static bool TryGetZoom(const Engine::Ref<Engine::VirtualCamera>& camera, float& zoom);
    static void SetZoom(const Engine::Ref<Engine::Camera>& camera, float zoom);
    static void SetZoom(const Engine::Ref<Engine::VirtualCamera>& camera, float zoom);
    /// Adds the delta without clamping.
    static void Zooming(const Engine::Ref<Engine::Camera>& camera, float delta);
    static void Zooming(const Engine::Ref<Engine::VirtualCamera>& camera, float delta);
    static void ClampZoom(const Engine::Ref<Engine::Camera>& camera, float delta, Engine::Vector2 limit);
    static void ClampZoom(const Engine::Ref<Engine::VirtualCamera>& camera, float delta,
                          Engine::Vector2 limit);
    /// Bounces `delta` off a bound, scaled by `damping`, and eases an outside zoom 10% of the way back.
    static void SmoothZoom(const Engine::Ref<Engine::Camera>& camera, float& delta, float damping,
                           Engine::Vector2 limit);
    static void SmoothZoom(const Engine::Ref<Engine::VirtualCamera>& camera, float& delta, float damping,
                           Engine::Vector2 limit);

    /// With two touches: true, and +0.1 when they closed by more than 5 and less than 100 pixels this frame,
    /// -0.1 when they parted so, else 0.
    static bool CheckZoom(float& zoomDelta);
    /// The movement of a single moving touch in fiftieths of the screen; always true.
    static bool CheckRotate(Engine::Vector2& deltaPos);

    static bool IsLimitSet(Engine::Vector2 limit);
};

} // namespace Orvane
