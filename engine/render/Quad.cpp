#include "engine/render/Quad.h"

#include "engine/render/Mesh.h"

namespace Orvane::Engine
{

void AppendQuad(MeshData& mesh, const Quad& quad, const Matrix4& matrix)
{
    mesh.AddQuad({}, {}, quad.color);
    const std::size_t first = mesh.positions.size() - quad.corners.size();
    for (std::size_t corner = 0; corner < quad.corners.size(); ++corner)
    {
        mesh.positions[first + corner] = Vector3(matrix * Vector4(quad.corners[corner], 0.0f, 1.0f));
        mesh.uvs[first + corner] = quad.uvs[corner];
    }
}

} // namespace Orvane::Engine
