/*
 * Runs compute kernels through a replaceable Compute: one implementation drives OpenGL ES, the
 * other records requests in memory. ComputeShader::Dispatch checks the kernel and the group
 * counts, then hands over to the current Compute. The device version fetches the kernel's program,
 * compiled on demand, checks its buffers and the group limits, binds the inputs and runs it.
 * Buffers share their access checks in the base class, which calls Write, Read and Free on the
 * concrete type. Wrong arguments throw, while device failures are reported on the console.
 */
#include "engine/render/ComputeShader.h"

#include "engine/base/Console.h"
#include "engine/base/Immortal.h"
#include "engine/render/Graphics.h"
#include "engine/render/ShaderProgram.h"

#include <GLES3/gl31.h>

#include <stdexcept>

namespace Orvane::Engine
{
namespace
{

/// The JSON object in the comment that a compute shader's text may begin with.
struct ComputeHeader
{
    std::string name;
    // A text that does not list kernels has this single one.
    std::vector<std::string> kernels{"main"};

    ORVANE_TYPE(ComputeHeader, void, name, kernels)
};

/// Works on the device of the open window.
class DeviceBuffer final : public ComputeBuffer
{
public:
    // The base constructor has already refused sizes below 1. Storage allocated from a null
    // pointer has undefined content, so zeros are uploaded to keep the promise made by
    // CreateBuffer.
    DeviceBuffer(int count, int stride) : ComputeBuffer(count, stride)
    {
        glBindBuffer(GL_SHADER_STORAGE_BUFFER, m_Buffer.Name());
        glBufferData(GL_SHADER_STORAGE_BUFFER, static_cast<GLsizeiptr>(Size()), nullptr, GL_DYNAMIC_COPY);
        const std::vector<std::byte> zeros(Size());
        glBufferSubData(GL_SHADER_STORAGE_BUFFER, 0, static_cast<GLsizeiptr>(Size()), zeros.data());
    }

    bool BindStorage(unsigned binding) override
    {
        if (!m_Buffer.Exists())
            return false;
        glBindBufferBase(GL_SHADER_STORAGE_BUFFER, binding, m_Buffer.Name());
        return true;
    }

private:
    // CheckAccess has run in SetData, so the bytes fit. They replace the start of the buffer and
    // leave the rest alone.
    void Write(std::span<const std::byte> bytes) override
    {
        if (!m_Buffer.Exists())
            return Console::Error("A compute buffer was written after its graphics device had gone");
        glBindBuffer(GL_SHADER_STORAGE_BUFFER, m_Buffer.Name());
        glBufferSubData(GL_SHADER_STORAGE_BUFFER, 0, static_cast<GLsizeiptr>(bytes.size()), bytes.data());
    }

    void Read(std::span<std::byte> bytes) override
    {
        // Clearing comes first so that both failures below leave zeros and not the caller's old
        // bytes.
        std::ranges::fill(bytes, std::byte{0});
        if (!m_Buffer.Exists())
            return Console::Error("A compute buffer was read after its graphics device had gone");
        glBindBuffer(GL_SHADER_STORAGE_BUFFER, m_Buffer.Name());
        // Mapping without the unsynchronized flag makes OpenGL wait for pending work on the
        // buffer, so this can stall the caller.
        const void* mapped = glMapBufferRange(GL_SHADER_STORAGE_BUFFER, 0,
                                              static_cast<GLsizeiptr>(bytes.size()), GL_MAP_READ_BIT);
        if (!mapped)
            return Console::Error("A compute buffer could not be read back");
        std::memcpy(bytes.data(), mapped, bytes.size());
        // The buffer has to be unmapped before later OpenGL commands may use it, so the copy is
        // taken first.
        glUnmapBuffer(GL_SHADER_STORAGE_BUFFER);
    }

    // Release calls this each time, so it may run on an object that has already been released.
    void Free() override { m_Buffer.Release(); }

    GpuObject m_Buffer{GpuObject::Kind::Buffer};
};

class DeviceCompute final : public Compute
{
public:
    Ref<ComputeShader> LoadShader(std::string name, std::string source) override
    {
        if (!Gpu::CanCompute())
        {
            Console::Error(fmt::format("The compute shader \"{}\" cannot be used: {}", name,
                                       Gpu::IsAvailable()
                                           ? "the graphics device does not run compute shaders"
                                           : "there is no graphics device, because no window is open"));
            return {};
        }
        const Ref<ComputeShader> shader = Asset::Create<ComputeShader>(std::move(name), std::move(source));
        // Every kernel is compiled while loading, so a bad one shows up here and not at its first
        // dispatch. The programs stay cached in the shader.
        for (int kernel = 0; kernel < static_cast<int>(shader->Kernels().size()); ++kernel)
        {
            if (!shader->Program(kernel))
            {
                // Program has already reported the error. The half-usable asset is destroyed at
                // once, since the caller gets only an empty reference.
                DestroyNow(shader);
                return {};
            }
        }
        return shader;
    }

