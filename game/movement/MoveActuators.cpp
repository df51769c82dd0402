/*
 * Moves scene objects a step per frame and ends each move by itself. Callers set the values first
 * and then start the run, which checks them, fixes the targets and raises m_Moving; the laser has
 * no such flag and follows its aim point instead. Every update reads the frame's delta or the
 * target's position, writes the object's own transform, and, where a move has an end, lowers the
 * flag before it hands the object back to the pool or calls back.
 */
#include "game/movement/MoveActuators.h"

#include "engine/ecs/Transforms.h"
#include "engine/ecs/World.h"
#include "engine/math/Rotation.h"
#include "engine/scene/FrameTime.h"
#include "engine/scene/Transform.h"
#include "kernel/core/math/RandomUtils.h"
#include "kernel/core/time/TimerManager.h"
#include "kernel/media/camera/CameraCenterLocator.h"
#include "kernel/media/effects/EffectReverts.h"

#include <algorithm>

namespace Orvane
{

using namespace Engine;

namespace
{

// Compared with squared lengths, so points closer than 0.00001 units count as the same.
constexpr float mc_Coincide = 1e-10f;

/// +1 at or below the minimum, -1 at or above the maximum, else as it was.
int BounceDirection(float value, const Vector2& range, int direction)
{
    // The sign is set, not flipped, so an object still outside after its first step back keeps
    // heading inwards. With a range of 0 to 10, both 10.4 and then 10.2 give -1.
    if (value <= range.x)
        return 1;
    if (value >= range.y)
        return -1;
    return direction;
}

Ref<Transform> TransformOf(const Component& component)
{
    return Ref<Transform>(&component.GetTransform());
}

} // namespace

void BounceMoveActuator::SetLiveTime(float liveTime)
{
    if (liveTime > 0.0f)
        m_LiveTime = liveTime;
}

void BounceMoveActuator::SetMoveSpeed(float moveSpeed)
{
    if (moveSpeed > 0.0f)
        m_MoveSpeed = moveSpeed;
}

void BounceMoveActuator::SetOrigin(const Vector3& origin)
{
    GetTransform().SetPosition(origin);
}

void BounceMoveActuator::OnBorrow()
{
    // The draw overwrites an earlier SetMoveSpeed, so a fixed speed has to be set after borrowing.
    m_MoveSpeed = RandomUtils::GetRandomFloat(m_SpeedRange);
    // Packed as minimum x, maximum x, minimum y, maximum y. It is located once from the current
    // position and is not renewed by a later SetOrigin.
    const Vector4 bound = CameraCenterLocator::LocateBoundary(GetTransform().Position());
    m_BoundaryX = {bound.x, bound.y};
    m_BoundaryY = {bound.z, bound.w};
    m_Moving = true;
    // The end is fixed here, so a later SetLiveTime counts only from the next borrow. MoveOn alone
    // sets neither this nor the bounds.
    m_RealOver = FrameTime::UnscaledNow() + m_LiveTime;
}

void BounceMoveActuator::OnRevert()
{
    GetTransform().SetLocalPosition(Vector3(0.0f));
}

void BounceMoveActuator::OnUpdate()
{
    if (!m_Moving || !(m_MoveSpeed > 0.0f))
        return;
    // Time runs on while the object is halted, but the check is not reached then; an overdue
    // object goes back on the first update after MoveOn.
    if (FrameTime::UnscaledNow() >= m_RealOver)
    {
        m_Moving = false;
        RevertToDefaultPool(TransformOf(*this));
        return;
    }
    Transform& transform = GetTransform();
    const float delta = FrameTime::Delta();
    Vector3 position = transform.Position();
    position.x += delta * m_MoveSpeed * static_cast<float>(m_DirectionX);
    // Checked after the step, so the object may stand slightly past an edge for one frame before
    // it turns.
    m_DirectionX = BounceDirection(position.x, m_BoundaryX, m_DirectionX);
    position.y += delta * m_MoveSpeed * static_cast<float>(m_DirectionY);
    m_DirectionY = BounceDirection(position.y, m_BoundaryY, m_DirectionY);
    // Must come before the position is written: afterwards the object would already be at the
    // point it should look at.
    transform.LookAt(position);
    transform.SetPosition(position);
}

void LaserElastic::SetTarget(Entity targetEntity, const Vector3& nullPos)
{
    m_TargetEntity = targetEntity;
    m_NullPos = nullPos;
}

void LaserElastic::SetSystem(const System& system)
{
    // Only the address is kept, so the life token is stored with it and tells whether the system
    // may still be read.
    m_System = &system;
    m_SystemLife = system.Life();
}

bool LaserElastic::ExistTarget() const
{
    return m_TargetEntity != Entity{} && m_System && m_SystemLife.IsAlive();
}

void LaserElastic::Reset()
{
    m_Factor = 0.1f;
    m_System = nullptr;
    m_SystemLife = {};
    m_TargetEntity = {};
    m_NullPos = Vector3(0.0f);
}

void LaserElastic::OnUpdate()
{
    // The fallback point doubles as the on switch: while it is zero, even a living target is
    // ignored.
    if (Engine::LengthSquared(m_NullPos) < mc_Coincide)
        return;
    Vector3 aim = m_NullPos;
    // A system that is gone leaves the fallback aim point.
    if (ExistTarget())
    {
        // An entity without a transform also leaves the fallback point in use.
        if (const LocalTransform* const target = m_System->Entities().Find<LocalTransform>(m_TargetEntity))
            aim = target->position;
    }
    Transform& transform = GetTransform();
    const Vector3 offset = aim - transform.Position();
    transform.SetRotation(Engine::LookRotation(offset));
    Vector3 scale = transform.LocalScale();
    // Only the length changes, the thickness stays. With a factor of 0.1, a target 20 units away
    // gives a z scale of 2.
    scale.z = Engine::Length(offset) * m_Factor;
    transform.SetLocalScale(scale);
}

void MoveOnceActuator::OnCreate()
{
    GetTransform().SetPosition(m_Origin);
    GetTransform().SetRotation(Engine::FromEuler(m_EulerAngles));
}

void MoveOnceActuator::Run()
{
    // SetTurnSpeed takes any value, so one not above 0 is replaced here.
    if (!(m_TurnSpeed > 0.0f))
        m_TurnSpeed = 1.0f;
    m_Time = 0.0f;
    // Assigned either way, so a run that cannot start also stops one still going.
    m_Moving = Engine::DistanceSquared(m_Origin, m_Terminal) >= mc_Coincide && m_TotalTime > 0.0f;
}

void MoveOnceActuator::SetTotalTime(float totalTime)
{
    if (totalTime > 0.0f)
        m_TotalTime = totalTime;
}

void MoveOnceActuator::SetEulerAngles(const Vector3& eulerAngles)
{
    m_EulerAngles = eulerAngles;
    GetTransform().SetRotation(Engine::FromEuler(eulerAngles));
}

void MoveOnceActuator::SetOrigin(const Vector3& origin)
{
    m_Origin = origin;
    GetTransform().SetPosition(origin);
}

void MoveOnceActuator::SetTerminalRotation(const Vector3& eulerAngles)
{
    m_TerminalRot = Engine::FromEuler(eulerAngles);
}

void MoveOnceActuator::OnUpdate()
{
    if (!m_Moving)
        return;
    // Tested before the step, so the frame that passes the total time still places the object.
    // With a total of 5, a time of 5.01 is clamped to a fraction of 1, exactly the terminal, and
    // the next update stops.
    if (m_Time > m_TotalTime)
    {
        m_Moving = false;
        return;
    }
    const float delta = FrameTime::Delta();
    m_Time += delta;
    Transform& transform = GetTransform();
    const Quaternion rotation = transform.Rotation();
    if (m_LocateRot)
    {
        // The dot product of two unit quaternions nears 1 as they agree, so a finished turn is
        // left alone.
        if (!(glm::dot(rotation, m_TerminalRot) > 0.999999f))
            transform.SetRotation(Engine::SlerpUnclamped(rotation, m_TerminalRot, delta * m_TurnSpeed));
    }
    else if (transform.Position() != m_Terminal)
    {
        const Quaternion look = Engine::LookRotation(m_Terminal - transform.Position());
        // Turns by a share of the angle still left, so the turn slows as it closes in: at speed 1
        // and a delta of 0.02, 2% of the rest.
        transform.SetRotation(Engine::SlerpUnclamped(rotation, look, delta * m_TurnSpeed));
    }
    const float t = std::clamp(m_Time / m_TotalTime, 0.0f, 1.0f);
    // Worked out from the origin each time, so rounding does not add up, but changing either end
    // during a move makes the object jump.
    transform.SetPosition(m_Origin + (m_Terminal - m_Origin) * t);
}

void MoveScaleActuator::OnCreate()
{
    GetTransform().SetPosition(m_Origin);
    // The scale at creation is the start of each scaling and what OnRevert restores; Run does not
    // read it again.
    m_Scale = GetTransform().LocalScale();
}

void MoveScaleActuator::Run()
{
    m_Time = 0.0f;
    const bool samePlace = Engine::DistanceSquared(m_Origin, m_Terminal) < mc_Coincide;
    const bool sameScale = !m_Scaling || Engine::DistanceSquared(m_Scale, m_TerminalScale) < mc_Coincide;
    // With nothing to change, this run starts no move and so brings no return to the pool either.
    if (samePlace && sameScale)
        return;
    if (m_TotalTime > 0.0f)
        m_Moving = true;
}

void MoveScaleActuator::SetTotalTime(float totalTime)
{
    if (totalTime > 0.0f)
        m_TotalTime = totalTime;
}

void MoveScaleActuator::SetOrigin(const Vector3& origin)
{
    m_Origin = origin;
    GetTransform().SetPosition(origin);
}

void MoveScaleActuator::OnRevert()
{
    if (m_Scaling)
        GetTransform().SetLocalScale(m_Scale);
}

void MoveScaleActuator::OnUpdate()
{
    if (!m_Moving)
        return;
    if (m_Time > m_TotalTime)
    {
        m_Moving = false;
        if (m_Revert)
            RevertToDefaultPool(TransformOf(*this));
        return;
    }
    m_Time += FrameTime::Delta();
    // One fraction drives both scale and position, so they finish together.
    const float t = std::clamp(m_Time / m_TotalTime, 0.0f, 1.0f);
    if (m_Scaling)
        GetTransform().SetLocalScale(m_Scale + (m_TerminalScale - m_Scale) * t);
    GetTransform().SetPosition(m_Origin + (m_Terminal - m_Origin) * t);
}

void RandomFallMoveActuator::OnCreate()
{
    if (!(m_DownSpeed > 0.0f))
        m_DownSpeed = 1.0f;
}

void RandomFallMoveActuator::RunFall(Action<> arrivedFunc)
{
    m_ArrivedFunc = std::move(arrivedFunc);
    const Vector3 position = GetTransform().Position();
    const Vector3 mirror =
        CameraCenterLocator::LocateSymmetry(position, CameraCenterLocator::SymmetryMode::Horizontal);
    // Drifts towards the mirrored point: right when it lies to the right, otherwise left, also
    // when both x are equal.
    m_DirectionX = position.x < mirror.x ? 1 : -1;
    m_DownY = CameraCenterLocator::LocateOffscreen(position, m_DownOffset,
                                                   CameraCenterLocator::OffscreenDirection::Down);
    m_Moving = true;
}

void RandomFallMoveActuator::SetDownSpeed(float downSpeed)
{
    if (downSpeed > 0.0f)
        m_DownSpeed = downSpeed;
}

void RandomFallMoveActuator::OnUpdate()
{
    if (!m_Moving || !(m_DownSpeed > 0.0f))
        return;
    Transform& transform = GetTransform();
    // Below the band counts as arrived too, so that a long step cannot pass it for good.
    if (transform.Position().y <= m_DownY + mc_Arrived)
    {
        // Lowered before the callback, so a callback that switches movement on again is not
        // undone.
        m_Moving = false;
        if (m_ArrivedFunc)
            m_ArrivedFunc();
        return;
    }
    const float delta = FrameTime::Delta();
    transform.SetPosition(
        transform.Position() +
        Vector3(delta * m_HorizontalSpeed * static_cast<float>(m_DirectionX), -delta * m_DownSpeed, 0.0f));
    // The gained speed outlasts the fall, so a further RunFall begins with it unless SetDownSpeed
    // is called first.
    m_DownSpeed += m_GravitySpeed;
    if (m_Rotate)
        transform.SetLocalRotation(transform.LocalRotation() *
                                   Engine::AngleAxis(delta * m_RotateSpeed, Vector3(0.0f, 1.0f, 0.0f)));
}

void RandomUpMoveActuator::OnCreate()
{
    m_Origin = GetTransform().Position();
    if (!(m_MoveSpeed > 0.0f))
        m_MoveSpeed = 1.0f;
}

void RandomUpMoveActuator::OnDestroy()
{
    TimerManager::RemoveTimer(m_TimerID);
    m_TimerID = 0;
}

void RandomUpMoveActuator::RunUp(Action<> arrivedFunc, Action<> returnFunc)
{
    m_ArrivedFunc = std::move(arrivedFunc);
    m_ReturnFunc = std::move(returnFunc);
    // Taken afresh at each run, as this is where the return flight ends.
    m_Origin = GetTransform().Position();
    m_UpTarget = CameraCenterLocator::RandomOffscreen(m_Origin, m_UpOffset,
                                                      CameraCenterLocator::OffscreenDirection::Up, m_XRange);
    m_Moving = true;
}

void RandomUpMoveActuator::SetMoveSpeed(float moveSpeed)
{
    if (moveSpeed > 0.0f)
        m_MoveSpeed = moveSpeed;
}

void RandomUpMoveActuator::Arrive()
{
    // Serves both ends of the trip, told apart by m_Returning. At the top it stays halted until
    // the timer calls MoveOn, and the update then heads for the origin.
    m_Moving = false;
    if (m_Returning)
    {
        m_Returning = false;
        if (m_ReturnFunc)
            m_ReturnFunc();
        return;
    }
    m_Returning = true;
    // Bound to this component: a timer that fires after it was destroyed does nothing.
    m_TimerID = TimerManager::AddTimer(m_ReturnDelay, Action<>(this, &RandomUpMoveActuator::MoveOn));
    if (m_ArrivedFunc)
        m_ArrivedFunc();
}

void RandomUpMoveActuator::OnUpdate()
{
    if (!m_Moving || !(m_MoveSpeed > 0.0f))
        return;
    Transform& transform = GetTransform();
    const Vector3 target = m_Returning ? m_Origin : m_UpTarget;
    const Vector3 offset = target - transform.Position();
    // Compares squares: 25 means within 5 units. The object is not snapped to the target.
    if (Engine::LengthSquared(offset) <= mc_ArrivedSqr)
    {
        Arrive();
        return;
    }
    const float distance = Engine::Length(offset);
    const Vector3 direction = distance > 1e-5f ? offset / distance : Vector3(0.0f);
    const float delta = FrameTime::Delta();
    if (direction != Vector3(0.0f))
        transform.SetRotation(Engine::SlerpUnclamped(transform.Rotation(), Engine::LookRotation(direction),
                                                     m_MoveSpeed * delta));
    // Flies along its own heading, not straight at the target, so it curves while the rotation
    // catches up. m_MoveSpeed sets both: at 30 and a delta of 0.02 it turns by 0.6 of the
    // remaining angle and advances 0.6 units.
    transform.SetPosition(transform.Position() + transform.Forward() * (m_MoveSpeed * delta));
}

} // namespace Orvane
