#pragma once

#include "engine/render/VirtualCamera.h"
#include "kernel/core/runtime/SingletonBehaviour.h"

namespace Orvane
{

/// The range of a camera's zoom: field of view or orthographic size.
class CameraParameters final : public Engine::Component
{
public:
    /// How far beyond the range, in lens units, a zoom step fades to nothing.
    float damping = 1.0f;
    float minSize = 1.0f;
    float maxSize = 10.0f;

    ORVANE_TYPE(CameraParameters, Engine::Component, damping, minSize, maxSize)
};

/// Moves a virtual camera over the world: one finger drags the view and lets it glide on, two fingers pinch
/// to zoom, and the zoom eases back into its range. It does nothing while the pointer is over the interface.
class InputController final : public SingletonBehaviour<InputController>
{
public:
    void MoveOn() { m_Enable = true; }
    void MoveOff();
    void StopMove();
    void ReturnOrigin();

    void AddListeners() {}
    void RemoveListeners() {}

private:
    void OnCreate() override;
    void OnUpdate() override;
    void Zoom();
    void Drag();
    /// The pinch's step of this frame: 0.1, -0.1 or 0.
    float PinchStep();
    /// The world movement for a pointer delta in pixels, against the pointer.
    Engine::Vector3 DragDirection(Engine::Vector2 delta) const;

    bool m_Enable = false;
    bool m_Perspective = false;
    Engine::Ref<Engine::VirtualCamera> m_VirtualCamera;
    Engine::Ref<CameraParameters> m_Parameters;
    float m_ZoomSpeed = 1.0f;
    float m_DragSpeed = 1.0f;
    float m_LastDistance = 0.0f;
    float m_ZoomValue = 0.0f;
    Engine::Vector3 m_MoveDir{0.0f};
    Engine::Vector3 m_Origin{0.0f};

    static inline Engine::Vector2 ms_LastPos{0.0f};

    ORVANE_TYPE(InputController, SingletonBehaviour<InputController>, m_Enable, m_Perspective,
                m_VirtualCamera, m_Parameters, m_ZoomSpeed, m_DragSpeed)
};

} // namespace Orvane
