#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/Gpu.h"
#include "engine/scene/Asset.h"

#include <optional>

namespace Orvane::Engine
{

enum class Topology
{
    Triangles,
    Lines,
};
ORVANE_ENUM(Topology, Triangles, Lines)

/// The part of a mesh that one material draws.
struct SubMesh
{
    std::vector<std::uint32_t> indices;
    Topology topology = Topology::Triangles;

    ORVANE_TYPE(SubMesh, void, indices, topology)
};

/// The geometry of a mesh as plain data. Every list of attributes is empty or as long as `positions`.
struct MeshData
{
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Color> colors;
    std::vector<Vector2> uvs;
    std::vector<Vector2> secondUVs;
    std::vector<SubMesh> subMeshes;

    /// Empties the lists and keeps their memory, and the sub-meshes as empty ones.
    void Clear();

    /// Appends a rectangle in the plane z = 0 to the first sub-mesh, with its front towards -z.
    void AddQuad(const Rect& rect, const Rect& uv, const Color& color);

    /// Throws `std::invalid_argument` for a list of the wrong length or an index beyond the vertices.
    void Validate() const;

    /// Gives each vertex the mean normal of its triangles, weighted by their areas.
    void RecalculateNormals();

    ORVANE_TYPE(MeshData, void, positions, normals, colors, uvs, secondUVs, subMeshes)
};

class Mesh final : public Asset
{
public:
    Mesh() = default;
    explicit Mesh(MeshData data) : m_Data(std::move(data)) {}

    /// A unit square around the origin, with its front towards -z.
    static Mesh& Quad();

    /// Empty once the mesh is sealed and has been drawn.
    const MeshData& Data() const { return m_Data; }

    /// For changing the geometry; ask again for each change. A mesh that is invalid when it comes to be
    /// drawn is reported once and left out. Throws `std::logic_error` for a sealed mesh.
    MeshData& Edit();

    /// Frees the geometry in memory as soon as it has reached the device, at the next draw. The mesh keeps
    /// its bounds, vertex count and sub-meshes for drawing, but can no longer be read or edited.
    void Seal();
    bool IsReadable() const { return !m_Sealed; }

    int VertexCount() const;
    int SubMeshCount() const;
    const Bounds& GetBounds() const;

    // For the renderer.

    /// Binds the vertex array, uploading what has changed. False for an invalid mesh.
    bool Bind() const;
    void DrawBound(int subMesh, int instanceCount) const;
    /// The indices that one instance of the sub-mesh draws.
    std::size_t IndexCount(int subMesh) const;
    /// The geometry has changed since the last upload.
    bool HasChangesToUpload() const { return m_Changed; }

private:
    void Upload() const;

    /// What drawing needs of the geometry once it is freed.
    struct Layout
    {
        int vertexCount = 0;
        bool colors = false;
        std::vector<std::pair<std::size_t, Topology>> subMeshes;
    };

    void DropReadableCopy() const;

    MeshData m_Data;
    bool m_Sealed = false;
    mutable std::optional<Layout> m_Freed;
    mutable std::optional<Bounds> m_Bounds;
    mutable bool m_Changed = true;
    mutable bool m_Valid = false;
    mutable GpuObject m_VertexArray{GpuObject::Kind::VertexArray};
    mutable GpuObject m_Vertices{GpuObject::Kind::Buffer};
    mutable GpuObject m_Indices{GpuObject::Kind::Buffer};

    ORVANE_TYPE(Mesh, Asset, m_Data)
};

} // namespace Orvane::Engine