    std::shared_ptr<ComputeBuffer> CreateBuffer(int count, int stride) override
    {
        // Checked before the device, so a wrong size throws even when there is no window.
        if (count < 1 || stride < 1)
            throw std::invalid_argument(
                fmt::format("A compute buffer of {} elements of {} bytes", count, stride));
        if (!Gpu::CanCompute())
        {
            Console::Error("A compute buffer needs a graphics device that runs compute shaders");
            return nullptr;
        }
        return std::make_shared<DeviceBuffer>(count, stride);
    }

    void Dispatch(ComputeShader& shader, int kernel, const std::array<int, 3>& groups) override
    {
        ShaderProgram* program = shader.Program(kernel);
        // The failed compilation has been reported by Program, so nothing is added here.
        if (!program)
            return;
        const std::string& name = shader.Kernels()[kernel];
        const PropertyBlock inputs = shader.Inputs(kernel);
        if (const std::optional<std::string> missing = program->MissingBuffer(inputs))
        {
            return Console::Error(
                fmt::format("The kernel \"{}\" of \"{}\" was not run: it has no buffer \"{}\"", name,
                            shader.Name(), *missing));
        }
        // Each axis has its own limit. OpenGL would reject a larger count with an error flag and
        // run nothing; checking first gives a message with both numbers.
        for (GLuint axis = 0; axis < groups.size(); ++axis)
        {
            GLint most = 0;
            glGetIntegeri_v(GL_MAX_COMPUTE_WORK_GROUP_COUNT, axis, &most);
            if (groups[axis] > most)
            {
                return Console::Error(
                    fmt::format("The kernel \"{}\" of \"{}\" was not run: {} groups are more than {}", name,
                                shader.Name(), groups[axis], most));
            }
        }
        // A kernel draws no object, so the matrix is the identity.
        program->Use(inputs, Matrix4(1.0f));
        glDispatchCompute(groups[0], groups[1], groups[2]);
        // Makes the kernel's writes visible to later storage-block access and to buffer updates
        // and mappings, which Read depends on. Using the results in another way, such as for
        // vertices, would need a further barrier bit.
        glMemoryBarrier(GL_SHADER_STORAGE_BARRIER_BIT | GL_BUFFER_UPDATE_BARRIER_BIT);
    }
};

struct ComputeState
{
    std::shared_ptr<Compute> current;
};

} // namespace

// Runs before any derived constructor body, so device and recorder buffers alike are refused
// before they allocate.
ComputeBuffer::ComputeBuffer(int count, int stride) : m_Count(count), m_Stride(stride)
{
    if (count < 1 || stride < 1)
        throw std::invalid_argument(
            fmt::format("A compute buffer of {} elements of {} bytes", count, stride));
}

void ComputeBuffer::CheckAccess(std::size_t bytes) const
{
    if (m_Released)
        throw std::logic_error("The compute buffer has been released");
    // For 4 elements of 16 bytes, 32 bytes pass, 40 fail as they end inside an element, and 80
    // fail as they exceed 64. An empty span passes.
    if (bytes > Size() || bytes % static_cast<std::size_t>(m_Stride) != 0)
    {
        throw std::invalid_argument(fmt::format(
            "{} bytes do not fit a compute buffer of {} elements of {} bytes", bytes, m_Count, m_Stride));
    }
}

void ComputeBuffer::SetData(std::span<const std::byte> bytes)
{
    CheckAccess(bytes.size());
    Write(bytes);
}

void ComputeBuffer::GetData(std::span<std::byte> bytes)
{
    CheckAccess(bytes.size());
    Read(bytes);
}

// Free runs on repeated calls too. The flag then makes SetData and GetData throw.
void ComputeBuffer::Release()
{
    Free();
    m_Released = true;
}

ComputeShader::ComputeShader(std::string name, std::string source) : m_Source(std::move(source))
{
    auto header = ReadShaderHeader<ComputeHeader>(m_Source, name);
    // The name is moved only now, after the header reader has used it. A name in the header wins
    // over the one passed in.
    SetName(header.name.empty() ? std::move(name) : std::move(header.name));
    if (header.kernels.empty())
        throw std::invalid_argument(fmt::format("The compute shader \"{}\" names no kernel", Name()));
    m_Kernels = std::move(header.kernels);
    // These three lists run parallel to the kernels: one index picks a kernel's buffers, program
    // and error flag.
    m_Buffers.resize(m_Kernels.size());
    m_Programs.resize(m_Kernels.size());
    m_Reported.resize(m_Kernels.size());
}

// Defined here because the header only declares ShaderProgram, and destroying the unique pointers
// needs the complete type.
ComputeShader::~ComputeShader() = default;

int ComputeShader::FindKernel(std::string_view name) const
{
    const auto found = std::ranges::find(m_Kernels, name);
    // With duplicate names the first kernel is found.
    return found == m_Kernels.end() ? -1 : static_cast<int>(found - m_Kernels.begin());
}

void ComputeShader::SetBuffer(int kernel, PropertyID id, std::shared_ptr<ComputeBuffer> buffer)
{
    if (!HasKernel(kernel))
        throw std::out_of_range(fmt::format("The compute shader \"{}\" has no kernel {}", Name(), kernel));
    m_Buffers[kernel].SetBuffer(id, std::move(buffer));
}

PropertyBlock ComputeShader::Inputs(int kernel) const
{
    // Works on a copy, so merging a kernel's buffers leaves the shared values untouched. For a
    // kernel that does not exist, the values alone come back.
    PropertyBlock inputs = m_Values;
    if (HasKernel(kernel))
        inputs.Merge(m_Buffers[kernel]);
    return inputs;
}

void ComputeShader::Dispatch(int kernel, int x, int y, int z)
{
    // Compute implementations index the kernel list without checking, so this test has to come
    // before the call.
    if (!HasKernel(kernel))
        throw std::out_of_range(fmt::format("The compute shader \"{}\" has no kernel {}", Name(), kernel));
    if (x < 0 || y < 0 || z < 0)
        throw std::invalid_argument(fmt::format("A dispatch of {} × {} × {} groups", x, y, z));
    Compute::Current().Dispatch(*this, kernel, {x, y, z});
    // Also reached when the device reported an error and ran nothing, since that is an ordinary
    // return.
    Graphics::Invalidate();
}

ShaderProgram* ComputeShader::Program(int kernel) const
{
    if (!HasKernel(kernel))
        return nullptr;
    std::unique_ptr<ShaderProgram>& program = m_Programs[kernel];
    // A program that no longer exists on the device is compiled again. A kernel that failed once
    // is not retried, which keeps its error from being repeated at every dispatch.
    if ((program && program->Exists()) || m_Reported[kernel])
        return program.get();

    const std::string& name = m_Kernels[kernel];
    try
    {
        // The kernel "Fill" gets "#define Fill main", which turns its function into the entry
        // point. A kernel already called "main" needs no define.
        const std::string defines = name == "main" ? "" : fmt::format("#define {} main\n", name);
        program = std::make_unique<ShaderProgram>(ComputeStage{}, m_Source, defines);
    }
    catch (const std::runtime_error& error)
    {
        // An outdated program may still be held here, as the assignment did not take place.
        // Dropping it makes the result null.
        program.reset();
        m_Reported[kernel] = true;
        Console::Error(
            fmt::format("The kernel \"{}\" of \"{}\" does not compile: {}", name, Name(), error.what()));
    }
    return program.get();
}

Compute& Compute::Current()
{
    std::shared_ptr<Compute>& current = Immortal<ComputeState>().current;
    // The device version is made on first use, and again after SetCurrent has been given null.
    if (!current)
        current = std::make_shared<DeviceCompute>();
    return *current;
}

void Compute::SetCurrent(std::shared_ptr<Compute> compute)
{
    Immortal<ComputeState>().current = std::move(compute);
}

Ref<ComputeShader> ComputeRecorder::LoadShader(std::string name, std::string source)
{
    // No kernel is compiled, but the constructor still reads the header, so a malformed one throws
    // here too.
    return Asset::Create<ComputeShader>(std::move(name), std::move(source));
}

std::shared_ptr<ComputeBuffer> ComputeRecorder::CreateBuffer(int count, int stride)
{
    // The recorder shares ownership, so a buffer can still be inspected after its user has let go
    // of it.
    return m_Buffers.emplace_back(std::make_shared<Buffer>(count, stride));
}

void ComputeRecorder::Dispatch(ComputeShader& shader, int kernel, const std::array<int, 3>& groups)
{
    // Inputs returns its own block, so values set on the shader later do not alter the record.
    m_Dispatches.push_back({&shader, shader.Kernels()[kernel], groups, shader.Inputs(kernel)});
}

// The base is initialised first, so Size() is already valid when the zeroed content is allocated.
ComputeRecorder::Buffer::Buffer(int count, int stride) : ComputeBuffer(count, stride), m_Content(Size()) {}

bool ComputeRecorder::Buffer::BindStorage(unsigned /*binding*/)
{
    return false;
}

void ComputeRecorder::Buffer::Write(std::span<const std::byte> bytes)
{
    std::ranges::copy(bytes, m_Content.begin());
    // Only accepted uploads are listed, because CheckAccess throws before Write is reached.
    m_Uploads.push_back(bytes.size());
}

void ComputeRecorder::Buffer::Read(std::span<std::byte> bytes)
{
    std::copy_n(m_Content.begin(), bytes.size(), bytes.begin());
}

void ComputeRecorder::Buffer::Free()
{
    // The content is kept, so it can still be read through Content() after a release.
    ++m_Releases;
}

} // namespace Orvane::Engine
