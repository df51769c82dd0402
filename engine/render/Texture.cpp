/*
 * Holds pixels in memory and brings them to a GL texture when it is bound. Edits and sampling
 * settings just raise one of two flags; `Bind` clears them and uploads what they stand for, so
 * many edits between two draws cost one upload. Access to a layer goes through `Bytes`, which
 * checks readability and the layer's index, and one pair of helpers converts between stored pixels
 * and colours. An unreadable texture gives up its bytes at the upload, while a readable one keeps
 * them for later edits.
 */
#include "engine/render/Texture.h"

#include "engine/base/Numeric.h"

#include <GLES3/gl31.h>
// The extensions need the core header first.
#include <GLES2/gl2ext.h>
#include <glm/gtc/packing.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cstring>

namespace Orvane::Engine
{
namespace
{

constexpr int LargestAnisotropy = 16;
constexpr float ByteScale = 255.0f;

struct FormatInfo
{
    // In bytes. The other fields are arguments for the `glTexImage` calls.
    std::size_t pixelSize;
    GLint storage;
    GLenum channels;
    GLenum channelType;
};

const FormatInfo& InfoOf(TextureFormat format)
{
    // The rows follow the order of `TextureFormat`, whose value is the index; a new format needs
    // its row at the same place.
    static constexpr std::array<FormatInfo, 5> formats = {{{1, GL_R8, GL_RED, GL_UNSIGNED_BYTE},
                                                           {3, GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE},
                                                           {4, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE},
                                                           {8, GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT},
                                                           {16, GL_RGBA32F, GL_RGBA, GL_FLOAT}}};
    return formats.at(static_cast<std::size_t>(format));
}

Color ReadPixel(TextureFormat format, const std::uint8_t* pixel)
{
    // Channels that a format lacks stay 1: an `Rgb8` pixel is opaque, and an `Alpha8` byte of 51
    // gives (1, 1, 1, 0.2).
    Vector4 value(1.0f);
    if (format == TextureFormat::RgbaFloat)
        std::memcpy(&value.x, pixel, sizeof value);
    else if (format == TextureFormat::RgbaHalf)
    {
        std::uint64_t halves = 0;
        // Copied rather than cast, as the bytes need not be aligned for a 64-bit integer.
        std::memcpy(&halves, pixel, sizeof halves);
        value = glm::unpackHalf4x16(halves);
    }
    else if (format == TextureFormat::Alpha8)
        value.w = *pixel / ByteScale;
    else
    {
        for (int channel = 0; std::cmp_less(channel, InfoOf(format).pixelSize); ++channel)
            value[channel] = pixel[channel] / ByteScale;
    }
    return Color(value);
}

void WritePixel(TextureFormat format, const Color& color, std::uint8_t* pixel)
{
    const Vector4 value = color.ToVector();
    if (format == TextureFormat::RgbaFloat)
        std::memcpy(pixel, glm::value_ptr(value), sizeof value);
    else if (format == TextureFormat::RgbaHalf)
    {
        const std::uint64_t halves = glm::packHalf4x16(value);
        std::memcpy(pixel, &halves, sizeof halves);
    }
    else if (format == TextureFormat::Alpha8)
        *pixel = RoundToInt<std::uint8_t>(color.a * ByteScale);
    else
    {
        // For `Rgb8` the loop ends after three channels, so the colour's alpha is dropped.
        for (int channel = 0; std::cmp_less(channel, InfoOf(format).pixelSize); ++channel)
            pixel[channel] = RoundToInt<std::uint8_t>(value[channel] * ByteScale);
    }
}

void CheckSize(int width, int height, int layerCount)
{
    if (std::min({width, height, layerCount}) < 1 ||
        std::max({width, height, layerCount}) > Picture::mc_LargestSide)
        throw std::invalid_argument(fmt::format("no texture can be {} x {} x {}", width, height, layerCount));
}

bool HasAnisotropy()
{
    // GL answers with null on an error, which counts as no support.
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions && std::strstr(extensions, "GL_EXT_texture_filter_anisotropic");
}

} // namespace

Texture::Texture(const TextureLayout& layout, int layerCount, bool readable)
    : m_LayerCount(layerCount), m_Readable(readable)
{
    Reshape(layout);
}

Texture::Texture(Picture picture)
{
    Load(std::move(picture));
}

Texture& Texture::White()
{
    static Ref<Texture> white;
    if (!white)
        white = Asset::Create<Texture>(Picture{1, 1, {255, 255, 255, 255}});
    return *white;
}

void Texture::Reshape(const TextureLayout& layout)
{
    CheckSize(layout.width, layout.height, m_LayerCount);
    m_Layout = layout;
    // An unreadable texture has no bytes, so its upload passes a null pointer: GL reserves the
    // storage but leaves its content undefined, as suits a texture that the device itself fills.
    m_Bytes.assign(m_Readable ? LayerSize() * m_LayerCount : 0, 0);
    m_PixelsChanged = true;
}

void Texture::SetFilter(FilterMode filter)
{
    m_Filter = filter;
    m_SamplingChanged = true;
}

void Texture::SetWrap(WrapMode wrap)
{
    m_Wrap = wrap;
    m_SamplingChanged = true;
}

void Texture::SetAnisotropy(int level)
{
    // A level of 40 becomes 16, and a negative one 0.
    m_Anisotropy = std::clamp(level, 0, LargestAnisotropy);
    m_SamplingChanged = true;
}

std::size_t Texture::LayerSize() const
{
    return InfoOf(Format()).pixelSize * Width() * Height();
}

std::span<const std::uint8_t> Texture::Bytes(int layer) const
{
    if (!m_Readable)
        throw std::logic_error(fmt::format("the texture \"{}\" is not readable", Name()));
    if (layer < 0 || layer >= m_LayerCount)
        throw std::out_of_range(fmt::format("the texture \"{}\" has no layer {}", Name(), layer));
    // The layers lie one after another: at 4 x 2 pixels of `Rgba8` a layer takes 32 bytes, so
    // layer 1 starts at byte 32.
    return std::span(m_Bytes).subspan(LayerSize() * layer, LayerSize());
}

std::span<std::uint8_t> Texture::EditBytes(int layer)
{
    // Goes through `Bytes` for its checks, which throw before the texture is marked as changed.
    const std::size_t size = Bytes(layer).size();
    m_PixelsChanged = true;
    return std::span(m_Bytes).subspan(size * layer, size);
}

Color Texture::Pixel(int x, int y, int layer) const
{
    // In a texture 4 wide and 2 high, (9, 1) is clamped to (3, 1), which gives index 1 * 4 + 3 =
    // 7.
    const std::size_t index = std::clamp(y, 0, Height() - 1) * Width() + std::clamp(x, 0, Width() - 1);
    return ReadPixel(Format(), &Bytes(layer)[index * InfoOf(Format()).pixelSize]);
}

void Texture::SetPixel(int x, int y, const Color& color, int layer)
{
    if (x >= 0 && x < Width() && y >= 0 && y < Height())
        WritePixel(Format(), color, &EditBytes(layer)[InfoOf(Format()).pixelSize * (y * Width() + x)]);
}

std::vector<Color> Texture::Pixels(int layer) const
{
    const std::span<const std::uint8_t> bytes = Bytes(layer);
    std::vector<Color> colors;
    for (std::size_t offset = 0; offset < bytes.size(); offset += InfoOf(Format()).pixelSize)
        colors.push_back(ReadPixel(Format(), &bytes[offset]));
    return colors;
}

void Texture::SetPixels(std::span<const Color> colors, int layer)
{
    if (std::ssize(colors) != std::ptrdiff_t{Width()} * Height())
        throw std::invalid_argument(
            fmt::format("{} colours do not fit the texture \"{}\"", colors.size(), Name()));
    const std::span<std::uint8_t> bytes = EditBytes(layer);
    for (std::size_t index = 0; index < colors.size(); ++index)
        WritePixel(Format(), colors[index], &bytes[index * InfoOf(Format()).pixelSize]);
}

void Texture::Apply(bool updateMipmaps, bool makeUnreadable)
{
    // Once unreadable, a texture ignores further calls; `Load` makes it readable again.
    if (!m_Readable)
        return;
    m_UpdateMipmaps = updateMipmaps;
    // The bytes are not freed here, because the next upload still needs them; `Upload` drops them
    // afterwards.
    m_Readable = !makeUnreadable;
    m_PixelsChanged = true;
}

void Texture::Load(Picture picture)
{
    // Both checks come before the first change, so a picture that is refused leaves the texture as
    // it was.
    CheckSize(picture.width, picture.height, m_LayerCount);
    if (picture.pixels.size() !=
        std::size_t{Picture::mc_Channels} * picture.width * picture.height * m_LayerCount)
        throw std::invalid_argument("the picture's pixels do not fit its size");
    // The mipmap and linear settings outlive the new picture, while the size and format are
    // replaced.
    m_Layout = {picture.width, picture.height, TextureFormat::Rgba8, m_Layout.mipmaps, m_Layout.linear};
    m_Bytes = std::move(picture.pixels);
    m_Readable = m_PixelsChanged = true;
}

Picture Texture::ToPicture() const
{
    // Takes layer 0, and throws for an unreadable texture.
    const std::span<const std::uint8_t> bytes = Bytes();
    if (Format() == TextureFormat::Rgba8)
        return {Width(), Height(), {bytes.begin(), bytes.end()}};

    const std::vector<Color> colors = Pixels();
    Picture picture{Width(), Height(), std::vector<std::uint8_t>(colors.size() * Picture::mc_Channels)};
    for (std::size_t index = 0; index < colors.size(); ++index)
        WritePixel(TextureFormat::Rgba8, colors[index], &picture.pixels[index * Picture::mc_Channels]);
    return picture;
}

void Texture::Bind() const
{
    const GLenum target = IsArray() ? GL_TEXTURE_2D_ARRAY : GL_TEXTURE_2D;
    // A texture without a GPU object needs its pixels even when no edit is pending. The exchange
    // stands first so that the flag is cleared in either case.
    const bool needsPixels = std::exchange(m_PixelsChanged, false) || !m_Gpu.Exists();
    glBindTexture(target, m_Gpu.Name());
    if (needsPixels)
        Upload(target);
    // Sampling parameters belong to the GL object, so a new object needs them too. Again the
    // exchange comes first, or the flag would stay set after an upload of pixels.
    if (std::exchange(m_SamplingChanged, false) || needsPixels)
        UploadSampling(target);
}

void Texture::Upload(unsigned target) const
{
    const auto& [_, storage, channels, channelType] = InfoOf(Format());
    const void* bytes = m_Bytes.empty() ? nullptr : m_Bytes.data();
    if (IsArray())
        glTexImage3D(target, 0, storage, Width(), Height(), m_LayerCount, 0, channels, channelType, bytes);
    else
        glTexImage2D(target, 0, storage, Width(), Height(), 0, channels, channelType, bytes);

    // Core OpenGL ES cannot filter 32-bit float textures, and `glGenerateMipmap` refuses them.
    const bool hasLevels = m_Layout.mipmaps && m_UpdateMipmaps && Format() != TextureFormat::RgbaFloat;
    const int lastLevel = static_cast<int>(std::log2(std::max(Width(), Height())));
    // A texture of 256 x 64 has levels 0 to 8. Without generated levels the maximum is 0, so that
    // a mipmap filter still finds the texture complete instead of waiting for levels that do not
    // exist.
    glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, hasLevels ? lastLevel : 0);
    if (hasLevels)
        glGenerateMipmap(target);
    // GL has copied the pixels by now. Swapping with an empty vector releases the memory, which
    // `clear` would keep reserved.
    if (!m_Readable)
        std::vector<std::uint8_t>().swap(m_Bytes);
}

