#include "engine/navigation/NavMeshAgent.h"

#include "engine/math/Rotation.h"
#include "engine/navigation/Navigation.h"
#include "engine/scene/FrameTime.h"
#include "engine/scene/Transform.h"

namespace Orvane::Engine
{

bool NavMeshAgent::SetDestination(const Vector3& destination)
{
    std::vector<Vector3> corners;
    if (!Navigation::CalculatePath(GetTransform().Position(), destination, corners))
        return false;
    m_Destination = destination;
    // The first corner is where the agent stands.
    if (!corners.empty())
        corners.erase(corners.begin());
    m_Corners = std::move(corners);
    return true;
}

void NavMeshAgent::ResetPath()
{
    m_Corners.clear();
    m_Velocity = Vector3(0.0f);
}

float NavMeshAgent::RemainingDistance() const
{
    float distance = 0.0f;
    Vector3 from = GetTransform().Position();
    for (const Vector3& corner : m_Corners)
    {
        distance += Distance(from, corner);
        from = corner;
    }
    return distance;
}

void NavMeshAgent::OnUpdate()
{
    const float seconds = FrameTime::Delta();
    if (m_IsStopped || m_Corners.empty() || !(seconds > 0.0f))
    {
        if (m_IsStopped)
            m_Velocity = Vector3(0.0f);
        return;
    }
    Transform& transform = GetTransform();
    Vector3 position = transform.Position();
    float budget = speed * seconds;
    Vector3 heading(0.0f);
    while (budget > 0.0f && !m_Corners.empty())
    {
        const Vector3 toCorner = m_Corners.front() - position;
        const float length = Length(toCorner);
        if (length <= budget)
        {
            position = m_Corners.front();
            budget -= length;
            m_Corners.erase(m_Corners.begin());
        }
        else
        {
            position += toCorner / length * budget;
            budget = 0.0f;
        }
        if (length > 0.0f)
            heading = toCorner;
    }
    m_Velocity = (position - transform.Position()) / seconds;
    transform.SetPosition(position);
    Turn(heading, seconds);
}

void NavMeshAgent::Turn(const Vector3& direction, float seconds)
{
    Vector3 forward = direction;
    if (!updateUpAxis)
        forward.y = 0.0f;
    if (!updateRotation || !(LengthSquared(forward) > 1e-12f))
        return;
    Transform& transform = GetTransform();
    transform.SetRotation(RotateTowards(transform.Rotation(), LookRotation(forward), angularSpeed * seconds));
}

} // namespace Orvane::Engine
