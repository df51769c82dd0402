#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Orvane::Engine
{

/// Walks its object along a path of the active navigation mesh, at `speed`, turning it towards where it goes
/// at `angularSpeed` degrees a second while `updateRotation` holds: along the slope of the path while
/// `updateUpAxis` holds, else about the up axis only. The path is found at once when a destination is set.
class NavMeshAgent final : public Component
{
public:
    float speed = 3.5f;
    float angularSpeed = 120.0f;
    bool updateRotation = true;
    bool updateUpAxis = true;

    /// False, and the old path kept, when the mesh has no path there.
    bool SetDestination(const Vector3& destination);
    const Vector3& Destination() const { return m_Destination; }
    /// A path is found within `SetDestination`, so it is never pending.
    bool PathPending() const { return false; }
    /// From a destination that the mesh reaches until `ResetPath`, also once the agent has arrived.
    bool HasPath() const { return !m_Corners.empty(); }
    void ResetPath();

    /// A stopped agent keeps its path and does not move.
    bool IsStopped() const { return m_IsStopped; }
    void SetStopped(bool stopped) { m_IsStopped = stopped; }

    /// Along the path that is left; infinite without a path.
    float RemainingDistance() const;
    const Vector3& Velocity() const { return m_Velocity; }
    void SetVelocity(const Vector3& velocity) { m_Velocity = velocity; }

private:
    void OnUpdate() override;
    void Turn(const Vector3& direction, float seconds);

    Vector3 m_Destination{0.0f};
    Vector3 m_Velocity{0.0f};
    std::vector<Vector3> m_Corners;
    std::size_t m_NextCorner = 0;
    bool m_IsStopped = false;

    ORVANE_TYPE(NavMeshAgent, Component, speed, angularSpeed, updateRotation, updateUpAxis)
};

} // namespace Orvane::Engine
