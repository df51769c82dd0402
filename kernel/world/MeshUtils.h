#pragma once

#include "engine/render/Mesh.h"
#include "engine/scene/SceneObject.h"

#include <span>

namespace Orvane
{

/// Builders of flat, cheap meshes: the centred quad of 2D sprites and batches of quads on the ground plane,
/// one for each cell or item, whose texture rectangles can change later. Main thread only; the meshes belong
/// to the caller.
///
/// Quad q of a batch owns vertices and texture coordinates 4q to 4q + 3 and indices 6q to 6q + 5. Its corners
/// run top right, top left, bottom left, bottom right seen from above, so that `uv11` is at the top right.
class MeshUtils
{
public:
    /// New texture coordinates for quad `index`.
    struct MeshUVParameter
    {
        int index = 0;
        Engine::Vector2 uv00{0.0f};
        Engine::Vector2 uv11{0.0f};
    };

    MeshUtils() = delete;

    static void Initialize() { CacheQuaternionEuler(); }
    static void CacheQuaternionEuler();

    /// The turn about the up axis by the nearest whole degree; an angle that is not finite gives no turn.
    static Engine::Quaternion GetQuaternionEulerY(float rotation);

    /// A quad in the plane z = 0, centred on the origin, facing -z.
    static Engine::Ref<Engine::Mesh> Create2DMesh(float width, float height);

    static Engine::Ref<Engine::Mesh> CreateQuadEmptyMesh();

    static void CreateQuadEmptyMeshParameters(int quadCount, std::vector<Engine::Vector3>& vertices,
                                              std::vector<Engine::Vector2>& uvs,
                                              std::vector<std::uint32_t>& triangles);

    /// Writes quad `index`, turned by `rot` degrees about the up axis. False, with nothing written, for an
    /// index that the arrays have no room for.
    static bool FillQuadMeshParameter(std::span<Engine::Vector3> vertices, std::span<Engine::Vector2> uvs,
                                      std::span<std::uint32_t> triangles, int index,
                                      const Engine::Vector3& pos, float rot, const Engine::Vector3& baseSize,
                                      Engine::Vector2 uv00, Engine::Vector2 uv11);

    /// Appends a quad, to a new quad mesh when `mesh` is empty.
    static Engine::Ref<Engine::Mesh> AddQuadMeshParameter(Engine::Ref<Engine::Mesh> mesh,
                                                          const Engine::Vector3& pos, float rot,
                                                          const Engine::Vector3& baseSize,
                                                          Engine::Vector2 uv00, Engine::Vector2 uv11);
    static Engine::Ref<Engine::Mesh> CreateQuadMesh(const Engine::Vector3& pos, float rot,
                                                    const Engine::Vector3& baseSize, Engine::Vector2 uv00,
                                                    Engine::Vector2 uv11);

    /// A quad that the mesh lacks is left out.
    static void ChangeQuadMeshUVParameter(Engine::Ref<Engine::Mesh> mesh, int index, Engine::Vector2 uv00,
                                          Engine::Vector2 uv11);
    static void ChangeQuadMeshUVParameter(Engine::Ref<Engine::Mesh> mesh,
                                          std::span<const MeshUVParameter> parameters);

    /// A copy with its name and attributes, its sub-meshes joined into one.
    static Engine::Ref<Engine::Mesh> Clone(Engine::Ref<Engine::Mesh> mesh);

    /// Frees the mesh's geometry in memory once it has reached the device at its next draw; it can no longer
    /// be read or edited then.
    static void Finalize(Engine::Ref<Engine::Mesh> mesh);

    /// A debug shape of the engine's primitive kind `type` (0 sphere, 1 capsule, 2 cylinder, 3 cube, 4 plane,
    /// 5 quad) in magenta of opacity `alpha`, named "TmpDelay" and its position, at `pos` with the local
    /// scale `scale`, under `parent` at the same place in the world. A real-time timer destroys it `delay`
    /// milliseconds later. None for another kind.
    static Engine::Ref<Engine::SceneObject> CreateDelayMesh(int type, const Engine::Vector3& pos,
                                                            const Engine::Vector3& scale, std::uint32_t delay,
                                                            float alpha,
                                                            Engine::Ref<Engine::Transform> parent = {});
};

} // namespace Orvane
