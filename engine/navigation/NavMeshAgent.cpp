/*
 * Moves an object along the corners of a path, spending a distance budget each update.
 * `SetDestination` stores the corners, `OnUpdate` advances `m_NextCorner` through them, and `Turn`
 * then faces the object along the last stretch walked. Corners stay stored after arrival, so
 * `HasPath` remains true and the remaining distance is 0. `m_Velocity` reports the movement made
 * and does not steer it.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/math/Rotation.h"
#include "engine/navigation/Navigation.h"
#include "engine/scene/FrameTime.h"
#include "engine/scene/Transform.h"

#include <limits>

namespace Orvane::Engine
{

bool NavMeshAgent::SetDestination(const Vector3& destination)
{
    std::vector<Vector3> corners;
    if (!Navigation::CalculatePath(GetTransform().Position(), destination, corners))
        return false;
    m_Destination = destination;
    m_Corners = std::move(corners);
    // The first corner is where the agent stands.
    m_NextCorner = std::min<std::size_t>(1, m_Corners.size());
    return true;
}

void NavMeshAgent::ResetPath()
{
    m_Corners.clear();
    m_NextCorner = 0;
    m_Velocity = Vector3(0.0f);
}

float NavMeshAgent::RemainingDistance() const
{
    if (m_Corners.empty())
        return std::numeric_limits<float>::infinity();
    float distance = 0.0f;
    Vector3 from = GetTransform().Position();
    for (std::size_t corner = m_NextCorner; corner < m_Corners.size(); ++corner)
    {
        distance += Distance(from, m_Corners[corner]);
        from = m_Corners[corner];
    }
    return distance;
}

void NavMeshAgent::OnUpdate()
{
    const float seconds = FrameTime::Delta();
    if (m_IsStopped || m_NextCorner >= m_Corners.size() || !(seconds > 0.0f))
    {
        // A frame without elapsed time keeps the last velocity; a stopped or arrived agent drops
        // to zero once time passes.
        if (seconds > 0.0f)
            m_Velocity = Vector3(0.0f);
        return;
    }
    Transform& transform = GetTransform();
    Vector3 position = transform.Position();
    float budget = speed * seconds;
    Vector3 heading(0.0f);
    while (budget > 0.0f && m_NextCorner < m_Corners.size())
    {
        const Vector3 toCorner = m_Corners[m_NextCorner] - position;
        const float length = Length(toCorner);
        // With a budget of 0.35 and the corner 0.2 away, the agent reaches it and spends the other
        // 0.15 towards the next.
        if (length <= budget)
        {
            position = m_Corners[m_NextCorner];
            budget -= length;
            ++m_NextCorner;
        }
        else
        {
            position += toCorner / length * budget;
            budget = 0.0f;
        }
        // A corner at the current position has no direction and must not wipe out the heading
        // already found.
        if (length > 0.0f)
            heading = toCorner;
    }
    // Must come before `SetPosition`, since it subtracts the transform's old position.
    m_Velocity = (position - transform.Position()) / seconds;
    transform.SetPosition(position);
    Turn(heading, seconds);
}

void NavMeshAgent::Turn(const Vector3& direction, float seconds)
{
    Vector3 forward = direction;
    if (!updateUpAxis)
        forward.y = 0.0f;
    // `LookRotation` gives the identity for a zero direction, which would swing an agent without a
    // heading towards +z.
    if (!updateRotation || !(LengthSquared(forward) > 1e-12f))
        return;
    Transform& transform = GetTransform();
    transform.SetRotation(RotateTowards(transform.Rotation(), LookRotation(forward), angularSpeed * seconds));
}

} // namespace Orvane::Engine
