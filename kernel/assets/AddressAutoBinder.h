#pragma once

#include "engine/content/Handle.h"
#include "engine/scene/SceneObject.h"

#include <optional>

namespace Orvane
{

template <class T>
class IHandleBinder
{
public:
    virtual void Add(Engine::AssetHandle<T> handle, Engine::Ref<T> asset) = 0;
    virtual void Remove(Engine::Ref<T> asset) = 0;
    virtual void Remove(const Engine::AssetHandle<T>& handle) = 0;

protected:
    ~IHandleBinder() = default;
};

/// Ties loaded assets to a scene object: their handles are released when it is destroyed, or earlier by
/// `Unbind`. `Self` is the concrete binder for assets of kind `T`; AddressBinders.h has those.
template <class T, class Self>
class AddressAutoBinder : public Engine::Component, public IHandleBinder<T>
{
public:
    /// The handle stays the caller's when `owner` is gone, or when the asset is bound to it already.
    static void Binding(Engine::Ref<Engine::SceneObject> owner, Engine::AssetHandle<T> handle,
                        Engine::Ref<T> asset)
    {
        if (const Engine::Ref<Self> binder = owner ? owner->GetOrAddComponent<Self>() : nullptr)
            binder->Add(handle, asset);
    }

    /// The same, but a handle that the binder does not take is released.
    static void BindOrRelease(Engine::Ref<Engine::SceneObject> owner, Engine::AssetHandle<T> handle,
                              Engine::Ref<T> asset)
    {
        const Engine::Ref<Self> binder = owner ? owner->GetOrAddComponent<Self>() : nullptr;
        if (binder && !binder->Holds(asset))
            binder->Add(handle, asset);
        else
            handle.Release();
    }

    static void Unbind(Engine::Ref<Engine::SceneObject> owner, Engine::Ref<T> asset)
    {
        if (const Engine::Ref<Self> binder = BinderOf(owner))
            binder->Remove(asset);
    }

    static void Unbind(Engine::Ref<Engine::SceneObject> owner, const Engine::AssetHandle<T>& handle)
    {
        if (const Engine::Ref<Self> binder = BinderOf(owner))
            binder->Remove(handle);
    }

    /// Takes the asset's handle back from `owner` without releasing it, so that the caller keeps the asset
    /// loaded; nothing when `owner` does not hold it.
    static std::optional<Engine::AssetHandle<T>> Detach(Engine::Ref<Engine::SceneObject> owner,
                                                        Engine::Ref<T> asset)
    {
        const Engine::Ref<Self> binder = BinderOf(owner);
        if (!binder)
            return std::nullopt;
        const auto record = std::ranges::find(binder->m_Datas, asset, &BindData::asset);
        if (record == binder->m_Datas.end())
            return std::nullopt;
        Engine::AssetHandle<T> handle = record->handle;
        binder->m_Datas.erase(record);
        return handle;
    }

    void Add(Engine::AssetHandle<T> handle, Engine::Ref<T> asset) final
    {
        if (Holds(asset))
            return;
        m_Datas.push_back({handle, asset});

        // The component's own hook never runs on an object that has never been active.
        if (!std::exchange(m_WatchesOwner, true))
            Owner().Destroying().Add({this, &AddressAutoBinder::OnDestroy});
    }

    void Remove(Engine::Ref<T> asset) final { Release(std::ranges::find(m_Datas, asset, &BindData::asset)); }

    void Remove(const Engine::AssetHandle<T>& handle) final
    {
        Release(std::ranges::find(m_Datas, handle, &BindData::handle));
    }

protected:
    AddressAutoBinder() = default;

private:
    struct BindData
    {
        Engine::AssetHandle<T> handle;
        Engine::Ref<T> asset;
    };

    static Engine::Ref<Self> BinderOf(Engine::Ref<Engine::SceneObject> owner)
    {
        return owner ? owner->GetComponent<Self>() : nullptr;
    }

    bool Holds(Engine::Ref<T> asset) const
    {
        return std::ranges::count(m_Datas, asset, &BindData::asset) > 0;
    }

    void Release(typename std::vector<BindData>::iterator record)
    {
        if (record == m_Datas.end())
            return;
        const Engine::AssetHandle<T> handle = record->handle;
        m_Datas.erase(record);
        handle.Release();
    }

    void OnDestroy() override
    {
        for (const BindData& record : std::exchange(m_Datas, {}))
            record.handle.Release();
    }

    std::vector<BindData> m_Datas;
    bool m_WatchesOwner = false;
};

} // namespace Orvane
