#pragma once

#include "engine/math/Rect.h"

#include <cstdint>

namespace Orvane::Engine
{

class Texture;

/// The picture of one character in the font's atlas.
struct Glyph
{
    /// In pixels from the pen on the baseline; empty for a blank.
    Rect bounds;
    Rect uv;
};

/// The one typeface, which covers Latin and Chinese. Its measures are for a font size of 1, so that a text
/// breaks into the same lines on every screen. Main thread only.
class Font
{
public:
    /// Larger glyphs are magnified from this size.
    static constexpr int mc_MaxPixelSize = 256;

    /// From the top of a line to its baseline.
    static float Ascent();
    static float LineHeight();
    static float Advance(char32_t character);
    static float Kerning(char32_t left, char32_t right);

    /// Puts the character into the atlas if it is not there yet.
    static Glyph Rasterize(char32_t character, int pixelSize, bool bold);

    /// A place in the atlas that is fully covered, for drawing rules.
    static Vector2 SolidUV();

    /// White, with the coverage of every glyph that was handed out in its alpha.
    static Texture& Atlas();

    /// Changes when a full atlas is started anew, which voids every earlier `Glyph::uv`.
    static std::uint32_t AtlasVersion();
};

} // namespace Orvane::Engine
