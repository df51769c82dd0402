#pragma once

#include "engine/render/Mesh.h"

namespace Orvane::Engine
{

class Camera;

/// How a band through points is shaped and coloured from its first point to its last.
struct BandStyle
{
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor = Color::White;
    Color endColor = Color::White;
};

/// Fills `band` with a strip through the world points that turns its face to the camera. Width and colour
/// change with the distance along the points, and the texture's u runs from 0 at the first to 1 at the last.
/// Fewer than two points give no triangles.
void BuildFacingBand(const Camera& camera, std::span<const Vector3> points, const BandStyle& style,
                     MeshData& band);

struct DrawSettings;
class Material;
class PropertyBlock;

/// The mesh of a band that a renderer draws, rebuilt for each camera. Its owner releases it when destroyed.
class FacingBand
{
public:
    /// Draws the band as the camera of the settings sees it.
    void Draw(std::span<const Vector3> points, const BandStyle& style, const Material& material,
              const PropertyBlock& properties, const DrawSettings& settings);
    void Release();

private:
    Ref<Mesh> m_Mesh;
};

} // namespace Orvane::Engine
