#pragma once

#include "engine/render/PropertyBlock.h"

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

/// One compiled variant of a shader, which knows what its uniforms and per-instance inputs want.
class ShaderProgram
{
public:
    /// Throws `std::runtime_error` with the compiler's message.
    ShaderProgram(const std::string& source, const std::string& defines);

    /// False once the device that compiled it is gone.
    bool Exists() const { return m_Program.Exists(); }

    /// Makes the program current. What `properties` lacks comes from the globals.
    void Use(const PropertyBlock& properties, const Matrix4& viewProjection);

    /// Points the bound vertex array at the instances' data, and away from it again.
    void BindInstances(std::span<const Matrix4> matrices, const PropertyBlock& properties);
    void UnbindInstances() const;

private:
    struct Variable
    {
        PropertyID id;
        int location = 0;
        unsigned type = 0;
        int count = 1;
    };

    void PlaceInstanceInputs();
    void FindUniforms();
    void SetUniform(const Variable& uniform, const PropertyBlock& source, int& textureUnit);
    std::span<const Vector4> Vectors(const PropertyBlock& source, PropertyID id, std::size_t count);

    GpuObject m_Program{GpuObject::Kind::Program};
    GpuObject m_Instances{GpuObject::Kind::Buffer};
    int m_ViewProjection = -1;
    std::vector<Variable> m_Uniforms;
    std::vector<Variable> m_InstanceInputs;
    std::vector<Vector4> m_Padded;
};

} // namespace Orvane::Engine
