/*
 * Measures characters through FreeType and draws them on demand into one shared alpha texture.
 * Measures come from unscaled font units and are cached per character, while pictures are cached
 * per character, pixel size and boldness. `Rasterize` looks in the atlas first and otherwise
 * renders the glyph, reserves a place and copies the coverage there. Because that can restart the
 * atlas, texture coordinates kept from earlier calls hold just as long as the version stays the
 * same.
 */
#include "engine/render/Font.h"

#include "engine/base/Immortal.h"
#include "engine/render/Texture.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H

#include <unordered_map>
#include <utility>

namespace Orvane::Engine
{
namespace
{

constexpr int FirstAtlasSide = 512;
constexpr int MaxAtlasSide = 4096;
// Empty texels between neighbours, so that a filtered sample at one glyph's edge does not pick up
// the next glyph.
constexpr int GlyphGap = 2;
constexpr int SolidSide = 4;
constexpr float EmboldenShare = 0.04f;
// FreeType gives outline coordinates in 1/64 of a pixel. Bold at 50 pixels is therefore a strength
// of 50 * 0.04 * 64 = 128 units, or 2 pixels.
constexpr float SubPixels = 64.0f;

struct Typeface
{
    Typeface()
    {
        if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, ORVANE_FONT_FILE, 0, &face) != 0)
        {
            // The destructor of an object whose constructor throws does not run, so the library is
            // let go here.
            FT_Done_FreeType(library);
            throw std::runtime_error("the font " ORVANE_FONT_FILE " cannot be opened");
        }
    }

    struct Metrics
    {
        FT_UInt index = 0;
        float advance = 0.0f;
    };

    float ToEm(FT_Pos units) const { return float(units) / float(face->units_per_EM); }

    const Metrics& MetricsOf(char32_t character)
    {
        // One lookup both finds and inserts. A character that the face lacks gets index 0,
        // FreeType's missing glyph, and is cached like the others.
        const auto [entry, isNew] = metrics.try_emplace(character);
        if (isNew)
        {
            const FT_UInt index = FT_Get_Char_Index(face, character);
            FT_Fixed advance = 0;
            FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &advance);
            entry->second = {index, ToEm(advance)};
        }
        return entry->second;
    }

    /// Null when the character cannot be drawn. Valid until the next call.
    FT_GlyphSlot Render(char32_t character, int pixelSize, bool bold)
    {
        // Emboldening works on an outline, so embedded bitmaps are refused. Hinting is off, which
        // keeps the shapes in proportion to the unscaled advances.
        if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) != 0 ||
            FT_Load_Glyph(face, MetricsOf(character).index, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0)
            return nullptr;
        if (bold)
            FT_Outline_Embolden(&face->glyph->outline, FT_Pos(float(pixelSize) * EmboldenShare * SubPixels));
        return FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0 ? face->glyph : nullptr;
    }

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::unordered_map<char32_t, Metrics> metrics;
};

/// Packs glyphs on shelves from the bottom up. A full atlas is replaced by an empty and larger one.
struct GlyphAtlas
{
    void Restart(int newSide)
    {
        Destroy(texture);
        side = newSide;
        texture = Asset::Create<Texture>(TextureLayout{side, side, TextureFormat::Alpha8});
        texture->SetName("Glyphs");
        texture->SetWrap(WrapMode::Clamp);
        // The solid square sits in the corner at 0, 0, where `SolidUV` expects it; the cursor then
        // starts beyond it.
        for (int y = 0; y < SolidSide; ++y)
            std::ranges::fill(Row({0, y}, SolidSide), 0xFF);

        glyphs.clear();
        cursor = {SolidSide + GlyphGap, 0};
        shelfHeight = SolidSide;
        ++version;
    }

    std::span<std::uint8_t> Row(Vector2Int start, int length)
    {
        return texture->EditBytes().subspan(std::size_t(start.y) * std::size_t(side) + std::size_t(start.x),
                                            std::size_t(length));
    }

