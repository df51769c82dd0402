/*
 * Runs a behaviour-tree task in two steps kept in m_State: 0 turns the character a little on each
 * update, 1 lets the navigation agent walk. OnStart resets the state, halts the agent and saves
 * its rotation flag, which OnEnd or Stop puts back. The goal is looked up again while the task
 * runs, so a moving target is followed. Without an agent, or without a goal while turning, the
 * task stays Running.
 */
#include "kernel/media/story/FindDirectionAndMove.h"

#include "engine/math/Rotation.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace Orvane
{
using namespace Engine;

namespace
{

constexpr std::string_view mc_ClickItemPosition = "ClickItemPosition";
// Compared with a squared length, so a position less than 0.00001 from the origin counts as not
// set.
constexpr float mc_UnsetSquared = 1e-10f;
constexpr float mc_SameRotation = 0.999999f;

float AngleBetween(const Quaternion& a, const Quaternion& b)
{
    // A quaternion and its negative are the same rotation, so the sign is dropped to get the
    // shorter angle. A dot of 0.7071 gives 45 degrees, doubled to 90.
    const float dot = std::abs(glm::dot(a, b));
    // Angles below about 0.16 degrees count as 0, where acos is too coarse in float; Turn then
    // skips its division.
    if (dot > mc_SameRotation)
        return 0.0f;
    return 2.0f * std::acos(std::min(dot, 1.0f)) * 180.0f / std::numbers::pi_v<float>;
}

} // namespace

void FindDirectionAndMove::OnAwake()
{
    m_Transform = &GetTransform();
    m_Animator = GetComponent<Animator>();
    m_NavMeshAgent = GetComponent<NavMeshAgent>();
}

void FindDirectionAndMove::OnReset()
{
    stopOnTaskEnd.value = true;
    speed.value = 10.0f;
    angularSpeed.value = 120.0f;
    arriveDistance.value = 1.0f;
    target.value = nullptr;
    targetPos.value = Vector3(0.0f);
}

void FindDirectionAndMove::OnStart()
{
    m_State = 0;
    if (m_NavMeshAgent)
    {
        m_NavMeshAgent->speed = speed.Value(&Owner());
        m_NavMeshAgent->angularSpeed = angularSpeed.Value(&Owner());
        m_NavMeshAgent->SetStopped(true);
        // Must be read before UpdateRotation below overwrites the flag, or the agent's own setting
        // could not be restored.
        m_StartUpdateRotation = m_NavMeshAgent->updateRotation;
    }
    UpdateRotation(updateRotation.Value(&Owner()));
    PlayAnimation(idleAnimName);
}

TaskStatus FindDirectionAndMove::OnUpdate()
{
    switch (m_State)
    {
    case 0:
        return Turn();
    case 1:
        return Move();
    default:
        return TaskStatus::Running;
    }
}

TaskStatus FindDirectionAndMove::Turn()
{
    const std::optional<Vector3> position = TargetPosition();
    if (!position || !m_Transform)
        return TaskStatus::Running;
    const Quaternion rotation = TargetRotation(*position);
    const float angle = AngleBetween(m_Transform->Rotation(), rotation);
    if (angle < rotationEpsilon.Value(&Owner()))
    {
        m_State = 1;
        SetDestination(*position);
        PlayAnimation(moveAnimName);
    }
    if (angle > 0.0f)
    {
        // The step is in degrees per update, not scaled by time. With 90 degrees left and a step
        // of 1, the share is 1/90; with 0.4 left it is capped at 1 and lands exactly on the goal.
        const float share = std::min(1.0f, maxDegreesDelta.Value(&Owner()) / angle);
        m_Transform->SetRotation(SlerpClamped(m_Transform->Rotation(), rotation, share));
    }
    return TaskStatus::Running;
}

TaskStatus FindDirectionAndMove::Move()
{
    if (!m_NavMeshAgent)
        return TaskStatus::Running;
    // Tested before the destination is renewed, because a fresh request can leave the path
    // pending, which HasArrived treats as infinitely far.
    if (HasArrived())
    {
        m_NavMeshAgent->SetStopped(true);
        m_NavMeshAgent->SetVelocity(Vector3(0.0f));
        return TaskStatus::Success;
    }
    if (const std::optional<Vector3> position = TargetPosition())
        SetDestination(*position);
    return TaskStatus::Running;
}

void FindDirectionAndMove::OnEnd()
{
    if (stopOnTaskEnd.Value(&Owner()))
        Stop();
    else
        UpdateRotation(m_StartUpdateRotation);
}

std::optional<Vector3> FindDirectionAndMove::TargetPosition() const
{
    if (const Ref<SceneObject> object = target.Value(&Owner()))
        return object->GetTransform().Position();
    const Vector3 fixed = targetPos.Value(&Owner());
    if (LengthSquared(fixed) >= mc_UnsetSquared)
        return fixed;
    const TreeValue clicked = Owner().GetVariable(std::string(mc_ClickItemPosition));
    // A variable that holds another type gives no position: Turn then waits, and Move keeps the
    // last destination.
    if (const Vector3* point = std::get_if<Vector3>(&clicked))
        return *point;
    return std::nullopt;
}

Quaternion FindDirectionAndMove::TargetRotation(const Vector3& pos) const
{
    Vector3 direction = pos - m_Transform->Position();
    if (zeroY.Value(&Owner()))
        direction.y = 0.0f;
    if (!usePhysics2D)
        return LookRotation(direction);
    // In 2D the local x axis is pointed at the goal: a direction of (0, 1) gives 90 degrees about
    // z.
    const float degrees = std::atan2(direction.y, direction.x) * 180.0f / std::numbers::pi_v<float>;
    return AngleAxis(degrees, Vector3(0.0f, 0.0f, 1.0f));
}

bool FindDirectionAndMove::SetDestination(const Vector3& destination)
{
    if (!m_NavMeshAgent)
        return false;
    m_NavMeshAgent->SetStopped(false);
    return m_NavMeshAgent->SetDestination(destination);
}

bool FindDirectionAndMove::HasArrived() const
{
    const float remaining = !m_NavMeshAgent || m_NavMeshAgent->PathPending()
                                ? std::numeric_limits<float>::infinity()
                                : m_NavMeshAgent->RemainingDistance();
    return remaining <= arriveDistance.Value(&Owner());
}

void FindDirectionAndMove::UpdateRotation(bool update)
{
    if (!m_NavMeshAgent)
        return;
    m_NavMeshAgent->updateRotation = update;
    m_NavMeshAgent->updateUpAxis = update;
}

void FindDirectionAndMove::Stop()
{
    UpdateRotation(m_StartUpdateRotation);
    if (m_NavMeshAgent && m_NavMeshAgent->HasPath())
        m_NavMeshAgent->SetStopped(true);
}

void FindDirectionAndMove::PlayAnimation(const std::string& name)
{
    if (m_Animator)
        m_Animator->Play(name);
}

} // namespace Orvane
