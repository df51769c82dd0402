/*
 * Builds one texture array from a list of single textures, giving each texture the layer of its
 * own index. The textures are checked first and the platform second, and the first check to fail
 * logs its reason and ends the work with an empty result. Only after both have passed is the array
 * made, filled, configured and applied.
 */
#include "kernel/core/render/TextureArrayUtils.h"

#include "kernel/core/log/LogManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

// Logs and returns false, so that a check can report and fail in a single expression.
bool Refuse(std::string_view reason)
{
    LogManager::Error(reason);
    return false;
}

} // namespace

bool TextureArrayUtils::IsValidCopyTexturePlatform()
{
    return Gpu::IsAvailable() || Refuse("No CopyTextureSupport on this platform!");
}

bool TextureArrayUtils::IsValidTextures(std::span<const Ref<Texture>> textures)
{
    if (textures.empty())
        return Refuse("No textures assigned!");

    for (std::size_t index = 0; index < textures.size(); ++index)
    {
        // Must stay ahead of the reads below. As the walk starts at index 0, the first texture is
        // known to be present before its layout serves as the measure for the others.
        if (!textures[index])
            return Refuse(fmt::format("Texture {} not assigned!", index));
        const Texture& texture = *textures[index];
        const TextureLayout& first = textures.front()->Layout();
        if (texture.Width() != first.width || texture.Height() != first.height)
            return Refuse("Texture " + texture.Name() + " has a different size!");
        if (texture.Format() != first.format || texture.Layout().linear != first.linear)
            return Refuse("Texture " + texture.Name() + " has a different format or graphics format!");
        if (!texture.IsReadable())
            return Refuse("Texture " + texture.Name() + " is not readable!");
    }
    return true;
}

Ref<TextureArray> TextureArrayUtils::CreateTextureArray(std::span<const Ref<Texture>> textures,
                                                        bool useMipChain, bool isLinear, WrapMode wrapMode,
                                                        FilterMode filterMode, int anisoLevel,
                                                        std::string name, bool makeNoLongerReadable)
{
    // The checks short-circuit, so a failed call logs one reason, not two.
    if (!IsValidTextures(textures) || !IsValidCopyTexturePlatform())
        return nullptr;

    const Texture& first = *textures.front();
    // Size and format can be taken from the first texture, since all share them by now; the mip
    // chain and the linear flag are the caller's choice.
    const TextureLayout layout{first.Width(), first.Height(), first.Format(), useMipChain, isLinear};
    const Ref<TextureArray> array = Asset::Create<TextureArray>(layout, static_cast<int>(textures.size()));
    for (int layer = 0; layer < array->LayerCount(); ++layer)
        array->CopyToLayer(*textures[layer], layer);
    array->SetWrap(wrapMode);
    array->SetFilter(filterMode);
    array->SetAnisotropy(anisoLevel);
    array->SetName(std::move(name));
    // Comes after the layers are filled, because the array may stop being readable here.
    array->Apply(false, makeNoLongerReadable);
    return array;
}

} // namespace Orvane
