#pragma once

#include "engine/base/Json.h"
#include "engine/render/InstanceRepeats.h"
#include "engine/render/PropertyBlock.h"

#include <optional>

namespace Orvane::Engine
{

/// The fixed locations of the vertex inputs that every shader has.
enum VertexInput : unsigned
{
    PositionInput,
    NormalInput,
    ColorInput,
    UVInput,
    SecondUVInput,
    /// Takes four locations, one a column.
    ModelInput,
};

/// Marks a program of one compute stage.
struct ComputeStage
{
};

/// One compiled variant of a shader, which knows what its uniforms, storage blocks and per-instance inputs
/// want.
class ShaderProgram
{
public:
    /// Throws `std::runtime_error` with the compiler's message.
    ShaderProgram(const std::string& source, const std::string& defines);
    ShaderProgram(ComputeStage, const std::string& source, const std::string& defines);

    /// False once the device that compiled it is gone.
    bool Exists() const { return m_Program.Exists(); }

    /// Makes the program current. What `properties` lacks comes from the globals. A storage block without a
    /// live buffer is left unbound.
    void Use(const PropertyBlock& properties, const Matrix4& viewProjection);

    /// The name of the first storage block that neither `properties` nor the globals give a live buffer.
    std::optional<std::string> MissingBuffer(const PropertyBlock& properties) const;

    /// Whether two instances of a draw with the same matrix and the same inputs can still look apart: the
    /// program reads an instance's place in its draw, or storage that it may index by it or write.
    bool TellsInstancesApart() const { return m_TellsInstancesApart; }

    /// Takes the instances' data for the next `BindInstances`, and returns how many instances that draws.
    /// With `leaveOutRepeats`, an instance that a later one repeats bit for bit is left out.
    std::size_t GatherInstances(std::span<const Matrix4> matrices, const PropertyBlock& properties,
                                bool leaveOutRepeats);

    /// Points the bound vertex array at the gathered instances' data, and away from it again. The data that
    /// was gathered must still live.
    void BindInstances();
    void UnbindInstances() const;

private:
    struct Variable
    {
        PropertyID id;
        /// The binding point of a storage block.
        int location = 0;
        unsigned type = 0;
        int count = 1;
    };

    void PlaceInstanceInputs();
    void FindUniforms();
    void FindStorageBlocks();
    std::shared_ptr<ComputeBuffer> StorageFor(const Variable& block, const PropertyBlock& properties) const;
    void SetUniform(const Variable& uniform, const PropertyBlock& source, int& textureUnit);
    static std::span<const Vector4> Vectors(const PropertyBlock& source, PropertyID id, std::size_t count,
                                            std::vector<Vector4>& padded);

    GpuObject m_Program{GpuObject::Kind::Program};
    GpuObject m_Instances{GpuObject::Kind::Buffer};
    int m_ViewProjection = -1;
    std::vector<Variable> m_Uniforms;
    std::vector<Variable> m_InstanceInputs;
    std::vector<Variable> m_StorageBlocks;
    std::vector<std::string> m_StorageNames;
    std::vector<Vector4> m_Padded;
    bool m_TellsInstancesApart = false;

    /// What the next draw's instances read, and room for the inputs' padded or kept values.
    std::span<const Matrix4> m_Matrices;
    std::vector<std::span<const Vector4>> m_Inputs;
    std::vector<std::vector<Vector4>> m_InputValues;
    std::vector<Matrix4> m_KeptMatrices;
    std::vector<std::vector<Vector4>> m_KeptInputs;
    InstanceRepeats m_Repeats;
};

/// Reads the JSON object in the comment that a shader's text may begin with; an empty `Header` without one.
/// Throws `JsonError` when it is malformed.
template <class Header>
Header ReadShaderHeader(std::string_view source, std::string_view name)
{
    constexpr std::string_view Opening = "/*";
    if (!source.starts_with("/*{"))
        return {};
    source.remove_prefix(Opening.size());
    return FromJson<Header>(source.substr(0, source.find("*/")), name);
}

} // namespace Orvane::Engine
