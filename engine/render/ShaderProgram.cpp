/*
 * Compiles and links GLSL and feeds the program its uniforms, storage buffers and per-instance
 * inputs. Construction asks the linked program what it declares and keeps lists of it, so setting
 * values needs no further name lookups. For instances, GatherInstances chooses the matrices and
 * inputs, BindInstances uploads them and points the attributes at them, and UnbindInstances turns
 * these off after the draw. Use looks in the given properties first and then in the shader
 * globals. A failed compile or link throws with the driver's log.
 */
#include "engine/render/ShaderProgram.h"

#include "engine/render/ComputeShader.h"
#include "engine/render/Shader.h"

#include <GLES3/gl31.h>

#include <cstring>

namespace Orvane::Engine
{
namespace
{

// A mat4 input takes one attribute location per column, so a_Model at 5 fills 5 to 8.
constexpr int MatrixColumns = 4;
constexpr int LongestName = 256;
constexpr int LongestLog = 4096;

// The vertex inputs that the preamble declares. A name missing here would be taken for an input of
// the shader's own and given another location.
constexpr std::array FixedInputs = {"a_Position", "a_Normal", "a_Color", "a_UV", "a_SecondUV", "a_Model"};

// VARYING lets a single declaration serve as output of the vertex stage and input of the fragment
// stage. The closing #line makes the compiler count lines from the start of the shader's own text,
// so its messages point there.
constexpr const char* Preamble = R"(
precision highp float;
precision highp int;
precision highp sampler2D;
precision highp sampler2DArray;
uniform mat4 u_ViewProjection;
uniform vec4 _Time;
#ifdef VERTEX
#define VARYING out
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec2 a_UV;
layout(location = 4) in vec2 a_SecondUV;
layout(location = 5) in mat4 a_Model;
#else
#define VARYING in
layout(location = 0) out vec4 o_Color;
#endif
#line 1
)";

constexpr const char* ComputePreamble = R"(
precision highp float;
precision highp int;
#line 1
)";

// Serves shaders and programs alike, since GL's query functions for both have the same signatures.
// A log longer than the buffer is cut off.
void ThrowUnless(GLuint object, GLenum status, decltype(&glGetShaderiv) get,
                 decltype(&glGetShaderInfoLog) getLog)
{
    GLint succeeded = GL_FALSE;
    get(object, status, &succeeded);
    if (succeeded)
        return;
    char log[LongestLog] = {};
    getLog(object, sizeof log, nullptr, log);
    throw std::runtime_error(log);
}

void AttachStage(GLuint program, GLenum stage, const std::string& source, const std::string& defines)
{
    const char* stageDefine = stage == GL_VERTEX_SHADER ? "#define VERTEX\n" : "#define FRAGMENT\n";
    const bool compute = stage == GL_COMPUTE_SHADER;
    // GL joins these into one text. The version has to come first, and the defines have to precede
    // the source that tests them. Both preambles begin with a line break, which ends the last
    // define.
    const char* texts[] = {"#version 310 es\n", compute ? "" : stageDefine, defines.c_str(),
                           compute ? ComputePreamble : Preamble, source.c_str()};
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, std::size(texts), texts, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    // The program keeps it alive from here on.
    glDeleteShader(shader);
    // Checked last so that a failed compile leaves nothing behind: the shader is already attached
    // and marked for deletion, and it goes with the program. Its log can still be read until then.
    ThrowUnless(shader, GL_COMPILE_STATUS, &glGetShaderiv, &glGetShaderInfoLog);
}

void Link(GLuint program)
{
    glLinkProgram(program);
    ThrowUnless(program, GL_LINK_STATUS, &glGetProgramiv, &glGetProgramInfoLog);
}

struct Declaration
{
    std::string name;
    GLenum type = 0;
    GLint count = 0;
};

std::vector<Declaration> Declarations(GLuint program, GLenum kind, decltype(&glGetActiveUniform) describe)
{
    GLint count = 0;
    glGetProgramiv(program, kind, &count);
    std::vector<Declaration> declarations(count);
    for (GLint index = 0; index < count; ++index)
    {
        Declaration& declaration = declarations[index];
        char name[LongestName] = {};
        describe(program, index, sizeof name, nullptr, &declaration.count, &declaration.type, name);
        // GL reports an array as "name[0]". Cutting at the bracket gives the plain name that
        // properties are stored under, while `count` keeps the array's length.
        declaration.name.assign(name, std::strcspn(name, "["));
    }
    return declarations;
}

