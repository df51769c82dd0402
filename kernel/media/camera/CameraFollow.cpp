/*
 * Steers the camera toward a wanted position, `m_FollowPos`, in two steps per frame. The static
 * calls pass through to the one registered instance and do nothing while there is none; the camera
 * events reach the same methods. In entity mode `Synchronize` supplies the target position and
 * `OnUpdate` moves the camera. In scene-object mode `OnLateUpdate` reads the target's position
 * itself and then moves. The orbit runs last, so where it applies, its position replaces the one
 * the follow step has just set.
 */
#include "kernel/media/camera/CameraFollow.h"

#include "engine/base/Immortal.h"
#include "engine/math/Rotation.h"
#include "engine/scene/FrameTime.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/runtime/Utils.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/media/camera/CameraUtils.h"

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr float mc_SyncThreshold = 0.001f;

Ref<CameraFollow>& InstanceSlot()
{
    return Immortal<Ref<CameraFollow>>();
}

} // namespace

Ref<CameraFollow> CameraFollow::Instance()
{
    return InstanceSlot();
}

void CameraFollow::On()
{
    if (const Ref<CameraFollow> instance = Instance())
        instance->FollowOn();
}

void CameraFollow::Off()
{
    if (const Ref<CameraFollow> instance = Instance())
        instance->FollowOff();
}

void CameraFollow::SetType(TargetType followType)
{
    if (const Ref<CameraFollow> instance = Instance())
        instance->m_FollowType = followType;
}

void CameraFollow::SetLimit(Vector2 limit)
{
    if (const Ref<CameraFollow> instance = Instance())
        instance->m_ZoomLimit = limit;
}

void CameraFollow::Flush(const Vector3& position)
{
    if (const Ref<CameraFollow> instance = Instance())
        instance->SetPosition(position);
}

void CameraFollow::Synchronize(const Vector3& position)
{
    if (const Ref<CameraFollow> instance = Instance())
        instance->SyncPosition(position);
}

void CameraFollow::FollowOn()
{
    m_Follow = true;
    LogManager::Info("Camera follow on.");
}

void CameraFollow::FollowOff()
{
    m_Follow = false;
    Reset();
    LogManager::Info("Camera follow off.");
}

void CameraFollow::Reset()
{
    // The wanted position becomes the camera's own, so turning following on again does not pull
    // the camera to a stale point.
    if (m_Transform)
    {
        m_LastPos = m_Transform->Position();
        m_FollowPos = m_LastPos;
    }
    m_TargetGo = nullptr;
    m_ZoomDelta = 0.0f;
}

void CameraFollow::FollowGo(Ref<Transform> target)
{
    m_TargetGo = target;
    // A null target still replaces the old one. The wanted position stays as it was, but
    // scene-object following stops at its null test.
    if (!target)
        return;
    // Both positions are set here because `SyncPosition` would skip a target that stands still.
    // The offset points from the camera to the target: target (3, 0, 4) with offset (0, -10, 5)
    // puts the camera at (3, 10, -1).
    m_LastPos = target->Position();
    m_FollowPos = m_LastPos - m_Offset;
}

void CameraFollow::SetPosition(const Vector3& position)
{
    if (m_Transform)
        m_Transform->SetPosition(position);
}

void CameraFollow::SyncPosition(const Vector3& position)
{
    // The comparison is with the last accepted position, not with last frame's, so slow drift adds
    // up: at 0.0004 a frame along one axis, the third frame gets through. A changed `m_Offset`
    // also waits here until the target moves.
    if (Utils::IsEqual(position, m_LastPos, mc_SyncThreshold))
        return;
    m_LastPos = position;
    m_FollowPos = position - m_Offset;
    if (m_Look && m_Transform)
        m_Transform->LookAt(position + m_LookOffset);
}

void CameraFollow::OnCreate()
{
    // The newest component takes the slot, even when an older one still holds it.
    InstanceSlot() = this;
    m_Transform = &GetTransform();
    m_Camera = Owner().GetComponent<Camera>();
    Reset();
}

void CameraFollow::OnStart()
{
    Listen(true);
}

void CameraFollow::OnDestroy()
{
    Listen(false);
    m_TargetGo = nullptr;
    m_Transform = nullptr;
    // Only the current holder empties the slot; an older component that dies later must not
    // unregister its successor.
    if (InstanceSlot() == this)
        InstanceSlot() = nullptr;
}

