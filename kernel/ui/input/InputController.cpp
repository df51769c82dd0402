/*
 * Polls touches and the pointer each frame and applies them directly to the virtual camera's lens
 * and position. Zoom runs before drag, and both are skipped while movement is disabled or the
 * pointer is over the interface, which also pauses the glide and the easing.
 */
#include "kernel/ui/input/InputController.h"

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "kernel/ui/UILayerManager.h"

#include <cmath>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr float PinchThreshold = 3.0f;
constexpr float PinchStepValue = 0.1f;
constexpr float EaseBack = 0.1f;
constexpr float Glide = 0.1f;
constexpr float PointerEpsilonSq = 1e-10f;
constexpr float MoveEpsilonSq = 1e-8f;

} // namespace

void InputController::OnCreate()
{
    SingletonBehaviour::OnCreate();
    if (m_VirtualCamera)
        m_Origin = m_VirtualCamera->GetTransform().Position();
}

void InputController::OnUpdate()
{
    if (!m_Enable || UILayerManager::CheckUIRaycast())
        return;
    Zoom();
    Drag();
}

void InputController::MoveOff()
{
    // Clearing the motion as well keeps an old glide from resuming after `MoveOn`.
    m_Enable = false;
    StopMove();
}

void InputController::StopMove()
{
    m_MoveDir = Vector3(0.0f);
    ms_LastPos = Vector2(0.0f);
}

void InputController::ReturnOrigin()
{
    if (m_VirtualCamera)
        m_VirtualCamera->GetTransform().SetPosition(m_Origin);
    StopMove();
}

float InputController::PinchStep()
{
    const std::span<const Touch> touches = Input::Touches();
    if (touches.size() < 2)
    {
        m_LastDistance = 0.0f;
        return 0.0f;
    }

    const float distance = Distance(touches[0].position, touches[1].position);
    // Zero means that no pinch is running, so the first frame with two touches only records their
    // distance.
    if (m_LastDistance == 0.0f)
    {
        m_LastDistance = distance;
        return 0.0f;
    }

    const float change = distance - m_LastDistance;
    // The reference distance is kept here, so slow pinches add up: from 100, a distance of 102
    // gives no step, but 104 then gives 0.1.
    if (std::abs(change) <= PinchThreshold)
        return 0.0f;
    m_LastDistance = distance;
    return change > 0.0f ? PinchStepValue : -PinchStepValue;
}

void InputController::Zoom()
{
    if (!m_VirtualCamera || !m_Parameters)
        return;

    m_ZoomValue = PinchStep();
    LensSettings& lens = m_VirtualCamera->lens;
    float& size = m_Perspective ? lens.fieldOfView : lens.orthographicSize;
    const float minSize = m_Parameters->minSize;
    const float maxSize = m_Parameters->maxSize;
    if (m_ZoomValue == 0.0f)
    {
        // Without a pinch step, a tenth of the excess over the range is removed each frame; a size
        // within the range stays as it is.
        size += (std::clamp(size, minSize, maxSize) - size) * EaseBack;
        return;
    }

    const float target = size - m_ZoomValue * m_ZoomSpeed;
    // With a maximum of 10, damping 1, speed 1 and size 10.4, a step of -0.1 aims at 10.5; that is
    // 0.5 beyond, so the step is halved and the size becomes 10.45.
    const float over = std::abs(target - std::clamp(target, minSize, maxSize)) / m_Parameters->damping;
    const float fade = 1.0f - std::min(over, 1.0f);
    size += m_ZoomSpeed * fade * -m_ZoomValue;
}

void InputController::Drag()
{
    if (!m_VirtualCamera)
        return;
    // Also forgets the last position, so the view does not jump when one finger lifts and the
    // other goes on dragging.
    if (Input::Touches().size() >= 2)
        return StopMove();

    const Vector2 pointer = Input::PointerPosition();
    if (Input::WasPressed(PointerButton::Primary))
        ms_LastPos = pointer;
    else if (Input::IsHeld(PointerButton::Primary))
    {
        if (LengthSquared(ms_LastPos) >= PointerEpsilonSq)
            m_MoveDir = DragDirection(pointer - ms_LastPos);
        ms_LastPos = pointer;
    }

    if (LengthSquared(m_MoveDir) < MoveEpsilonSq)
        return;
    Transform& transform = m_VirtualCamera->GetTransform();
    transform.SetPosition(transform.Position() + m_MoveDir);
    // The remaining movement shrinks by a tenth per frame, which produces the glide after release.
    // A pointer held still sets it to zero instead.
    m_MoveDir += (Vector3(0.0f) - m_MoveDir) * Glide;
}

Vector3 InputController::DragDirection(Vector2 delta) const
{
    const LensSettings& lens = m_VirtualCamera->lens;
    const float size =
        m_Perspective ? std::tan(lens.fieldOfView * DegreesToRadians * 0.5f) : lens.orthographicSize;
    const float scale = m_DragSpeed * 2.0f * size;
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    // The width cancels out, so both axes scale by screen height. With orthographic size 5, speed
    // 1 and height 1000, a delta of (100, 50) moves the camera by (-1, 0, -0.5).
    const float x = -delta.x * scale * width / height / width;
    const float y = delta.y * scale / height;
    return {x, 0.0f, -y};
}

} // namespace Orvane