void PointInputAt(GLuint location, GLenum type, GLsizei stride, std::size_t offset)
{
    // GL takes the offset into the bound buffer in the place of a pointer.
    const auto* pointer = reinterpret_cast<void*>(offset); // NOLINT(performance-no-int-to-ptr)
    if (type == GL_UNSIGNED_INT_VEC4 || type == GL_INT_VEC4)
        glVertexAttribIPointer(location, 4, type == GL_INT_VEC4 ? GL_INT : GL_UNSIGNED_INT, stride, pointer);
    else
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride, pointer);
    // Moves on once per instance instead of once per vertex.
    glVertexAttribDivisor(location, 1);
    glEnableVertexAttribArray(location);
}

void BindSampler(GLenum type, const Ref<Texture>& texture, int unit)
{
    glActiveTexture(GL_TEXTURE0 + unit);
    const bool wantsArray = type == GL_SAMPLER_2D_ARRAY;
    // A texture of the wrong kind counts as missing. A plain sampler then reads white, which
    // leaves a colour unchanged when multiplied; an array sampler is unbound, so that it does not
    // read what an earlier draw left there.
    if (texture && texture->IsArray() == wantsArray)
        texture->Bind();
    else if (wantsArray)
        glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    else
        Texture::White().Bind();
}

} // namespace

ShaderProgram::ShaderProgram(const std::string& source, const std::string& defines)
{
    const GLuint program = m_Program.Name();
    AttachStage(program, GL_VERTEX_SHADER, source, defines);
    AttachStage(program, GL_FRAGMENT_SHADER, source, defines);
    Link(program);
    // Has to come before the uniforms are looked up, because it may link again and linking can
    // assign new uniform locations.
    PlaceInstanceInputs();
    FindUniforms();
    FindStorageBlocks();
    // With gl_InstanceID or a storage block, instances with equal matrices and inputs can still
    // look different, so leaving out repeats could change the picture.
    m_TellsInstancesApart = source.find("gl_InstanceID") != std::string::npos || !m_StorageBlocks.empty();
}

ShaderProgram::ShaderProgram(ComputeStage, const std::string& source, const std::string& defines)
{
    const GLuint program = m_Program.Name();
    AttachStage(program, GL_COMPUTE_SHADER, source, defines);
    Link(program);
    FindUniforms();
    FindStorageBlocks();
}

/// Left alone, the linker would put them where the shader ignores one of the mesh's attributes.
void ShaderProgram::PlaceInstanceInputs()
{
    const GLuint program = m_Program.Name();
    // The first location after the model matrix: 5 + 4 = 9 for the first input, then 10 and so on.
    GLint location = ModelInput + MatrixColumns;
    for (const auto& [name, type, count] : Declarations(program, GL_ACTIVE_ATTRIBUTES, &glGetActiveAttrib))
    {
        // Built-in inputs such as gl_InstanceID are listed as active too, but GL does not let them
        // be given a location.
        if (name.starts_with("gl_") || std::ranges::count(FixedInputs, name))
            continue;
        glBindAttribLocation(program, location, name.c_str());
        m_InstanceInputs.push_back({name, location++, type});
    }
    // New locations take effect at the next link. Without inputs of its own the program keeps its
    // first link.
    if (!m_InstanceInputs.empty())
        Link(program);
}

void ShaderProgram::FindUniforms()
{
    const GLuint program = m_Program.Name();
    m_ViewProjection = glGetUniformLocation(program, "u_ViewProjection");
    for (const auto& [name, type, count] : Declarations(program, GL_ACTIVE_UNIFORMS, &glGetActiveUniform))
    {
        const GLint location = glGetUniformLocation(program, name.c_str());
        // Use sets the view projection from its own argument, so it must not be set from the
        // properties as well.
        if (location != m_ViewProjection)
            m_Uniforms.push_back({name, location, type, count});
    }
}

