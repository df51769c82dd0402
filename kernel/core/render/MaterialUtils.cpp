/*
 * Makes named materials with instancing on and fills in what baked vertex animation needs. The
 * longer CreateMaterial builds on the shorter one and then calls SetAnimData, which can also be
 * used alone to set up an existing material again.
 */
#include "kernel/core/render/MaterialUtils.h"

#include "kernel/core/render/ShaderUtils.h"

namespace Orvane
{

using namespace Engine;

bool MaterialUtils::IsValidShader(const Material& material)
{
    const Shader& shader = material.GetShader();
    return shader.Name() != mc_InternalErrorShader && shader.IsSupported();
}

Ref<Material> MaterialUtils::CreateMaterial(const std::string& name, Ref<Shader> shader)
{
    const Ref<Material> material = Asset::Create<Material>(shader);
    material->SetName(name);
    // SetAnimData does not touch this, so a material made elsewhere needs it switched on
    // separately.
    material->SetInstancing(true);
    return material;
}

Ref<Material> MaterialUtils::CreateMaterial(const std::string& name, Ref<Shader> shader,
                                            Ref<TextureArray> positionMap, bool useAnimNormal,
                                            bool useInterpolation, int maxFrames)
{
    const Ref<Material> material = CreateMaterial(name, shader);
    SetAnimData(*material, name, shader, positionMap, useAnimNormal, useInterpolation, maxFrames);
    return material;
}

void MaterialUtils::SetAnimData(Material& material, const std::string& name, Ref<Shader> shader,
                                Ref<TextureArray> positionMap, bool useAnimNormal, bool useInterpolation,
                                int maxFrames)
{
    material.SetName(name);
    // Compares the shader objects, not their names, and skips the assignment when CreateMaterial
    // has just made it.
    if (&material.GetShader() != shader.Get())
        material.SetShader(shader);
    material.SetTexture(ShaderUtils::PositionMap, positionMap);
    material.SetInt(ShaderUtils::MaxFrames, maxFrames);
    // Set either way, so false also clears a keyword left on by an earlier call.
    material.SetKeyword(mc_AnimNormalKeyword, useAnimNormal);
    material.SetKeyword(mc_InterpolationKeyword, useInterpolation);
}

} // namespace Orvane
