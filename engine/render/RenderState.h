#pragma once

#include "engine/base/Type.h"

#include <cstdint>

namespace Orvane::Engine
{

enum class BlendMode
{
    Opaque,
    Alpha,
    Additive,
};
ORVANE_ENUM(BlendMode, Opaque, Alpha, Additive)

/// The side of a triangle that is left out. From the front, its corners run clockwise.
enum class CullMode
{
    None,
    Front,
    Back,
};
ORVANE_ENUM(CullMode, None, Front, Back)

/// How what a shader computes is put into the picture.
struct RenderState
{
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    bool depthTest = true;
    bool depthWrite = true;

    bool operator==(const RenderState&) const = default;

    ORVANE_TYPE(RenderState, void, blend, cull, depthTest, depthWrite)
};

/// Travels with a draw. The renderer has no shadow maps, so `ShadowsOnly` shows nothing.
enum class ShadowCasting
{
    Off,
    On,
    TwoSided,
    ShadowsOnly,
};
ORVANE_ENUM(ShadowCasting, Off, On, TwoSided, ShadowsOnly)

/// Whole pixels, from the bottom left.
struct PixelRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const PixelRect&) const = default;
};

enum class StencilWrite
{
    Keep,
    Increment,
    Decrement,
};

/// For masks: a draw reaches only the pixels whose stencil value is `reference`, and changes the value there
/// by `write`. Every camera, and the overlay, starts from 0.
struct StencilState
{
    std::uint8_t reference = 0;
    StencilWrite write = StencilWrite::Keep;
    bool writeColor = true;

    bool operator==(const StencilState&) const = default;
};

} // namespace Orvane::Engine
