#pragma once

#include "engine/render/Texture.h"

namespace Orvane
{

/// Stacks textures into an array. Each check logs an error that says why it failed.
class TextureArrayUtils
{
public:
    /// Every graphics device can copy textures, so this fails only where there is none.
    static bool IsValidCopyTexturePlatform();

    /// There is at least one, and all are present, readable and like the first in size and format.
    static bool IsValidTextures(std::span<const Engine::Ref<Engine::Texture>> textures);

    /// Layer i is the full-size level of texture i. Empty when one of the checks fails.
    static Engine::Ref<Engine::TextureArray> CreateTextureArray(
        std::span<const Engine::Ref<Engine::Texture>> textures, bool useMipChain, bool isLinear,
        Engine::WrapMode wrapMode = Engine::WrapMode::Repeat,
        Engine::FilterMode filterMode = Engine::FilterMode::Bilinear, int anisoLevel = 1,
        std::string name = {}, bool makeNoLongerReadable = true);
};

} // namespace Orvane
