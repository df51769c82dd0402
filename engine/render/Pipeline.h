#pragma once

#include "engine/render/Graphics.h"
#include "engine/render/RenderTarget.h"

/// Turns recorded draws into commands for the device. Only the renderer itself calls these.
namespace Orvane::Engine::Pipeline
{

/// Directs drawing to an area of a target, and clears its depth and stencil, and its colour if one is given.
void Begin(RenderTarget& target, const PixelRect& area, const std::optional<Color>& background);

/// A draw whose mesh or sub-mesh is gone by now does nothing.
void Draw(const DrawCall& call, const Matrix4& viewProjection);

/// Draws the material on a square that covers the area begun, without depth, with `extra` over its values.
void DrawOverArea(const Material& material, const PropertyBlock& extra);

} // namespace Orvane::Engine::Pipeline
