/*
 * Turns shader text into named shaders and, on demand, into GPU programs. The constructor reads
 * the header for the name, state and defaults and enters the shader in a registry, which Find
 * searches before it falls back on the built-in sources below. Program compiles the text once for
 * each set of defines and remembers failures as well as successes. The registry also holds the
 * global properties, which are cleared at shutdown.
 */
#include "engine/render/Shader.h"

#include "engine/base/AtLoad.h"
#include "engine/base/Console.h"
#include "engine/base/Immortal.h"
#include "engine/base/Json.h"
#include "engine/render/ShaderProgram.h"
#include "engine/scene/MainLoop.h"

namespace Orvane::Engine
{
namespace
{

/// The JSON object in the comment that a shader's text may begin with.
struct ShaderHeader
{
    // When empty, the name given to the constructor is used.
    std::string name;
    RenderState state;
    PropertyValues defaults;

    ORVANE_TYPE(ShaderHeader, void, name, state, defaults)
};

// The pointers do not own their shaders: the constructor adds each one and the destructor removes
// it. They stay in order of creation, which Find relies on.
struct Registry
{
    std::vector<Shader*> shaders;
    PropertyBlock globals;
};

// StandardShader puts the header in front. LIT computes light per vertex: with white light and no
// environment colour, a face turned to the light gets 0.35 + 0.65 = 1 and one turned away gets
// 0.35. The normal goes through the inverse transpose so that it stays perpendicular under uneven
// scaling.
constexpr std::string_view StandardSource = R"(
VARYING vec4 v_Color;
VARYING vec2 v_UV;

#ifdef VERTEX
uniform vec4 _Color;
uniform vec4 _MainTex_ST;
uniform vec3 _LightDirection;
uniform vec3 _LightColor;
uniform vec3 _EnvironmentColor;
const float Ambient = 0.35;

void main()
{
    gl_Position = u_ViewProjection * (a_Model * vec4(a_Position, 1.0));
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Color = a_Color * _Color;
#ifdef LIT
    vec3 normal = normalize(transpose(inverse(mat3(a_Model))) * a_Normal);
    v_Color.rgb *= Ambient + _EnvironmentColor +
                   (1.0 - Ambient) * _LightColor * max(dot(normal, -_LightDirection), 0.0);
#endif
}
#else
uniform sampler2D _MainTex;

void main()
{
    o_Color = texture(_MainTex, v_UV) * v_Color;
#ifdef ALPHA_CLIP
    if (o_Color.a < 0.001)
        discard;
#endif
}
#endif
)";

// v_Across runs from -1 to 1 over the quad and ignores _MainTex_ST, so the disc stays put when the
// texture is shifted. Alpha is full up to a distance of 0.5 from the centre, half at 0.75 and zero
// from 1 on.
constexpr std::string_view ParticleSource = R"(/*{
    "state": {"blend": "Alpha", "cull": "None", "depthWrite": false},
    "defaults": {"colors": {"_Color": [1, 1, 1, 1]}, "vectors": {"_MainTex_ST": [1, 1, 0, 0]}}}*/
VARYING vec4 v_Color;
VARYING vec2 v_UV;
VARYING vec2 v_Across;

#ifdef VERTEX
in vec4 _ParticleColor;
uniform vec4 _Color;
uniform vec4 _MainTex_ST;

void main()
{
    gl_Position = u_ViewProjection * (a_Model * vec4(a_Position, 1.0));
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Across = a_UV * 2.0 - 1.0;
    v_Color = _ParticleColor * _Color;
}
#else
uniform sampler2D _MainTex;

void main()
{
    o_Color = texture(_MainTex, v_UV) * v_Color;
    o_Color.a *= 1.0 - smoothstep(0.5, 1.0, length(v_Across));
    if (o_Color.a < 0.001)
        discard;
}
#endif
)";

// The vertex stage expects the mesh to cover the clip square and takes each point on the far plane
// back through _ClipToWorld. The result serves as a direction, so that matrix must have the camera
// at its origin. The square root keeps the horizon band narrow: at height 0.25 the pole colour
// already has half the weight.
constexpr std::string_view SkyboxSource = R"(/*{
    "state": {"cull": "None", "depthTest": false, "depthWrite": false},
    "defaults": {"colors": {"_SkyColor": [0.25, 0.45, 0.8, 1], "_HorizonColor": [0.75, 0.82, 0.9, 1],
                            "_GroundColor": [0.3, 0.28, 0.25, 1]}}}*/
VARYING vec3 v_Direction;

#ifdef VERTEX
uniform mat4 _ClipToWorld;

void main()
{
    vec2 clip = (u_ViewProjection * (a_Model * vec4(a_Position, 1.0))).xy;
    gl_Position = vec4(clip, 1.0, 1.0);
    vec4 far = _ClipToWorld * vec4(clip, 1.0, 1.0);
    v_Direction = far.xyz / far.w;
}
#else
uniform vec4 _SkyColor;
uniform vec4 _HorizonColor;
uniform vec4 _GroundColor;

