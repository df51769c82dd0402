#pragma once

#include "engine/base/Json.h"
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

    /// Points the bound vertex array at the instances' data, and away from it again.
    void BindInstances(std::span<const Matrix4> matrices, const PropertyBlock& properties);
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
    std::span<const Vector4> Vectors(const PropertyBlock& source, PropertyID id, std::size_t count);

    GpuObject m_Program{GpuObject::Kind::Program};
    GpuObject m_Instances{GpuObject::Kind::Buffer};
    int m_ViewProjection = -1;
    std::vector<Variable> m_Uniforms;
    std::vector<Variable> m_InstanceInputs;
    std::vector<Variable> m_StorageBlocks;
    std::vector<std::string> m_StorageNames;
    std::vector<Vector4> m_Padded;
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
