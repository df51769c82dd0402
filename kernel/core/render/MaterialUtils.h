#pragma once

#include "engine/render/Material.h"

namespace Orvane
{

/// Makes materials for instanced drawing and for baked vertex animation. The caller destroys them.
class MaterialUtils
{
public:
    static constexpr const char* mc_AnimNormalKeyword = "USE_ANIMNORMAL_ON";
    static constexpr const char* mc_InterpolationKeyword = "USE_INTERPOLATION_ON";
    static constexpr std::string_view mc_InternalErrorShader = Engine::Shader::mc_Error;

    /// False when the material is drawn with the error shader, because its own is missing or broken.
    static bool IsValidShader(const Engine::Material& material);

    static Engine::Ref<Engine::Material> CreateMaterial(const std::string& name,
                                                        Engine::Ref<Engine::Shader> shader);
    static Engine::Ref<Engine::Material> CreateMaterial(const std::string& name,
                                                        Engine::Ref<Engine::Shader> shader,
                                                        Engine::Ref<Engine::TextureArray> positionMap,
                                                        bool useAnimNormal, bool useInterpolation,
                                                        int maxFrames);

    /// `positionMap` holds the baked vertex positions.
    static void SetAnimData(Engine::Material& material, const std::string& name,
                            Engine::Ref<Engine::Shader> shader, Engine::Ref<Engine::TextureArray> positionMap,
                            bool useAnimNormal, bool useInterpolation, int maxFrames);
};

} // namespace Orvane