void main()
{
    float height = normalize(v_Direction).y;
    vec4 pole = height > 0.0 ? _SkyColor : _GroundColor;
    o_Color = mix(_HorizonColor, pole, sqrt(abs(height)));
}
#endif
)";

// Reads nothing from the material, so it looks the same whatever the failed shader's material
// holds.
constexpr std::string_view ErrorSource = R"(
void main()
{
#ifdef VERTEX
    gl_Position = u_ViewProjection * (a_Model * vec4(a_Position, 1.0));
#else
    o_Color = vec4(1.0, 0.0, 1.0, 1.0);
#endif
}
)";

std::string StandardShader(std::string_view state, std::string_view defines = {})
{
    constexpr std::string_view Defaults =
        R"({"colors": {"_Color": [1, 1, 1, 1]}, "vectors": {"_MainTex_ST": [1, 1, 0, 0]}})";
    // Doubled braces stand for single ones in the format. The defines need no line break of their
    // own, because StandardSource begins with one.
    return fmt::format("/*{{\"state\": {{{}}}, \"defaults\": {}}}*/\n{}{}", state, Defaults, defines,
                       StandardSource);
}

std::optional<std::string> BuiltInSource(std::string_view name)
{
    // Members of a JSON object without its braces, so that the interface shader can append one
    // more.
    const std::string blended = R"("blend": "Alpha", "cull": "None", "depthWrite": false)";
    if (name == Shader::mc_Unlit)
        return StandardShader("");
    if (name == Shader::mc_Lit)
        return StandardShader("", "#define LIT");
    if (name == Shader::mc_Sprite)
        return StandardShader(blended);
    if (name == Shader::mc_Interface)
        return StandardShader(blended + R"(, "depthTest": false)");
    if (name == Shader::mc_Particle)
        return std::string(ParticleSource);
    if (name == Shader::mc_Skybox)
        return std::string(SkyboxSource);
    if (name == Shader::mc_Error)
        return std::string(ErrorSource);
    return std::nullopt;
}

} // namespace

Shader::Shader(const std::string& name, std::string source) : m_Source(std::move(source))
{
    auto header = ReadShaderHeader<ShaderHeader>(m_Source, name);
    SetName(header.name.empty() ? std::string(name) : std::move(header.name));
    m_State = header.state;
    m_ReadsTime = m_Source.find("_Time") != std::string::npos;
    header.defaults.ApplyTo(m_Defaults);
    // Comes last because a malformed header throws above: the destructor does not run for a shader
    // that was never finished, and its pointer would stay in the registry.
    Immortal<Registry>().shaders.push_back(this);
}

Shader::~Shader()
{
    std::erase(Immortal<Registry>().shaders, this);
}

Ref<Shader> Shader::Find(std::string_view name)
{
    // Going backwards finds the newest first, and a loaded shader can take the place of a built-in
    // one by using its name. A built-in shader enters the registry when it is created, so later
    // calls find that one while it is alive.
    for (Shader* shader : std::views::reverse(Immortal<Registry>().shaders))
    {
        if (shader->IsAlive() && shader->Name() == name)
            return shader;
    }
    const std::optional<std::string> source = BuiltInSource(name);
    return source ? Asset::Create<Shader>(std::string(name), *source) : Ref<Shader>();
}

PropertyBlock& Shader::Globals()
{
    return Immortal<Registry>().globals;
}

namespace
{

void ClearGlobals()
{
    Shader::Globals().Clear();
}

// Registered at load, so no caller has to see to it that the globals let go of their textures and
// buffers.
const AtLoad globalsCleared{[] { MainLoop::On(Phase::Shutdown).Add(&ClearGlobals); }};

} // namespace

bool Shader::IsSupported() const
{
    // Without a device the answer is true. With one, the variant without defines is compiled now
    // if it has not been yet, and a failure is logged.
    return !Gpu::IsAvailable() || Program({});
}

ShaderProgram* Shader::Program(const std::string& defines) const
{
    // A new entry starts as null. An old entry that is null marks a failed compile, which is not
    // tried again; an old program is reused while it still exists and is otherwise built anew.
    const auto [entry, isNew] = m_Programs.try_emplace(defines);
    std::unique_ptr<ShaderProgram>& program = entry->second;
    if (!isNew && (!program || program->Exists()))
        return program.get();

    try
    {
        program = std::make_unique<ShaderProgram>(m_Source, defines);
    }
    catch (const std::runtime_error& error)
    {
        // When a rebuild throws, the entry still holds the old program. Emptying it records the
        // failure, so that the error is not logged for every draw.
        program.reset();
        Console::Error(fmt::format("The shader \"{}\" does not compile: {}", Name(), error.what()));
    }
    return program.get();
}

} // namespace Orvane::Engine
