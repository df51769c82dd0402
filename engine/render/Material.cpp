/*
 * Keeps a material's property values, keywords and macro text in step with its shader, and hands
 * out one shared material per built-in shader name.
 */
#include "engine/render/Material.h"

#include "engine/base/Immortal.h"

namespace Orvane::Engine
{
namespace
{

struct BuiltInMaterials
{
    std::map<std::string, Ref<Material>> byShader;
};

} // namespace

Material& Material::BuiltIn(std::string_view shaderName)
{
    Ref<Material>& material = Immortal<BuiltInMaterials>().byShader[std::string(shaderName)];
    // A name asked for the first time has just got an empty entry from the map.
    if (!material)
    {
        material = Asset::Create<Material>(Shader::Find(shaderName));
        material->SetName(std::string(shaderName));
    }
    return *material;
}

Ref<Material> Material::Copy() const
{
    const Ref<Material> copy = Asset::Create<Material>();
    copy->SetName(Name());
    copy->Merge(*this);
    // Set directly, as `SetShader` would add defaults for properties that this material leaves
    // without a value.
    copy->m_Shader = m_Shader;
    copy->m_State = m_State;
    copy->m_Keywords = m_Keywords;
    copy->m_Defines = m_Defines;
    copy->m_Instancing = m_Instancing;
    return copy;
}

Shader& Material::GetShader() const
{
    return m_Shader ? *m_Shader : *Shader::Find(Shader::mc_Error);
}

void Material::SetShader(Ref<Shader> shader)
{
    m_Shader = shader;
    PropertyBlock values = GetShader().Defaults();
    // The material's own values go over the defaults, so a colour already set survives a change of
    // shader.
    values.Merge(*this);
    PropertyBlock::operator=(std::move(values));
}

void Material::SetKeyword(const std::string& keyword, bool enabled)
{
    if (enabled)
        m_Keywords.insert(keyword);
    else
        m_Keywords.erase(keyword);

    // Rebuilt from the sorted set, so enabling B and then A gives the same text as A and then B.
    m_Defines.clear();
    for (const std::string& defined : m_Keywords)
        m_Defines += "#define " + defined + "\n";
}

Vector2 Material::MainTextureOffset() const
{
    const Vector4 transform = GetVector(mc_MainTextureTransform);
    return {transform.z, transform.w};
}

void Material::SetMainTextureOffset(Vector2 offset)
{
    // Without a transform the scale is 1: an offset of (0.5, 0) is stored as (1, 1, 0.5, 0).
    const Vector2 scale =
        Has(mc_MainTextureTransform) ? Vector2(GetVector(mc_MainTextureTransform)) : Vector2(1.0f);
    SetVector(mc_MainTextureTransform, Vector4(scale, offset));
}

} // namespace Orvane::Engine