void ShaderProgram::FindStorageBlocks()
{
    const GLuint program = m_Program.Name();
    GLint count = 0;
    glGetProgramInterfaceiv(program, GL_SHADER_STORAGE_BLOCK, GL_ACTIVE_RESOURCES, &count);
    for (GLint index = 0; index < count; ++index)
    {
        char name[LongestName] = {};
        glGetProgramResourceName(program, GL_SHADER_STORAGE_BLOCK, index, sizeof name, nullptr, name);
        const GLenum property = GL_BUFFER_BINDING;
        GLint binding = 0;
        glGetProgramResourceiv(program, GL_SHADER_STORAGE_BLOCK, index, 1, &property, 1, nullptr, &binding);
        // Names and blocks are added in pairs, so one index fits both lists, as MissingBuffer
        // needs. The block's `location` holds its binding point.
        m_StorageNames.emplace_back(name);
        m_StorageBlocks.push_back({m_StorageNames.back(), binding});
    }
}

std::shared_ptr<ComputeBuffer> ShaderProgram::StorageFor(const Variable& block,
                                                         const PropertyBlock& properties) const
{
    // Properties that have the id win even if their buffer is not valid; the globals are not tried
    // after that.
    std::shared_ptr<ComputeBuffer> buffer =
        (properties.Has(block.id) ? properties : Shader::Globals()).GetBuffer(block.id);
    return buffer && buffer->IsValid() ? buffer : nullptr;
}

std::optional<std::string> ShaderProgram::MissingBuffer(const PropertyBlock& properties) const
{
    for (std::size_t index = 0; index < m_StorageBlocks.size(); ++index)
    {
        if (!StorageFor(m_StorageBlocks[index], properties))
            return m_StorageNames[index];
    }
    return std::nullopt;
}

void ShaderProgram::Use(const PropertyBlock& properties, const Matrix4& viewProjection)
{
    // Comes first because the glUniform calls write to the program in use. GL ignores location -1,
    // so a shader that does not use the view projection does no harm.
    glUseProgram(m_Program.Name());
    glUniformMatrix4fv(m_ViewProjection, 1, GL_FALSE, &viewProjection[0].x);
    int textureUnit = 0;
    // Every listed uniform is passed on for each draw, falling back on the globals, so that values
    // from an earlier draw with this program do not linger.
    for (const Variable& uniform : m_Uniforms)
        SetUniform(uniform, properties.Has(uniform.id) ? properties : Shader::Globals(), textureUnit);
    for (const Variable& block : m_StorageBlocks)
    {
        const std::shared_ptr<ComputeBuffer> buffer = StorageFor(block, properties);
        // Clears the binding point, which would otherwise still offer the buffer of an earlier
        // draw.
        if (!buffer || !buffer->BindStorage(block.location))
            glBindBufferBase(GL_SHADER_STORAGE_BUFFER, block.location, 0);
    }
}

void ShaderProgram::SetUniform(const Variable& uniform, const PropertyBlock& source, int& textureUnit)
{
    const auto& [id, location, type, count] = uniform;
    switch (type)
    {
    case GL_BOOL:
    case GL_INT:
        return glUniform1i(location, source.GetInt(id));
    case GL_UNSIGNED_INT:
        return glUniform1ui(location, source.GetInt(id));
    case GL_FLOAT:
        return glUniform1f(location, source.GetFloat(id));
    case GL_FLOAT_VEC2:
        // Vectors yields steps of four floats, while glUniform2fv and glUniform3fv read tightly
        // packed ones. One element is right for both, but more would be read out of step; vec4
        // arrays fit and go up whole.
        return glUniform2fv(location, 1, &Vectors(source, id, 1, m_Padded)[0].x);
    case GL_FLOAT_VEC3:
        return glUniform3fv(location, 1, &Vectors(source, id, 1, m_Padded)[0].x);
    case GL_FLOAT_VEC4:
        return glUniform4fv(location, count, &Vectors(source, id, count, m_Padded)[0].x);
    case GL_FLOAT_MAT4:
    {
        const Matrix4 matrix = source.GetMatrix(id);
        return glUniformMatrix4fv(location, 1, GL_FALSE, &matrix[0].x);
    }
    case GL_SAMPLER_2D:
    case GL_SAMPLER_2D_ARRAY:
        BindSampler(type, source.GetTexture(id), textureUnit);
        // The counter is shared by the whole Use call, so the first sampler gets unit 0 and the
        // next one unit 1.
        return glUniform1i(location, textureUnit++);
    }
}

