#pragma once

#include <cstddef>

namespace Orvane::Engine
{

/// The graphics device, which exists while a window is open. Without it resources can still be made and
/// draws are still recorded, but no pixel is touched.
class Gpu
{
public:
    static bool IsAvailable();

    /// For the work that has no meaning without pixels: throws `std::runtime_error` when there is no device.
    static void Require();

    /// The longest side of a texture.
    static int MaxTextureSize();

    /// Whether the device runs compute shaders; false without a device.
    static bool CanCompute();

    /// Draws reach the device in scenes of up to this many vertices (indices drawn, over all instances), or
    /// of one draw that is larger alone. A device that draws on threads of its own and is never waited for
    /// keeps taking draws far ahead of its drawing, and holds the memory of every draw that it has not
    /// carried out yet; one that is handed every draw as a scene of its own sets up, shares out and clears a
    /// scene for each. A scene of this size takes ten of the field's batches of a thousand quads.
    static constexpr std::size_t mc_SceneVertices = std::size_t{1} << 16;

    /// Comes before a draw of `vertices`: hands the open scene to the device first if the draw would take it
    /// past the bound.
    static void BeginDraw(std::size_t vertices);

    /// Comes after a draw: ends the scene once it has reached the bound.
    static void EndDraw();

    /// Hands the open scene to the device, if any draw is in it, and waits until the device has carried out
    /// the scene before, so that the device is never more than one scene behind. The renderer ends a scene at
    /// the end of every frame's drawing, so that the device carries out the last draws while the next frame
    /// is prepared.
    static void EndScene();

private:
    friend class Window;

    static void Attach();
    static void Detach();
};

/// Owns one object on the device. The object is made on first use, and goes with the device.
class GpuObject
{
public:
    enum class Kind
    {
        Buffer,
        VertexArray,
        Texture,
        Renderbuffer,
        Framebuffer,
        Program,
    };

    explicit GpuObject(Kind kind) : m_Kind(kind) {}
    GpuObject(const GpuObject&) = delete;
    GpuObject& operator=(const GpuObject&) = delete;
    ~GpuObject() { Release(); }

    bool Exists() const;
    unsigned Name();
    void Release();

private:
    Kind m_Kind;
    unsigned m_Name = 0;
    int m_Device = 0;
};

} // namespace Orvane::Engine
