#pragma once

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

    /// Ends a draw on the device: waits until the device has carried out the draw before it, and lets it
    /// carry out this one while the next is prepared. A device that draws on threads of its own and is never
    /// waited for keeps taking draws far ahead of its drawing, and holds the memory of every draw that it has
    /// not carried out yet.
    static void EndDraw();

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
