#include "engine/render/RenderTarget.h"

#include "engine/math/Matrix.h"
#include "engine/render/Pipeline.h"

#include <GLES3/gl31.h>

namespace Orvane::Engine
{
namespace
{

TextureLayout WithoutMipmaps(TextureLayout layout)
{
    layout.mipmaps = false;
    return layout;
}

std::vector<Color> ReadColors(const PixelRect& area, TextureFormat format)
{
    std::vector<Color> colors(static_cast<std::size_t>(area.width) * area.height);
    if (HoldsFloats(format))
    {
        glReadPixels(area.x, area.y, area.width, area.height, GL_RGBA, GL_FLOAT, colors.data());
        return colors;
    }
    std::vector<Color32> pixels(colors.size());
    glReadPixels(area.x, area.y, area.width, area.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::ranges::transform(pixels, colors.begin(), &ToColor);
    return colors;
}

} // namespace

RenderTarget::RenderTarget(TextureLayout layout, bool depth)
    : Texture(WithoutMipmaps(layout), 1, false), m_HasDepth(depth)
{
    SetWrap(WrapMode::Clamp);
}

void RenderTarget::Resize(int width, int height)
{
    if (width == Width() && height == Height())
        return;
    Reshape({width, height, Format(), false, Layout().linear});
    m_Framebuffer.Release();
}

void RenderTarget::Activate()
{
    const bool isReady = m_Framebuffer.Exists();
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer.Name());
    if (isReady)
        return;

    Bind();
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_Gpu.Name(), 0);
    if (m_HasDepth)
    {
        glBindRenderbuffer(GL_RENDERBUFFER, m_Depth.Name());
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, Width(), Height());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  m_Depth.Name());
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        m_Framebuffer.Release();
        throw std::runtime_error(fmt::format("the device cannot draw into {} x {} pixels of the format {}",
                                             Width(), Height(), Format()));
    }
}

void RenderTarget::Clear(const Color& color)
{
    Pipeline::Begin(*this, {0, 0, Width(), Height()}, color);
}

void RenderTarget::CopyFrom(const Texture& source)
{
    DrawCall call;
    call.mesh = &Mesh::Quad();
    call.shader = Shader::Find(Shader::mc_Unlit);
    call.state = {.depthTest = false, .depthWrite = false};
    call.properties = call.shader->Defaults();
    call.properties.SetTexture(Material::mc_MainTexture, const_cast<Texture*>(&source));
    call.matrices.emplace_back();
    Pipeline::Begin(*this, {0, 0, Width(), Height()}, std::nullopt);
    Pipeline::Draw(call, Orthographic(-0.5f, 0.5f, -0.5f, 0.5f, -1.0f, 1.0f));
}

void RenderTarget::ReadInto(Texture& destination, int x, int y)
{
    Activate();
    const auto inside = [](std::int64_t coordinate, int size) {
        return static_cast<int>(std::clamp<std::int64_t>(coordinate, 0, size));
    };
    PixelRect area{inside(x, Width()), inside(y, Height())};
    area.width = inside(std::int64_t{x} + destination.Width(), Width()) - area.x;
    area.height = inside(std::int64_t{y} + destination.Height(), Height()) - area.y;

    const std::vector<Color> colors = ReadColors(area, Format());
    for (int row = 0; row < area.height; ++row)
    {
        for (int column = 0; column < area.width; ++column)
            destination.SetPixel(area.x - x + column, area.y - y + row, colors[row * area.width + column]);
    }
}

Picture RenderTarget::ReadPicture()
{
    if (HoldsFloats(Format()))
        throw std::logic_error("a target of floats can only be read into a texture");
    Activate();
    Picture picture{Width(), Height()};
    picture.pixels.resize(std::size_t{Picture::mc_Channels} * Width() * Height());
    glReadPixels(0, 0, Width(), Height(), GL_RGBA, GL_UNSIGNED_BYTE, picture.pixels.data());
    return picture;
}

} // namespace Orvane::Engine
