#pragma once

#include "engine/render/FacingBand.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace Orvane::Engine
{

/// Draws a mesh. Materials beyond the sub-meshes draw the last one again; with none it is plainly lit.
class MeshRenderer final : public Renderer
{
public:
    Ref<Mesh> mesh;

    Bounds WorldBounds() const override;

private:
    void Submit(DrawSettings settings) override;

    ORVANE_TYPE(MeshRenderer, Renderer, mesh)
};

/// Draws a sprite in its object's xy plane.
class SpriteRenderer final : public Renderer
{
public:
    Ref<Sprite> sprite;
    Color color = Color::White;

    Bounds WorldBounds() const override;

private:
    void Submit(DrawSettings settings) override;
    Matrix4 QuadToWorld() const;

    PropertyBlock m_Values;

    ORVANE_TYPE(SpriteRenderer, Renderer, sprite, color)
};

/// Draws a band through points that turns its face to each camera. The texture is stretched along it.
class LineRenderer final : public Renderer
{
public:
    std::vector<Vector3> points;
    /// Otherwise the points are in the object's own space. The widths are always in world units.
    bool worldSpace = true;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor = Color::White;
    Color endColor = Color::White;

    Bounds WorldBounds() const override;

private:
    void Submit(DrawSettings settings) override;
    void OnDestroy() override;
    Vector3 WorldPoint(std::size_t index) const;

    std::vector<Vector3> m_WorldPoints;
    FacingBand m_Band;

    ORVANE_TYPE(LineRenderer, Renderer, points, worldSpace, startWidth, endWidth, startColor, endColor)
};

} // namespace Orvane::Engine
