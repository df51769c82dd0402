/*
 * Turns the AddressAutoBinder template into concrete component classes, so that code can name the
 * binder that ties a loaded asset to a scene object. The classes add no binding logic of their
 * own: binding, lookup and release run in the base, which uses the class passed as Self to find or
 * add the component on the owner. Each binder component keeps its own records.
 */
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

class AddressAnimationClipBinder final
    : public AddressAutoBinder<Engine::AnimationClip, AddressAnimationClipBinder>
{
    ORVANE_TYPE(AddressAnimationClipBinder, Engine::Component)
};

class AddressAudioClipBinder final : public AddressAutoBinder<Engine::AudioClip, AddressAudioClipBinder>
{
    ORVANE_TYPE(AddressAudioClipBinder, Engine::Component)
};

class AddressComponentBinder final : public AddressAutoBinder<Engine::Component, AddressComponentBinder>
{
    ORVANE_TYPE(AddressComponentBinder, Engine::Component)
};

class AddressFontBinder final : public AddressAutoBinder<Engine::Font, AddressFontBinder>
{
    ORVANE_TYPE(AddressFontBinder, Engine::Component)
};

// Here owner and asset are both scene objects: the asset's handle is released when the owner is
// destroyed.
class AddressGameObjectBinder final : public AddressAutoBinder<Engine::SceneObject, AddressGameObjectBinder>
{
    ORVANE_TYPE(AddressGameObjectBinder, Engine::Component)
};

class AddressMaterialBinder final : public AddressAutoBinder<Engine::Material, AddressMaterialBinder>
{
    ORVANE_TYPE(AddressMaterialBinder, Engine::Component)
};

class AddressMeshBinder final : public AddressAutoBinder<Engine::Mesh, AddressMeshBinder>
{
    ORVANE_TYPE(AddressMeshBinder, Engine::Component)
};

class AddressShaderBinder final : public AddressAutoBinder<Engine::Shader, AddressShaderBinder>
{
    ORVANE_TYPE(AddressShaderBinder, Engine::Component)
};

class AddressSpriteBinder final : public AddressAutoBinder<Engine::Sprite, AddressSpriteBinder>
{
    ORVANE_TYPE(AddressSpriteBinder, Engine::Component)
};

class AddressTextAssetBinder final : public AddressAutoBinder<Engine::TextAsset, AddressTextAssetBinder>
{
    ORVANE_TYPE(AddressTextAssetBinder, Engine::Component)
};

// This binder and AddressTextureBinder both take Engine::Texture but are separate components with
// separate records, so a texture bound through one has to be unbound or detached through the same
// one.
class AddressTexture2DBinder final : public AddressAutoBinder<Engine::Texture, AddressTexture2DBinder>
{
    ORVANE_TYPE(AddressTexture2DBinder, Engine::Component)
};

class AddressTextureBinder final : public AddressAutoBinder<Engine::Texture, AddressTextureBinder>
{
    ORVANE_TYPE(AddressTextureBinder, Engine::Component)
};

} // namespace Orvane