    Vector2Int Reserve(Vector2Int size)
    {
        // The row is full, so a new shelf starts above the tallest glyph of the old one: a shelf
        // at y 0 with height 20 is followed by one at y 22. The exchange also resets the height
        // for the new shelf.
        if (cursor.x + size.x + GlyphGap > side)
            cursor = {GlyphGap, cursor.y + std::exchange(shelfHeight, 0) + GlyphGap};
        // At the largest side the atlas restarts without growing. The place is not tested again
        // afterwards, so the glyph has to fit beside the solid square of an empty atlas.
        if (cursor.y + size.y + GlyphGap > side)
            Restart(std::min(side * 2, MaxAtlasSide));
        shelfHeight = std::max(shelfHeight, size.y);
        return {std::exchange(cursor.x, cursor.x + size.x + GlyphGap), cursor.y};
    }

    Glyph Add(const FT_GlyphSlotRec& slot)
    {
        const Vector2Int size(slot.bitmap.width, slot.bitmap.rows);
        const Vector2Int place = Reserve(size);
        for (int row = 0; row < size.y; ++row)
        {
            // FreeType's rows run from the top down here and the atlas counts from the bottom up,
            // so row 0 goes to the highest line. The source advances by its pitch, which may
            // exceed the width.
            const auto target = Row({place.x, place.y + size.y - 1 - row}, size.x);
            std::copy_n(slot.bitmap.buffer + std::ptrdiff_t{row} * slot.bitmap.pitch, size.x, target.begin());
        }
        // `bitmap_top` is the height of the top edge above the baseline: with a top of 10 and 13
        // rows, the lower edge lies at -3.
        const Vector2 corner(slot.bitmap_left, slot.bitmap_top - size.y);
        // `side` is read after `Reserve`, which may have changed it.
        return {Rect::FromMinMax(corner, corner + Vector2(size)),
                Rect::FromMinMax(Vector2(place) / float(side), Vector2(place + size) / float(side))};
    }

    Ref<Texture> texture;
    std::unordered_map<std::uint64_t, Glyph> glyphs;
    int side = 0;
    Vector2Int cursor;
    int shelfHeight = 0;
    std::uint32_t version = 0;
};

GlyphAtlas& LiveAtlas()
{
    GlyphAtlas& atlas = Immortal<GlyphAtlas>();
    if (!atlas.texture)
        atlas.Restart(FirstAtlasSide);
    return atlas;
}

} // namespace

float Font::Ascent()
{
    const Typeface& typeface = Immortal<Typeface>();
    return typeface.ToEm(typeface.face->ascender);
}

float Font::LineHeight()
{
    const Typeface& typeface = Immortal<Typeface>();
    return typeface.ToEm(typeface.face->height);
}

float Font::Advance(char32_t character)
{
    return Immortal<Typeface>().MetricsOf(character).advance;
}

float Font::Kerning(char32_t left, char32_t right)
{
    Typeface& typeface = Immortal<Typeface>();
    // Stays zero if FreeType reports a failure, so the pair is then simply not kerned.
    FT_Vector kerning{};
    FT_Get_Kerning(typeface.face, typeface.MetricsOf(left).index, typeface.MetricsOf(right).index,
                   FT_KERNING_UNSCALED, &kerning);
    return typeface.ToEm(kerning.x);
}

Glyph Font::Rasterize(char32_t character, int pixelSize, bool bold)
{
    pixelSize = Clamp(pixelSize, 1, mc_MaxPixelSize);
    GlyphAtlas& atlas = LiveAtlas();
    // The size is at most 256 and fits between the bold bit and the character. Size 16 in bold
    // gives a lower half of 33.
    const std::uint64_t key = std::uint64_t(character) << 32 | std::uint64_t(pixelSize) << 1 | bold;
    if (const auto found = atlas.glyphs.find(key); found != atlas.glyphs.end())
        return found->second;

    const FT_GlyphSlot slot = Immortal<Typeface>().Render(character, pixelSize, bold);
    const Glyph glyph = slot ? atlas.Add(*slot) : Glyph{};
    // Stored by key after `Add`, which may have emptied the map. A character that cannot be drawn
    // is stored as an empty glyph, so it is not rendered again for each request.
    return atlas.glyphs[key] = glyph;
}

Vector2 Font::SolidUV()
{
    // The middle of the solid square, 2 texels from each edge, so filtering reads covered texels
    // alone.
    return Vector2(SolidSide * 0.5f / float(LiveAtlas().side));
}

Texture& Font::Atlas()
{
    return *LiveAtlas().texture;
}

std::uint32_t Font::AtlasVersion()
{
    return LiveAtlas().version;
}

} // namespace Orvane::Engine
