#pragma once

#include "kernel/assets/AddressAutoBinder.h"

namespace Orvane::Engine
{
class AnimationClip;
class AudioClip;
class Font;
class Material;
class Mesh;
class Shader;
class Sprite;
class TextAsset;
class Texture;
} // namespace Orvane::Engine

// Each kind of asset has a component class of its own, so an object can carry one binder of each.

namespace Orvane
{

class AddressAnimationClipBinder final : public AddressAutoBinder<AnimationClip, AddressAnimationClipBinder>
{
    ORVANE_TYPE(AddressAnimationClipBinder, Component)
};

class AddressAudioClipBinder final : public AddressAutoBinder<AudioClip, AddressAudioClipBinder>
{
    ORVANE_TYPE(AddressAudioClipBinder, Component)
};

class AddressComponentBinder final : public AddressAutoBinder<Component, AddressComponentBinder>
{
    ORVANE_TYPE(AddressComponentBinder, Component)
};

class AddressFontBinder final : public AddressAutoBinder<Font, AddressFontBinder>
{
    ORVANE_TYPE(AddressFontBinder, Component)
};

class AddressGameObjectBinder final : public AddressAutoBinder<SceneObject, AddressGameObjectBinder>
{
    ORVANE_TYPE(AddressGameObjectBinder, Component)
};

class AddressMaterialBinder final : public AddressAutoBinder<Material, AddressMaterialBinder>
{
    ORVANE_TYPE(AddressMaterialBinder, Component)
};

class AddressMeshBinder final : public AddressAutoBinder<Mesh, AddressMeshBinder>
{
    ORVANE_TYPE(AddressMeshBinder, Component)
};

class AddressShaderBinder final : public AddressAutoBinder<Shader, AddressShaderBinder>
{
    ORVANE_TYPE(AddressShaderBinder, Component)
};

class AddressSpriteBinder final : public AddressAutoBinder<Sprite, AddressSpriteBinder>
{
    ORVANE_TYPE(AddressSpriteBinder, Component)
};

class AddressTextAssetBinder final : public AddressAutoBinder<TextAsset, AddressTextAssetBinder>
{
    ORVANE_TYPE(AddressTextAssetBinder, Component)
};

class AddressTexture2DBinder final : public AddressAutoBinder<Texture, AddressTexture2DBinder>
{
    ORVANE_TYPE(AddressTexture2DBinder, Component)
};

class AddressTextureBinder final : public AddressAutoBinder<Texture, AddressTextureBinder>
{
    ORVANE_TYPE(AddressTextureBinder, Component)
};

} // namespace Orvane
