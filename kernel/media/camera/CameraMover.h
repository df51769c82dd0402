#pragma once

#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"

// The components that let the player move a view by touch outside of following: drag with inertia and soft
// bounds, pinch zoom within a range, and a swing to a top-down view. The camera events switch them.
//
// A move limit is (minimum x, maximum x, minimum y, maximum y) in world units, a zoom limit (minimum,
// maximum). The defaults (1, 1, 1, 1) and (1, 1) pin the view; templates give real ranges.

namespace Orvane
{

/// What the two drag movers share: the fields, the soft bounds and the easing of the zoom.
class CameraMoverBase : public Engine::Component
{
public:
    void ClearMove();
    /// Puts the view inside the move limit at once.
    void ClampMove();
    /// Bounces the velocity off a bound at `m_BoundaryDamping`, and eases the view back inside by 10% of the
    /// overshoot.
    void ApplyBoundarySmoothness();

    bool IsMoving() const { return m_Moving; }
    bool IsZooming() const { return m_Zooming; }
    bool IsEnabled() const { return m_Enable; }
    const Engine::Vector3& Velocity() const { return m_Velocity; }

    bool m_Enable = false;
    float m_ZoomSpeed = 1.0f;
    float m_ZoomDamping = 0.5f;
    float m_InertiaDamping = 0.9f;
    float m_BoundaryDamping = 0.5f;
    Engine::Vector2 m_ZoomLimit{1.0f, 1.0f};
    Engine::Vector4 m_MoveLimit{1.0f, 1.0f, 1.0f, 1.0f};

protected:
    void StopMove();
    void ReturnOrigin();
    void Resize(const Engine::Vector4& limit) { m_MoveLimit = limit; }
    /// Moves by the velocity and lets it decay, while it is above 0.01.
    void Glide(bool local);

    bool m_Zooming = false;
    bool m_Moving = false;
    float m_ZoomDelta = 0.0f;
    Engine::Vector3 m_InitialPos{0.0f};
    Engine::Vector3 m_LastPos{0.0f};
    Engine::Vector3 m_Velocity{0.0f};
    Engine::Ref<Engine::Camera> m_Camera;
    Engine::Ref<Engine::Transform> m_Transform;

    ORVANE_TYPE(CameraMoverBase, Engine::Component, m_Enable, m_ZoomSpeed, m_ZoomDamping, m_InertiaDamping,
                m_BoundaryDamping, m_ZoomLimit, m_MoveLimit)
};

/// Drags and pinch-zooms the camera on its own object, with inertia. It waits for "CameraEvent.MoverOn", and
/// does not drag while the pointer is over the interface.
class CameraMover final : public CameraMoverBase
{
public:
    /// Whether the pointer is over the interface, which keeps a drag from moving the view: the interface
    /// hands in its raycast gate with the kernel's hand-ins (`KernelHandIns`). Without one, nothing is in the
    /// way.
    using InterfaceGate = bool (*)();
    static void SetInterfaceGate(InterfaceGate gate);

    void On();
    void Off();
    void ZoomingOn();
    void StopZoom() { m_Zooming = false; }
    void Zoom();
    void ClampZoom();
    void ApplyZoomSmoothness();

    bool m_Zoom = true;
    bool m_Move = true;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnUpdate() override;
    void Listen(bool on);

    void ZoomOn() { m_Zoom = true; }
    void ZoomOff();
    void MoveOn() { m_Move = true; }
    void MoveOff();
    void Pinch();
    void Drag();

    ORVANE_TYPE(CameraMover, CameraMoverBase, m_Zoom, m_Move)
};

/// The same in screen space for a virtual camera, or without one for its camera. It listens while it is
/// enabled, waits for "CameraEvent.MoveOn", and is not held back by the interface.
class CameraVirtualMover final : public CameraMoverBase
{
public:
    void ZoomOn();
    void ZoomOff() { m_Zooming = false; }
    void Zoom();
    void ClampZoom();
    void ApplyZoomSmoothness();

    Engine::Ref<Engine::VirtualCamera> m_VirtualCamera;

private:
    void OnCreate() override;
    void OnEnable() override { Listen(true); }
    void OnDisable() override { Listen(false); }
    void OnUpdate() override;
    void Listen(bool on);

    void MoveOn() { m_Enable = true; }
    void MoveOff();

    bool m_Listening = false;

    ORVANE_TYPE(CameraVirtualMover, CameraMoverBase, m_VirtualCamera)
};

/// Swings its camera to a top-down view above a point, and back.
class CameraOverlook final : public Engine::Component
{
public:
    void On(const Engine::Vector3& position);
    void Off();

    bool m_Enabled = false;
    float m_Height = 50.0f;
    Engine::Quaternion m_Down = MakeDown();

private:
    static Engine::Quaternion MakeDown();

    void OnStart() override;
    void OnDestroy() override;
    void OnUpdate() override;

    ORVANE_TYPE(CameraOverlook, Engine::Component, m_Enabled, m_Height, m_Down)
};

} // namespace Orvane
