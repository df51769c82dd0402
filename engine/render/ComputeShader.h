#pragma once

#include "engine/render/PropertyBlock.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <span>
#include <type_traits>

namespace Orvane::Engine
{

class ShaderProgram;

/// A structured buffer of `Count()` elements of `Stride()` bytes that compute kernels read and write and
/// shaders read as a storage block. `Compute::CreateBuffer` makes it. Main thread only.
class ComputeBuffer
{
public:
    ComputeBuffer(const ComputeBuffer&) = delete;
    ComputeBuffer& operator=(const ComputeBuffer&) = delete;
    virtual ~ComputeBuffer() = default;

    int Count() const { return m_Count; }
    int Stride() const { return m_Stride; }
    std::size_t Size() const
    {
        return static_cast<std::size_t>(m_Count) * static_cast<std::size_t>(m_Stride);
    }

    /// False once released.
    bool IsValid() const { return !m_Released; }

    /// Writes whole elements from the first one on; what follows them keeps its content. Throws
    /// `std::invalid_argument` when `bytes` holds more than the buffer or a part of an element, and
    /// `std::logic_error` once the buffer is released.
    void SetData(std::span<const std::byte> bytes);

    template <class T>
    requires std::is_standard_layout_v<T>
    void SetData(std::span<const T> records) { SetData(std::as_bytes(records)); }

    /// Reads from the first element on, once the work dispatched so far has finished. Throws as `SetData`.
    void GetData(std::span<std::byte> bytes);

    template <class T>
    requires std::is_standard_layout_v<T>
    void GetData(std::span<T> records) { GetData(std::as_writable_bytes(records)); }

    /// Gives the memory back. Releasing again does nothing.
    void Release();

    /// For the renderer: makes the buffer the storage block at `binding`; false when it holds no device
    /// memory.
    virtual bool BindStorage(unsigned binding) = 0;

protected:
    ComputeBuffer(int count, int stride);

private:
    void CheckAccess(std::size_t bytes) const;

    virtual void Write(std::span<const std::byte> bytes) = 0;
    virtual void Read(std::span<std::byte> bytes) = 0;
    /// Runs on every `Release`.
    virtual void Free() = 0;

    int m_Count;
    int m_Stride;
    bool m_Released = false;
};

/// A GLSL ES 3.1 compute program with one or more kernels, in one text that may begin with a JSON comment
/// giving its name (by default the file's) and its kernels (by default one, "main"). Each kernel is compiled
/// on its own, with its name defined as `main`:
///
///     /*{"name": "Game/Fill", "kernels": ["Fill"]}*/
///     layout(local_size_x = 64) in;
///     layout(std430, binding = 0) buffer values { float value[]; };
///     uniform float amount;
///     void Fill() { value[gl_GlobalInvocationID.x] = amount; }
///
/// Values set on the shader serve every kernel; buffers are set for one kernel. `Compute::LoadShader` makes
/// one. Main thread only.
class ComputeShader final : public Asset
{
public:
    /// Throws `JsonError` for a malformed header, and `std::invalid_argument` when it names no kernel.
    ComputeShader(std::string name, std::string source);
    ~ComputeShader() override;

    const std::string& Source() const { return m_Source; }
    std::span<const std::string> Kernels() const { return m_Kernels; }

    /// The index of the kernel of that name; -1 when there is none.
    int FindKernel(std::string_view name) const;
    bool HasKernel(int kernel) const { return kernel >= 0 && kernel < static_cast<int>(m_Kernels.size()); }

    void SetInt(PropertyID id, int value) { m_Values.SetInt(id, value); }
    void SetFloat(PropertyID id, float value) { m_Values.SetFloat(id, value); }
    void SetVector(PropertyID id, const Vector4& value) { m_Values.SetVector(id, value); }
    /// Throws `std::out_of_range` for a kernel that it lacks.
    void SetBuffer(int kernel, PropertyID id, std::shared_ptr<ComputeBuffer> buffer);