void CameraFollow::Listen(bool on)
{
    // One list serves both directions, so whatever is added at the start is removed with the same
    // pairs on destruction.
    const auto listen = on ? &EventDispatcher::AddEventListener : &EventDispatcher::RemoveEventListener;
    using Events::CameraEvent;
    listen(CameraEvent::FollowOn, {this, &CameraFollow::FollowOn});
    listen(CameraEvent::FollowOff, {this, &CameraFollow::FollowOff});
    listen(CameraEvent::ZoomOn, {this, &CameraFollow::ZoomOn});
    listen(CameraEvent::ZoomOff, {this, &CameraFollow::ZoomOff});
    listen(CameraEvent::RotateArdOn, {this, &CameraFollow::RotateArdOn});
    listen(CameraEvent::RotateArdOff, {this, &CameraFollow::RotateArdOff});
    listen(CameraEvent::ChangeFollow, {this, &CameraFollow::FollowGo});
    listen(CameraEvent::ChangeOffset, {this, &CameraFollow::SetOffset});
}

void CameraFollow::OnUpdate()
{
    if (!m_Follow)
        return;
    Zoom();
    FollowEntity();
}

void CameraFollow::OnLateUpdate()
{
    if (!m_Follow)
        return;
    FollowGameObject();
    RotateAround();
}

void CameraFollow::Zoom()
{
    if (!m_Zoom)
        return;
    float gesture = 0.0f;
    m_ZoomDelta = CameraUtils::CheckZoom(gesture) ? gesture * m_ZoomSpeed : 0.0f;
    // The smooth path runs on frames without a pinch too, with a zero delta, and hands the limit
    // to `SmoothZoom` alone. Without smoothing, the limit applies only if one is set.
    if (m_Smooth)
    {
        CameraUtils::Zooming(m_Camera, m_ZoomDelta);
        CameraUtils::SmoothZoom(m_Camera, m_ZoomDelta, m_ZoomDamping, m_ZoomLimit);
    }
    else if (CameraUtils::IsLimitSet(m_ZoomLimit))
        CameraUtils::ClampZoom(m_Camera, m_ZoomDelta, m_ZoomLimit);
    else
        CameraUtils::Zooming(m_Camera, m_ZoomDelta);
}

void CameraFollow::MoveTowardsFollowPosition()
{
    const Vector3 position = m_Transform->Position();
    if (Utils::IsEqual(position, m_FollowPos, mc_SyncThreshold))
        return;
    if (!m_Smooth)
        return m_Transform->SetPosition(m_FollowPos);
    // Covers a share of the remaining way: 0.02 s at speed 1 moves 2% of it. The clamp keeps a
    // long frame from overshooting the wanted position.
    const float t = Clamp01(FrameTime::Delta() * m_SmoothSpeed);
    m_Transform->SetPosition(position + (m_FollowPos - position) * t);
}

void CameraFollow::FollowEntity()
{
    if (m_Transform && m_FollowType == TargetType::Entity)
        MoveTowardsFollowPosition();
}

void CameraFollow::FollowGameObject()
{
    if (!m_Transform || m_FollowType != TargetType::GameObject || !m_TargetGo)
        return;
    SyncPosition(m_TargetGo->Position());
    MoveTowardsFollowPosition();
}

void CameraFollow::RotateAround()
{
    if (!m_RotateArd || !m_TargetGo || !m_Transform)
        return;
    Vector2 gesture(0.0f);
    CameraUtils::CheckRotate(gesture);
    // The angles add up from zero and are not read from the camera, so the orbit starts at its own
    // heading rather than the current view.
    m_HorizontalAngle += gesture.x * m_RotateSpeed;
    m_VerticalAngle -= gesture.y * m_RotateSpeed;
    const Vector3 direction = FromEuler(m_VerticalAngle, m_HorizontalAngle, 0.0f) * Vector3(0, 0, 1);
    const Vector3 target = m_TargetGo->Position();
    // The offset gives only the orbit's radius here. With both angles at 0 and offset (0, -3, 4),
    // the camera sits 5 units from the target, toward negative z.
    m_Transform->SetPosition(target - direction * Length(m_Offset));
    m_Transform->LookAt(target + m_LookOffset);
}

void CameraFollowShifter::OnStart()
{
    // `CameraFollow` registers for this event in its own `OnStart`. The new offset shows in its
    // wanted position at the next accepted target position.
    EventDispatcher::TriggerEvent(Events::CameraEvent::ChangeOffset, m_Offset);
}

} // namespace Orvane
