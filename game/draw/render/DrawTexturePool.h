#pragma once

#include "engine/render/Texture.h"

namespace Orvane
{

/// Square textures of 32-bit float RGBA texels with point filtering, kept per width, for data that shaders
/// read. A borrow refills the stock of its width to `mc_CachedCount` before it takes one; a width holds at
/// most `mc_MaxCache`, and a texture reverted beyond that is destroyed. Texels are never cleared. Each
/// operation holds one lock; textures are made and destroyed where the engine allows, on the main thread.
class DrawTexturePool
{
public:
    static constexpr int mc_DefaultWidth = 128;
    static constexpr int mc_CachedCount = 16;
    static constexpr int mc_MaxCache = 32;

    DrawTexturePool() = delete;

    /// The smallest power of two not below `requiredWidth` and 128, in width and height.
    static Engine::Ref<Engine::Texture> Borrow(int requiredWidth);

    /// A texture that is not square with a power-of-two width is destroyed instead.
    static void Revert(Engine::Ref<Engine::Texture> texture);

    /// Destroys queued textures of the width until at most `keepCount` remain.
    static void Trim(int width, int keepCount);
    static void Clear();
    static int GetCachedCount();
};

} // namespace Orvane