    /// What a dispatch of the kernel sees: the values, and its buffers.
    PropertyBlock Inputs(int kernel) const;

    /// Runs the kernel over x × y × z groups on the current `Compute`. Throws `std::out_of_range` for a
    /// kernel that it lacks and `std::invalid_argument` for a negative count.
    void Dispatch(int kernel, int x, int y, int z);

    /// For the device: the kernel's program, compiled on first use; null when it does not compile, which is
    /// reported once.
    ShaderProgram* Program(int kernel) const;

private:
    std::string m_Source;
    std::vector<std::string> m_Kernels;
    PropertyBlock m_Values;
    std::vector<PropertyBlock> m_Buffers;
    mutable std::vector<std::unique_ptr<ShaderProgram>> m_Programs;
    mutable std::vector<bool> m_Reported;

    ORVANE_TYPE(ComputeShader, Asset)
};

/// The compute work of the graphics device. The one in use is that of the open window, until a test sets
/// another, such as a `ComputeRecorder`. Main thread only.
class Compute
{
public:
    virtual ~Compute() = default;

    static Compute& Current();
    /// Null goes back to the graphics device.
    static void SetCurrent(std::shared_ptr<Compute> compute);

    /// A shader whose every kernel compiles; null, with the reason reported, when the device cannot run
    /// compute shaders or the text does not compile.
    virtual Ref<ComputeShader> LoadShader(std::string name, std::string source) = 0;

    /// A buffer whose content is zero; null, with the reason reported, when no device can hold it. Throws
    /// `std::invalid_argument` for a count or a stride below 1.
    virtual std::shared_ptr<ComputeBuffer> CreateBuffer(int count, int stride) = 0;

    /// Called by `ComputeShader::Dispatch` with a kernel that the shader has.
    virtual void Dispatch(ComputeShader& shader, int kernel, const std::array<int, 3>& groups) = 0;
};

/// Takes the device's place in tests: it compiles nothing and runs nothing, keeps buffers in memory and
/// records what it is asked.
class ComputeRecorder final : public Compute
{
public:
    class Buffer;

    struct DispatchRecord
    {
        Ref<ComputeShader> shader;
        std::string kernel;
        std::array<int, 3> groups{};
        /// The values and buffers that the kernel saw.
        PropertyBlock inputs;
    };

    Ref<ComputeShader> LoadShader(std::string name, std::string source) override;
    std::shared_ptr<ComputeBuffer> CreateBuffer(int count, int stride) override;
    void Dispatch(ComputeShader& shader, int kernel, const std::array<int, 3>& groups) override;

    /// Every buffer made, in order.
    const std::vector<std::shared_ptr<Buffer>>& Buffers() const { return m_Buffers; }
    const std::vector<DispatchRecord>& Dispatches() const { return m_Dispatches; }

private:
    std::vector<std::shared_ptr<Buffer>> m_Buffers;
    std::vector<DispatchRecord> m_Dispatches;
};

/// A buffer of a `ComputeRecorder`, in memory.
class ComputeRecorder::Buffer final : public ComputeBuffer
{
public:
    Buffer(int count, int stride);

    bool BindStorage(unsigned binding) override;

    const std::vector<std::byte>& Content() const { return m_Content; }
    /// The size in bytes of each upload, in order.
    const std::vector<std::size_t>& Uploads() const { return m_Uploads; }
    /// How often it was asked to be released.
    int Releases() const { return m_Releases; }

    template <class T>
    std::vector<T> ContentAs() const
    {
        std::vector<T> records(m_Content.size() / sizeof(T));
        std::memcpy(static_cast<void*>(records.data()), m_Content.data(), records.size() * sizeof(T));
        return records;
    }

private:
    void Write(std::span<const std::byte> bytes) override;
    void Read(std::span<std::byte> bytes) override;
    void Free() override;

    std::vector<std::byte> m_Content;
    std::vector<std::size_t> m_Uploads;
    int m_Releases = 0;
};

} // namespace Orvane::Engine
