/*
 * Recording stores each draw by value next to references to its mesh and material, and executing
 * replays the list without changing it, so the same buffer can be issued again.
 */
#include "engine/render/DrawCommandBuffer.h"

namespace Orvane::Engine
{

void DrawCommandBuffer::DrawMesh(const Mesh& mesh, const Material& material, const Matrix4& matrix,
                                 const PropertyBlock* properties, const DrawSettings& settings)
{
    DrawMeshInstanced(mesh, material, std::span(&matrix, 1), properties, settings);
}

void DrawCommandBuffer::DrawMeshInstanced(const Mesh& mesh, const Material& material,
                                          std::span<const Matrix4> matrices, const PropertyBlock* properties,
                                          const DrawSettings& settings)
{
    // An empty span records nothing, so `Size` does not count it.
    if (matrices.empty())
        return;
    // The casts are needed because the `Ref` members name non-const types.
    m_Draws.push_back({.mesh = const_cast<Mesh*>(&mesh),
                       .material = const_cast<Material*>(&material),
                       .matrices = {matrices.begin(), matrices.end()},
                       .properties = properties ? std::optional(*properties) : std::nullopt,
                       .settings = settings});
}

void DrawCommandBuffer::Execute() const
{
    for (const auto& [mesh, material, matrices, properties, settings] : m_Draws)
    {
        // Either reference may have gone null since recording; the entry stays in the list.
        if (!mesh || !material)
            continue;
        Graphics::DrawInstanced(*mesh, *material, matrices, properties ? &*properties : nullptr, settings);
    }
}

} // namespace Orvane::Engine
