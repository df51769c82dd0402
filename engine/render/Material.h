#pragma once

#include "engine/render/Shader.h"

#include <set>

namespace Orvane::Engine
{

/// A shader with values for its properties.
class Material final : public Asset, public PropertyBlock
{
public:
    inline static const PropertyID mc_MainTexture{"_MainTex"};
    inline static const PropertyID mc_MainColor{"_Color"};
    /// The built-in shaders scale their texture coordinates by its x and y, and add its z and w.
    inline static const PropertyID mc_MainTextureTransform{"_MainTex_ST"};

    Material() = default;
    explicit Material(Ref<Shader> shader) { SetShader(shader); }

    /// The one material that everybody shares for a built-in shader, such as `Shader::mc_Sprite`.
    static Material& BuiltIn(std::string_view shaderName);

    /// A new material that is equal to this one, and that the caller destroys.
    Ref<Material> Copy() const;

    /// The error shader when none is set or it is gone.
    Shader& GetShader() const;
    /// Also takes the shader's defaults for the properties that have no value yet.
    void SetShader(Ref<Shader> shader);

    /// The shader's, unless one was set.
    const RenderState& State() const { return m_State ? *m_State : GetShader().State(); }
    void SetState(const RenderState& state) { m_State = state; }

    /// An enabled keyword is defined as a macro in the shader.
    bool HasKeyword(const std::string& keyword) const { return m_Keywords.contains(keyword); }
    void SetKeyword(const std::string& keyword, bool enabled);
    const std::string& Defines() const { return m_Defines; }

    /// Marks a material as meant for instanced draws. Every shader can serve them.
    bool Instancing() const { return m_Instancing; }
    void SetInstancing(bool enabled) { m_Instancing = enabled; }

    Vector2 MainTextureOffset() const;
    void SetMainTextureOffset(Vector2 offset);

private:
    Ref<Shader> m_Shader;
    std::optional<RenderState> m_State;
    std::set<std::string> m_Keywords;
    std::string m_Defines;
    bool m_Instancing = false;

    ORVANE_TYPE(Material, Asset)
};

} // namespace Orvane::Engine