void Texture::UploadSampling(unsigned target) const
{
    const bool smooth = m_Filter != FilterMode::Point && Format() != TextureFormat::RgbaFloat;
    const GLint magnify = smooth ? GL_LINEAR : GL_NEAREST;
    const GLint smoothLevels =
        m_Filter == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
    const GLint levels = smooth ? smoothLevels : GL_NEAREST_MIPMAP_NEAREST;
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, magnify);
    // Magnifying never uses mip levels, so the filters that choose among them go to the minifying
    // side alone.
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, m_Layout.mipmaps ? levels : magnify);

    // In the order of `WrapMode`, whose value is the index.
    constexpr std::array<GLint, 3> wraps = {GL_REPEAT, GL_CLAMP_TO_EDGE, GL_MIRRORED_REPEAT};
    for (const GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
        glTexParameteri(target, axis, wraps.at(static_cast<std::size_t>(m_Wrap)));
    // `SetAnisotropy` admits 0, but GL rejects values below 1.
    if (HasAnisotropy())
        glTexParameteri(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::max(m_Anisotropy, 1));

    // The single byte is stored in the red channel. The swizzle makes shaders see white with that
    // byte as alpha, which must agree with what `ReadPixel` returns.
    const bool alphaOnly = Format() == TextureFormat::Alpha8;
    glTexParameteri(target, GL_TEXTURE_SWIZZLE_R, alphaOnly ? GL_ONE : GL_RED);
    glTexParameteri(target, GL_TEXTURE_SWIZZLE_G, alphaOnly ? GL_ONE : GL_GREEN);
    glTexParameteri(target, GL_TEXTURE_SWIZZLE_B, alphaOnly ? GL_ONE : GL_BLUE);
    glTexParameteri(target, GL_TEXTURE_SWIZZLE_A, alphaOnly ? GL_RED : GL_ALPHA);
}

void TextureArray::CopyToLayer(const Texture& source, int layer)
{
    if (source.Width() != Width() || source.Height() != Height() || source.Format() != Format())
        throw std::invalid_argument(
            fmt::format("\"{}\" does not fit the array \"{}\"", source.Name(), Name()));
    // Both textures must be readable. The bytes are copied unconverted, hence the demand for the
    // same format; a source with several layers gives its first.
    std::ranges::copy(source.Bytes(), EditBytes(layer).begin());
}

} // namespace Orvane::Engine
