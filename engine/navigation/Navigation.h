#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Asset.h"

#include <vector>

namespace Orvane::Engine
{

/// The walkable geometry of a scene, from which the navigation system builds its mesh when the data is
/// added: triangles over `vertices`, three indices each, and the size of the agents that walk it. Holes in
/// the geometry are obstacles.
class NavMeshData final : public Asset
{
public:
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    float cellSize = 0.3f;
    float cellHeight = 0.2f;
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;
    float maxSlope = 45.0f; ///< Degrees.

    ORVANE_TYPE(NavMeshData, Asset, vertices, triangles, cellSize, cellHeight, agentRadius, agentHeight,
                agentClimb, maxSlope)
};

/// Names one navigation mesh added to the navigation system; 0 for none.
struct NavMeshDataInstance
{
    int id = 0;

    bool IsValid() const;
};

/// The navigation meshes of the app. Paths are asked of the latest added mesh that is still there. Main
/// thread only.
class Navigation
{
public:
    Navigation() = delete;

    /// Builds the mesh of `data`; an invalid handle, with an error, when the geometry gives none.
    static NavMeshDataInstance AddNavMeshData(const NavMeshData& data);
    static void RemoveNavMeshData(const NavMeshDataInstance& instance);

    /// The corners of a path from the point of the active mesh nearest `start` to the one nearest `end`,
    /// both included; false, and nothing, without an active mesh or a path.
    static bool CalculatePath(const Vector3& start, const Vector3& end, std::vector<Vector3>& corners);

    static int ActiveCount();
};

} // namespace Orvane::Engine
