#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"

#include <array>

namespace Orvane::Engine
{

/// Bottom left, top left, top right, bottom right.
inline std::array<Vector2, 4> CornersOf(const Rect& rect)
{
    return {rect.Min(), Vector2(rect.x, rect.YMax()), rect.Max(), Vector2(rect.XMax(), rect.y)};
}

/// A flat piece of picture with four corners, in the order of `CornersOf`.
struct Quad
{
    Quad(const Rect& rect, const Rect& uv, const Color& color)
        : corners(CornersOf(rect)), uvs(CornersOf(uv)), color(color)
    {
    }

    std::array<Vector2, 4> corners;
    std::array<Vector2, 4> uvs;
    Color color;
};

struct MeshData;

/// Appends the quad to the first sub-mesh, in the plane z = 0 of `matrix`.
void AppendQuad(MeshData& mesh, const Quad& quad, const Matrix4& matrix);

} // namespace Orvane::Engine
