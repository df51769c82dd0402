/*
 * Turns a two-part turret towards an aim point and turns the local player's UI input into weapon
 * events. Callers store the point in m_TargetPos; TurnWeapon then rotates each part towards it in
 * world space and cuts the result down to one limited local angle. OnCreate must have resolved the
 * mounts to transforms before a turn has any effect. The UI classes never touch the turret and
 * only raise events with the local user's id.
 */
#include "game/weapons/WeaponOwner.h"

#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/scene/FrameTime.h"
#include "game/core/elements/PlayerSelfDatabase.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"
#include "kernel/media/camera/CameraManager.h"

#include <cmath>

namespace Orvane
{

using namespace Engine;

namespace
{

/// Limits that span this much or more leave the yaw free.
constexpr float mc_FullCircle = 359.9f;
constexpr float mc_AimDistance = 100.0f;

/// `angle` (0 ≤ angle < 360) held within `limit` of the rest orientation, towards the bound on its side.
float LimitAngle(float angle, const Vector2& limit)
{
    // Angles from 180 up stand for negative turns. With limits (-60, 60), 200 is held at 300,
    // which is -60, while 90 is held at 60; 330 and 30 pass unchanged.
    if (angle >= 180.0f && angle < 360.0f - limit.y)
        return 360.0f - limit.y;
    if (angle < 180.0f && angle > -limit.x)
        return -limit.x;
    return angle;
}

float Turned(float angle)
{
    // std::fmod keeps the sign of its input, so -30 stays -30 and needs the added 360 to reach the
    // range LimitAngle expects.
    const float wrapped = std::fmod(angle, 360.0f);
    return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}

} // namespace

void WeaponOwner::OnCreate()
{
    // The transforms are named after the axis they turn about, so the horizontal mount supplies
    // the vertical-axis transform and the other way round.
    if (m_HorizontalMount)
        m_VerticalTransform = &m_HorizontalMount->GetTransform();
    if (m_VerticalMount)
        m_HorizontalTransform = &m_VerticalMount->GetTransform();
    if (const Ref<Camera> camera = CameraManager::MainCamera())
        m_DefaultTargetPos = camera->GetTransform().Position() + Vector3(0.0f, 0.0f, mc_AimDistance);
    if (m_VerticalTransform)
    {
        m_DefaultDirection = m_VerticalTransform->Forward();
        m_DefaultRotation = FromToRotation(GetTransform().Forward(), m_DefaultDirection);
    }
    m_DefaultVerticalSpeed = m_VerticalSpeed;
    m_DefaultHorizontalSpeed = m_HorizontalSpeed;
}

void WeaponOwner::OnStart()
{
    m_FullAccess = m_VerticalLimit.y - m_VerticalLimit.x >= mc_FullCircle;
    const Transform& yaw = m_VerticalTransform ? *m_VerticalTransform : GetTransform();
    // Starts with an aim point straight ahead of the yaw part, so automatic turning does not swing
    // it away before a target is set.
    m_TargetPos = yaw.Position() + yaw.Forward() * mc_AimDistance;
}

void WeaponOwner::OnUpdate()
{
    if (m_AutoTurn)
        TurnWeapon(true);
}

void WeaponOwner::SetMomentTarget(const Vector3& position)
{
    m_TargetPos = position;
    TurnWeapon(false);
}

void WeaponOwner::TurnWeapon(bool smooth)
{
    if (m_VerticalTurn)
        Pitch(smooth);
    if (m_HorizontalTurn)
        Yaw(smooth);
}

void WeaponOwner::Pitch(bool smooth)
{
    if (!m_HorizontalTransform)
        return;
    Transform& part = *m_HorizontalTransform;
    // The yaw part's up vector keeps the pitch part level with its mount when the turret itself is
    // tilted.
    const Vector3 up = m_VerticalTransform ? m_VerticalTransform->Up() : part.Up();
    const Quaternion target = LookRotation(m_TargetPos - part.Position(), up);
    // A smooth step covers speed × frame time of the remaining angle: 2 × 0.02 s is 4%, so the
    // motion eases out near the target.
    part.SetRotation(smooth ? SlerpClamped(part.Rotation(), target, m_VerticalSpeed * FrameTime::Delta())
                            : target);
    const float pitch = Turned(part.LocalEulerAngles().x);
    // Writing zero to the other two angles drops the sideways share of the world-space turn, which
    // belongs to Yaw.
    part.SetLocalEulerAngles({LimitAngle(pitch, m_HorizontalLimit), 0.0f, 0.0f});
}

void WeaponOwner::Yaw(bool smooth)
{
    if (!m_VerticalTransform)
        return;
    Transform& part = *m_VerticalTransform;
    const Quaternion target = LookRotation(m_TargetPos - part.Position(), part.Up());
    part.SetRotation(smooth ? SlerpClamped(part.Rotation(), target, m_HorizontalSpeed * FrameTime::Delta())
                            : target);
    const float yaw = Turned(part.LocalEulerAngles().y);
    // With full access the limit is skipped, so the part can pass through the half turn without
    // being held at a bound.
    part.SetLocalEulerAngles({0.0f, m_FullAccess ? yaw : LimitAngle(yaw, m_VerticalLimit), 0.0f});
}

void WeaponOwner::ResetDefaultPos()
{
    m_TargetPos = m_DefaultTargetPos;
    TurnWeapon(false);
}

void WeaponOwner::ResetDefaultSpeed()
{
    m_VerticalSpeed = m_DefaultVerticalSpeed;
    m_HorizontalSpeed = m_DefaultHorizontalSpeed;
}

void WeaponOwner::SetVerticalSpeed(float speed)
{
    // The test also rejects NaN, which would otherwise spoil the part's rotation.
    if (speed > 0.0f)
        m_VerticalSpeed = speed;
}

void WeaponOwner::SetHorizontalSpeed(float speed)
{
    if (speed > 0.0f)
        m_HorizontalSpeed = speed;
}

void UIWeaponChanger::OnCreate()
{
    if (m_Button)
        m_Button->onClick.Add({this, &UIWeaponChanger::HandleClick});
}

void UIWeaponChanger::OnDestroy()
{
    // Must name the same object and method as the Add in OnCreate, since that pair identifies the
    // handler to remove.
    if (m_Button)
        m_Button->onClick.Remove({this, &UIWeaponChanger::HandleClick});
}

void UIWeaponChanger::HandleClick()
{
    if (m_WeaponID.empty())
        return;
    // Wraps to the front after the last id: with three ids the index runs 0, 1, 2, 0. A single id
    // is sent again on each click.
    m_Index = m_Index + 1 >= static_cast<std::int32_t>(m_WeaponID.size()) ? 0 : m_Index + 1;
    EventDispatcher::TriggerEvent(Events::WeaponEvent::ChangeWeapon, PlayerSelfDatabase::UserID(),
                                  m_WeaponID[static_cast<std::size_t>(m_Index)]);
}

void UIWeaponFirer::OnPointerDown(PointerEvent&)
{
    EventDispatcher::TriggerEvent(Events::WeaponEvent::WeaponFire, PlayerSelfDatabase::UserID());
}

void UIWeaponFirer::OnPointerUp(PointerEvent&)
{
    EventDispatcher::TriggerEvent(Events::WeaponEvent::WeaponStop, PlayerSelfDatabase::UserID());
}

void UIWeaponFirer::OnPointerExit(PointerEvent&)
{
    // No press is remembered, so a stop is also raised when the pointer merely passes over the
    // pad; listeners must accept a stop without a fire before it.
    EventDispatcher::TriggerEvent(Events::WeaponEvent::WeaponStop, PlayerSelfDatabase::UserID());
}

void TurnTowards(const Ref<WeaponOwner>& owner, const Vector3& target, bool moment)
{
    if (!owner)
        return;
    // Without `moment` only the point is stored, and the turret follows it only while m_AutoTurn
    // is on.
    owner->SetTarget(target);
    if (moment)
        owner->TurnWeapon(false);
}

} // namespace Orvane
