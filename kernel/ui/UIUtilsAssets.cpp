/*
 * Loads assets by address and puts them into renderers and images. Each public function describes
 * the destination as a slot and picks a binder, and one template does the rest: it checks the
 * slot, starts the load, and on arrival binds the asset to the target's object, shows it and
 * unbinds the one it replaced if that is no longer shown. The slots have no virtual functions; the
 * template relies on their sharing the same member names.
 */
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "kernel/assets/AddressBinders.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/ui/UIUtils.h"

namespace Orvane
{

using namespace Engine;

namespace
{

// A slot is the place that a load fills. `Shows` also looks at the target's other places, since they all
// share one record of an asset.

struct MaterialSlot
{
    Ref<Renderer> target;
    int index = 0;

    // With three materials, indices 0 to 2 exist. Get and Set do not check the index, so this must
    // hold before either is called.
    bool Exists() const { return target && index >= 0 && index < std::ssize(target->materials); }
    Ref<Material> Get() const { return target->materials[index]; }
    void Set(Ref<Material> material) const { target->materials[index] = material; }
    bool Shows(Ref<Material> material) const { return std::ranges::count(target->materials, material) > 0; }
};

struct MaterialTextureSlot : MaterialSlot
{
    PropertyID property;

    // The call is qualified because this struct's own Get hides the base's and returns the
    // texture.
    Ref<Material> Holder() const { return MaterialSlot::Get(); }
    bool Exists() const { return MaterialSlot::Exists() && Holder(); }
    Ref<Texture> Get() const { return Holder()->GetTexture(property); }
    void Set(Ref<Texture> texture) const { Holder()->SetTexture(property, texture); }

    bool Shows(Ref<Texture> texture) const
    {
        return std::ranges::any_of(target->materials, [&](const Ref<Material>& material) {
            return material && material->UsesTexture(texture);
        });
    }
};

struct TextureSlot
{
    Ref<RawImage> target;

    bool Exists() const { return bool(target); }
    Ref<Texture> Get() const { return target->GetTexture(); }
    void Set(Ref<Texture> texture) const { target->SetTexture(texture); }
    // An image has a single place, so after Set this holds for the old texture only if the same
    // one was loaded again.
    bool Shows(Ref<Texture> texture) const { return Get() == texture; }
};

struct SpriteSlot
{
    Ref<Image> target;

    bool Exists() const { return bool(target); }
    Ref<Sprite> Get() const { return target->GetSprite(); }
    void Set(Ref<Sprite> sprite) const { target->SetSprite(sprite); }
    bool Shows(Ref<Sprite> sprite) const { return Get() == sprite; }
};

template <class Binder, class Slot, class T>
void LoadInto(const Slot& slot, const std::string& name, Action<Ref<T>> callback)
{
    if (name.empty() || !slot.Exists())
        return;

    AddressManager::LoadAssetAsync<T>(name, [slot, callback](Ref<T> asset, AssetHandle<T> handle) {
        // By now the target may be gone or its material list shorter. Nothing has been bound yet,
        // so the handle is released here.
        if (!asset || !slot.Exists())
            return handle.Release();

        const Ref<SceneObject> owner = slot.target->Owner();
        const Ref<T> old = slot.Get();
        Binder::BindOrRelease(owner, handle, asset);
        slot.Set(asset);
        // Asked after Set, since before it the old asset would still count as shown. With
        // materials A and A, loading B into index 0 keeps A bound for index 1; loading B there as
        // well unbinds A.
        if (old && !slot.Shows(old))
            Binder::Unbind(owner, old);
        callback(asset);
    });
}

} // namespace

void UIUtils::LoadRenderMaterial(Ref<Renderer> renderer, int index, const std::string& name,
                                 Action<Ref<Material>> callback)
{
    LoadInto<AddressMaterialBinder>(MaterialSlot{renderer, index}, name, std::move(callback));
}

void UIUtils::LoadMaterialTexture(Ref<Renderer> renderer, int index, PropertyID shaderParam,
                                  const std::string& name, Action<Ref<Texture>> callback)
{
    // The inner braces fill the MaterialSlot base.
    LoadInto<AddressTextureBinder>(MaterialTextureSlot{{renderer, index}, shaderParam}, name,
                                   std::move(callback));
}

void UIUtils::LoadImageTexture(Ref<RawImage> image, const std::string& name, Action<Ref<Texture>> callback)
{
    LoadInto<AddressTexture2DBinder>(TextureSlot{image}, name, std::move(callback));
}

void UIUtils::LoadImageSprite(Ref<Image> image, const std::string& name, Action<Ref<Sprite>> callback)
{
    LoadInto<AddressSpriteBinder>(SpriteSlot{image}, name, std::move(callback));
}

} // namespace Orvane
