#pragma once

#include "engine/math/Color.h"
#include "engine/render/Gpu.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderState.h"
#include "engine/scene/Asset.h"

namespace Orvane::Engine
{

enum class TextureFormat
{
    /// One byte; it reads as white with that alpha.
    Alpha8,
    Rgb8,
    Rgba8,
    RgbaHalf,
    /// Always sampled without filtering.
    RgbaFloat,
};
ORVANE_ENUM(TextureFormat, Alpha8, Rgb8, Rgba8, RgbaHalf, RgbaFloat)

constexpr bool HoldsFloats(TextureFormat format)
{
    return format == TextureFormat::RgbaHalf || format == TextureFormat::RgbaFloat;
}

enum class FilterMode
{
    Point,
    Bilinear,
    Trilinear,
};
ORVANE_ENUM(FilterMode, Point, Bilinear, Trilinear)

enum class WrapMode
{
    Repeat,
    Clamp,
    Mirror,
};
ORVANE_ENUM(WrapMode, Repeat, Clamp, Mirror)

struct TextureLayout
{
    int width = 1;
    int height = 1;
    TextureFormat format = TextureFormat::Rgba8;
    bool mipmaps = false;
    /// Says that the values are linear, not sRGB. Drawing takes both kinds as they are.
    bool linear = false;
};

/// A picture for shaders, with (0, 0) at the bottom left. Its pixels are edited in memory, and reach the
/// device when it is next drawn. Reading or writing those of an unreadable texture throws `std::logic_error`.
class Texture : public Asset
{
public:
    Texture() : Texture(TextureLayout{}) {}
    /// All zero at first. Throws `std::invalid_argument` for a side below 1 or beyond any device.
    explicit Texture(const TextureLayout& layout) : Texture(layout, 1, true) {}
    explicit Texture(Picture picture);

    /// One white pixel, which stands in wherever no texture is set.
    static Texture& White();

    const TextureLayout& Layout() const { return m_Layout; }
    int Width() const { return m_Layout.width; }
    int Height() const { return m_Layout.height; }
    TextureFormat Format() const { return m_Layout.format; }
    int LayerCount() const { return m_LayerCount; }
    virtual bool IsArray() const { return false; }
    bool IsReadable() const { return m_Readable; }

    FilterMode Filter() const { return m_Filter; }
    void SetFilter(FilterMode filter);
    WrapMode Wrap() const { return m_Wrap; }
    void SetWrap(WrapMode wrap);
    int Anisotropy() const { return m_Anisotropy; }
    void SetAnisotropy(int level);

    /// Coordinates are clamped to the texture.
    Color Pixel(int x, int y, int layer = 0) const;
    /// Does nothing outside the texture.
    void SetPixel(int x, int y, const Color& color, int layer = 0);
    /// Row after row from the bottom.
    std::vector<Color> Pixels(int layer = 0) const;
    void SetPixels(std::span<const Color> colors, int layer = 0);

    /// The rows of a layer in the texture's own format, from the bottom and without padding.
    std::span<const std::uint8_t> Bytes(int layer = 0) const;
    std::span<std::uint8_t> EditBytes(int layer = 0);

    /// Settles whether the smaller mip levels follow the edits, and whether the pixels stay in memory.
    void Apply(bool updateMipmaps = true, bool makeUnreadable = false);

    /// Takes the picture's size and pixels, and the format `Rgba8`.
    void Load(Picture picture);
    Picture ToPicture() const;

    /// For the renderer: binds the texture to the active unit, uploading what has changed.
    void Bind() const;
    /// For the renderer: the pixels or the sampling have changed since the last upload.
    bool HasChangesToUpload() const { return m_PixelsChanged || m_SamplingChanged; }

protected:
    Texture(const TextureLayout& layout, int layerCount, bool readable);

    void Reshape(const TextureLayout& layout);

    mutable GpuObject m_Gpu{GpuObject::Kind::Texture};

private:
    std::size_t LayerSize() const;
    void Upload(unsigned target) const;
    void UploadSampling(unsigned target) const;

    TextureLayout m_Layout;
    int m_LayerCount = 1;
    bool m_Readable = true;
    bool m_UpdateMipmaps = true;
    FilterMode m_Filter = FilterMode::Bilinear;
    WrapMode m_Wrap = WrapMode::Repeat;
    int m_Anisotropy = 1;
    mutable std::vector<std::uint8_t> m_Bytes;
    mutable bool m_PixelsChanged = true;
    mutable bool m_SamplingChanged = true;

    ORVANE_TYPE(Texture, Asset)
};

/// Layers of one size and format, for a `sampler2DArray`.
class TextureArray final : public Texture
{
public:
    TextureArray() : TextureArray({}, 1) {}
    TextureArray(const TextureLayout& layout, int layerCount) : Texture(layout, layerCount, true) {}

    /// Throws `std::invalid_argument` when the source differs in size or format.
    void CopyToLayer(const Texture& source, int layer);

    bool IsArray() const override { return true; }

    ORVANE_TYPE(TextureArray, Texture)
};

} // namespace Orvane::Engine
