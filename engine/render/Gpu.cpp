#include "engine/render/Gpu.h"

#include <GLES3/gl31.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <utility>

namespace Orvane::Engine
{
namespace
{

constexpr int GuaranteedTextureSize = 2048;

/// Devices are numbered from 1, so that a name is never used on a later device than the one that gave it.
int currentDevice = 0;
int devicesSoFar = 0;

/// Signalled once the device has carried out the last scene handed to it.
GLsync lastScene = nullptr;

/// The vertices drawn into the scene that has not been handed to the device yet.
std::size_t openVertices = 0;

/// Long enough for any scene; a device that takes longer has stopped, and drawing goes on without waiting.
constexpr std::uint64_t DrawWaitNanoseconds = 10'000'000'000;

GLuint Generate(GpuObject::Kind kind)
{
    GLuint name = 0;
    switch (kind)
    {
    case GpuObject::Kind::Buffer:
        glGenBuffers(1, &name);
        break;
    case GpuObject::Kind::VertexArray:
        glGenVertexArrays(1, &name);
        break;
    case GpuObject::Kind::Texture:
        glGenTextures(1, &name);
        break;
    case GpuObject::Kind::Renderbuffer:
        glGenRenderbuffers(1, &name);
        break;
    case GpuObject::Kind::Framebuffer:
        glGenFramebuffers(1, &name);
        break;
    case GpuObject::Kind::Program:
        name = glCreateProgram();
        break;
    }
    return name;
}

void Delete(GpuObject::Kind kind, GLuint name)
{
    switch (kind)
    {
    case GpuObject::Kind::Buffer:
        return glDeleteBuffers(1, &name);
    case GpuObject::Kind::VertexArray:
        return glDeleteVertexArrays(1, &name);
    case GpuObject::Kind::Texture:
        return glDeleteTextures(1, &name);
    case GpuObject::Kind::Renderbuffer:
        return glDeleteRenderbuffers(1, &name);
    case GpuObject::Kind::Framebuffer:
        return glDeleteFramebuffers(1, &name);
    case GpuObject::Kind::Program:
        return glDeleteProgram(name);
    }
}

} // namespace

bool Gpu::IsAvailable()
{
    return currentDevice != 0;
}

void Gpu::Require()
{
    if (!IsAvailable())
        throw std::runtime_error("there is no graphics device, because no window is open");
}

int Gpu::MaxTextureSize()
{
    GLint size = GuaranteedTextureSize;
    if (IsAvailable())
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size;
}

bool Gpu::CanCompute()
{
    if (!IsAvailable())
        return false;
    GLint major = 0;
    GLint minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    if (major < 3 || (major == 3 && minor < 1))
        return false;
    while (glGetError() != GL_NO_ERROR)
    {
    }
    GLint invocations = 0;
    glGetIntegerv(GL_MAX_COMPUTE_WORK_GROUP_INVOCATIONS, &invocations);
    return glGetError() == GL_NO_ERROR && invocations > 0;
}

void Gpu::BeginDraw(std::size_t vertices)
{
    if (!IsAvailable())
        return;
    if (openVertices > 0 && openVertices + vertices > mc_SceneVertices)
        EndScene();
    openVertices += vertices;
}

void Gpu::EndDraw()
{
    if (openVertices >= mc_SceneVertices)
        EndScene();
}

void Gpu::EndScene()
{
    if (!IsAvailable() || openVertices == 0)
        return;
    openVertices = 0;
    const GLsync before = std::exchange(lastScene, glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
    if (!before)
        return;
    // The flush hands this scene to the device as well.
    glClientWaitSync(before, GL_SYNC_FLUSH_COMMANDS_BIT, DrawWaitNanoseconds);
    glDeleteSync(before);
}

void Gpu::Attach()
{
    currentDevice = ++devicesSoFar;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDisable(GL_DITHER);
}

void Gpu::Detach()
{
    if (lastScene && IsAvailable())
        glDeleteSync(lastScene);
    lastScene = nullptr;
    openVertices = 0;
    currentDevice = 0;
}

bool GpuObject::Exists() const
{
    return m_Device != 0 && m_Device == currentDevice;
}

unsigned GpuObject::Name()
{
    if (!Exists())
    {
        Gpu::Require();
        m_Name = Generate(m_Kind);
        m_Device = currentDevice;
    }
    return m_Name;
}

void GpuObject::Release()
{
    if (Exists())
        Delete(m_Kind, m_Name);
    m_Device = 0;
}

} // namespace Orvane::Engine
