#pragma once

#include "engine/render/Texture.h"
#include "kernel/Kernel.h"

namespace Orvane
{

/// Stacks textures into an array. Each check logs an error that says why it failed.
class TextureArrayUtils
{
public:
    /// Every graphics device can copy textures, so this fails only where there is none.
    static bool IsValidCopyTexturePlatform();

    /// There is at least one, and all are present, readable and like the first in size and format.
    static bool IsValidTextures(std::span<const Ref<Texture>> textures);

    /// Layer i is the full-size level of texture i. Empty when one of the checks fails.
    static Ref<TextureArray> CreateTextureArray(std::span<const Ref<Texture>> textures, bool useMipChain,
                                                bool isLinear, WrapMode wrapMode = WrapMode::Repeat,
                                                FilterMode filterMode = FilterMode::Bilinear,
                                                int anisoLevel = 1, std::string name = {},
                                                bool makeNoLongerReadable = true);
};

} // namespace Orvane
