#pragma once

#include "engine/render/Texture.h"

namespace Orvane::Engine
{

/// A texture that is drawn into. Its pixels live on the device alone; to see them, read them back.
/// Everything that touches them throws `std::runtime_error` when there is no device.
class RenderTarget final : public Texture
{
public:
    RenderTarget() : RenderTarget(TextureLayout{}) {}
    /// The layout's mipmaps are ignored. With `depth` there is a 24-bit depth buffer and a stencil buffer.
    explicit RenderTarget(TextureLayout layout, bool depth = false);

    /// What was drawn is lost.
    void Resize(int width, int height);

    void Clear(const Color& color);

    /// Replaces the whole picture by `source`, stretched to fit.
    void CopyFrom(const Texture& source);

    /// Copies into `destination` the pixels of its size whose bottom left corner is at (x, y) here. Those of
    /// its pixels that fall outside this target stay as they are.
    void ReadInto(Texture& destination, int x = 0, int y = 0);
    Picture ReadPicture();

    /// For the renderer: makes this the target of drawing and reading.
    void Activate();

private:
    bool m_HasDepth = false;
    GpuObject m_Framebuffer{GpuObject::Kind::Framebuffer};
    GpuObject m_Depth{GpuObject::Kind::Renderbuffer};

    ORVANE_TYPE(RenderTarget, Texture)
};

} // namespace Orvane::Engine
