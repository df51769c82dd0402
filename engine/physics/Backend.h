#pragma once

#include "engine/physics/Proximity.h"

// All that engine/physics asks of Bullet, whose headers only Backend.cpp sees.

namespace Orvane::Engine
{

/// The separation of two leaves without their rounding.
Separation SeparateHulls(const PlacedLeaf& a, const PlacedLeaf& b);

/// Finds boxes by place. Each commit makes the tree of a group of boxes again, with its nodes in one block in
/// the order of a walk, unless none of the group's boxes changed since the last.
class BoundsTree
{
public:
    BoundsTree();
    ~BoundsTree();

    /// Enters a box for the next `Commit`. The small number `key` names the same thing in every filling, and
    /// the small number `value`, one box's in a filling, is what searches report. A box that is not finite is
    /// left out. A box with a filter is paired only with those whose filter accepts it, and with those
    /// without one. A key put twice in one filling keeps its last box.
    void Put(int key, int value, const Bounds& bounds, bool isMoving,
             const std::optional<CollisionFilter>& filter = std::nullopt);

    /// Drops what has not been put since the last call.
    void Commit();

    /// Both searches may also report near misses, and in any order.
    void Sweep(const Bounds& bounds, const Vector3& displacement, FunctionRef<void(int)> visit) const;

    /// At least one of each pair is moving.
    void ForEachPair(FunctionRef<void(int, int)> visit);

private:
    struct State;
    std::unique_ptr<State> m_State;
};

/// A body's centre of mass and axes of inertia, and how they move. All in world space.
struct Motion
{
    Pose pose;
    Vector3 linearVelocity{0.0f};
    Vector3 angularVelocity{0.0f};
    float inverseMass = 0.0f;
    Vector3 inverseInertia{0.0f};
};

/// Two leaves that are about to be kept apart.
struct SolverContact
{
    int motionA = 0;
    int motionB = 0;
    float friction = 0.0f;
    float restitution = 0.0f;
    /// A stretch of the solver's points.
    int firstPoint = 0;
    int pointCount = 0;
    /// The result: how hard the two pushed each other.
    float impulse = 0.0f;
};

class ContactSolver
{
public:
    ContactSolver();
    ~ContactSolver();

    /// Changes the velocities of the dynamic bodies so that no contact closes within the step, and moves
    /// those that overlap deeply some way apart.
    void Solve(std::span<Motion> motions, std::span<SolverContact> contacts,
               std::span<const Separation> points, float deltaTime);

private:
    struct State;
    std::unique_ptr<State> m_State;
};

} // namespace Orvane::Engine
