#pragma once

#include "engine/render/PropertyBlock.h"

#include <map>

namespace Orvane::Engine
{

class ShaderProgram;

/// A GLSL ES 3.1 program in one text; docs/rendering.md describes the form. It is compiled when it is first
/// drawn, once for each set of keywords. One that does not compile is reported once and draws magenta.
class Shader final : public Asset
{
public:
    // The built-in shaders multiply "_MainTex", "_Color" and the vertex colour. With the keyword
    // "ALPHA_CLIP" they leave out what is transparent, as the shape of a stencil mask needs.

    static constexpr std::string_view mc_Unlit = "Orvane/Unlit";
    static constexpr std::string_view mc_Lit = "Orvane/Lit";
    /// Blended and two-sided.
    static constexpr std::string_view mc_Sprite = "Orvane/Sprite";
    /// The same without the depth test.
    static constexpr std::string_view mc_Interface = "Orvane/Interface";
    static constexpr std::string_view mc_Error = "Orvane/Error";
    /// Soft discs, blended, tinted for each instance by the vertex input "_ParticleColor".
    static constexpr std::string_view mc_Particle = "Orvane/Particle";
    /// A sky behind everything: "_GroundColor" below, "_HorizonColor" ahead and "_SkyColor" above.
    static constexpr std::string_view mc_Skybox = "Orvane/Skybox";

    /// `name` serves unless the text's header gives one. Throws `JsonError` for a malformed header.
    Shader(const std::string& name, std::string source);
    ~Shader() override;

    /// The newest loaded shader of that name, else the built-in one, else none.
    static Ref<Shader> Find(std::string_view name);

    /// What every shader sees unless its material or draw says otherwise. The y of "_Time" is the game time.
    /// Emptied when the main loop shuts down.
    static PropertyBlock& Globals();

    const RenderState& State() const { return m_State; }
    const PropertyBlock& Defaults() const { return m_Defaults; }

    /// False when the shader does not compile, which only a device can tell.
    bool IsSupported() const;
    /// The text names "_Time", so that a draw with it may look different in every frame.
    bool ReadsTime() const { return m_ReadsTime; }

    /// For the renderer: the program with these preprocessor lines; null when it does not compile.
    ShaderProgram* Program(const std::string& defines) const;

private:
    std::string m_Source;
    bool m_ReadsTime = false;
    RenderState m_State;
    PropertyBlock m_Defaults;
    mutable std::map<std::string, std::unique_ptr<ShaderProgram>> m_Programs;

    ORVANE_TYPE(Shader, Asset)
};

} // namespace Orvane::Engine