/// A short array is filled up with zeros, and a single vector is repeated.
std::span<const Vector4> ShaderProgram::Vectors(const PropertyBlock& source, PropertyID id, std::size_t count,
                                                std::vector<Vector4>& padded)
{
    const std::span<const Vector4> vectors = source.GetVectorArray(id);
    // The result points into the source or into `padded`, without owning anything. Neither may
    // change while it is in use.
    if (vectors.size() >= count)
        return vectors.first(count);
    padded.assign(vectors.begin(), vectors.end());
    padded.resize(count, source.GetVector(id));
    return padded;
}

// Returns how many instances are left to draw and has to run before BindInstances. Just views are
// kept here, so the matrices and properties must stay unchanged until they are uploaded.
std::size_t ShaderProgram::GatherInstances(std::span<const Matrix4> matrices, const PropertyBlock& properties,
                                           bool leaveOutRepeats)
{
    const std::size_t count = matrices.size();
    m_Matrices = matrices;
    m_Inputs.clear();
    // Each input has its own buffer for padding, since the views of all inputs are in use
    // together. A shared one would be overwritten by the next input.
    m_InputValues.resize(m_InstanceInputs.size());
    for (std::size_t input = 0; input < m_InstanceInputs.size(); ++input)
        m_Inputs.push_back(Vectors(properties, m_InstanceInputs[input].id, count, m_InputValues[input]));
    if (!leaveOutRepeats || count < 2)
        return count;

    // Holds the indices of the instances to draw. If it is {0, 2} out of three, entries 0 and 2 of
    // the matrices and of every input are packed together below, so that they still match by
    // position.
    const std::span<const std::uint32_t> kept = m_Repeats.Unrepeated(matrices, m_Inputs);
    if (kept.size() == count)
        return count;
    m_KeptMatrices.clear();
    for (const std::uint32_t index : kept)
        m_KeptMatrices.push_back(matrices[index]);
    m_Matrices = m_KeptMatrices;
    m_KeptInputs.resize(m_Inputs.size());
    for (std::size_t input = 0; input < m_Inputs.size(); ++input)
    {
        std::vector<Vector4>& values = m_KeptInputs[input];
        values.clear();
        for (const std::uint32_t index : kept)
            values.push_back(m_Inputs[input][index]);
        // Switched after the copy, because the loop above still reads through the old view.
        m_Inputs[input] = values;
    }
    return kept.size();
}

void ShaderProgram::BindInstances()
{
    const std::size_t inputSize = m_Matrices.size() * sizeof(Vector4);
    // The buffer holds all matrices and then one block per input. With 10 instances and 64-byte
    // matrices the first input starts at byte 640 and the second at 800.
    std::size_t offset = m_Matrices.size_bytes();
    glBindBuffer(GL_ARRAY_BUFFER, m_Instances.Name());
    // Asking for new storage without data lets the driver leave the old storage to draws that are
    // still under way, instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, offset + inputSize * m_InstanceInputs.size(), nullptr, GL_STREAM_DRAW);

    glBufferSubData(GL_ARRAY_BUFFER, 0, offset, m_Matrices.data());
    // The columns of a matrix lie side by side, so each attribute starts 16 bytes after the last
    // and steps over a whole matrix per instance.
    for (int column = 0; column < MatrixColumns; ++column)
        PointInputAt(ModelInput + column, GL_FLOAT_VEC4, sizeof(Matrix4), column * sizeof(Vector4));

    for (std::size_t input = 0; input < m_InstanceInputs.size(); ++input)
    {
        glBufferSubData(GL_ARRAY_BUFFER, offset, inputSize, m_Inputs[input].data());
        // The attribute remembers the buffer that is bound now, so the instance buffer must stay
        // bound through this loop.
        PointInputAt(m_InstanceInputs[input].location, m_InstanceInputs[input].type, sizeof(Vector4), offset);
        offset += inputSize;
    }
}

// Enabled attributes belong to the bound vertex array, so this must run while the one from
// BindInstances is still bound. Left on, they would still be fetched from this buffer in later
// draws with that array.
void ShaderProgram::UnbindInstances() const
{
    for (int column = 0; column < MatrixColumns; ++column)
        glDisableVertexAttribArray(ModelInput + column);
    for (const Variable& input : m_InstanceInputs)
        glDisableVertexAttribArray(input.location);
}

} // namespace Orvane::Engine
