/*
 * Turns a line of world points into a flat strip of triangles facing one camera and issues it as a
 * draw. The building function works out distances along the line, then places a pair of vertices
 * at each point and joins neighbouring pairs. `Draw` reuses one mesh for this, made on first use,
 * until `Release` destroys it.
 */
#include "engine/render/FacingBand.h"

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"

namespace Orvane::Engine
{

void BuildFacingBand(const Camera& camera, std::span<const Vector3> points, const BandStyle& style,
                     MeshData& band)
{
    band.Clear();
    if (points.size() < 2)
        return;

    const Transform& eye = camera.GetTransform();
    const std::size_t last = points.size() - 1;
    std::vector<float> distances(points.size());
    for (std::size_t index = 1; index <= last; ++index)
        distances[index] = distances[index - 1] + Distance(points[index - 1], points[index]);

    for (std::size_t index = 0; index <= last; ++index)
    {
        const Vector3& point = points[index];
        // An inner point takes the direction between its two neighbours, so the band bends evenly
        // there; an end point uses its single segment.
        const Vector3 along = points[std::min(index + 1, last)] - points[index > 0 ? index - 1 : 0];
        const Vector3 sight = camera.orthographic ? eye.Forward() : point - eye.Position();
        const float progress = InverseLerp(0.0f, distances.back(), distances[index]);
        const Vector3 across =
            NormalizeSafe(Cross(sight, along)) * LerpClamped(style.startWidth, style.endWidth, progress);
        for (const float side : {0.0f, 1.0f})
        {
            band.positions.push_back(point + across * (side - 0.5f));
            band.uvs.emplace_back(progress, side);
            band.colors.push_back(LerpClamped(style.startColor, style.endColor, progress));
        }
    }
    for (std::uint32_t segment = 0; segment < last; ++segment)
    {
        // Each point owns two vertices, so segment 1 gives the triangles 2, 3, 5 and 2, 5, 4.
        for (const std::uint32_t corner : {0, 1, 3, 0, 3, 2})
            band.subMeshes.front().indices.push_back(segment * 2 + corner);
    }
}

void FacingBand::Draw(std::span<const Vector3> points, const BandStyle& style, const Material& material,
                      const PropertyBlock& properties, const DrawSettings& settings)
{
    if (points.size() < 2)
        return;
    // The mesh starts with one sub-mesh because the builder writes its indices into
    // `subMeshes.front()`.
    if (!m_Mesh)
        m_Mesh = Asset::Create<Mesh>(MeshData{.subMeshes = {SubMesh()}});
    BuildFacingBand(*settings.camera, points, style, m_Mesh->Edit());
    Graphics::DrawMesh(*m_Mesh, material, Matrix4(), &properties, settings);
}

void FacingBand::Release()
{
    Destroy(std::exchange(m_Mesh, {}));
}

} // namespace Orvane::Engine
