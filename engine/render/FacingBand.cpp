#include "engine/render/FacingBand.h"

#include "engine/render/Camera.h"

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
        for (const std::uint32_t corner : {0, 1, 3, 0, 3, 2})
            band.subMeshes.front().indices.push_back(segment * 2 + corner);
    }
}

} // namespace Orvane::Engine
