#pragma once

#include "engine/base/Immortal.h"
#include "engine/content/Addresses.h"

#include <functional>
#include <string_view>

namespace Orvane::Engine
{
class TextAsset;
} // namespace Orvane::Engine

namespace Orvane
{

/// The loads of the asset managers that the floors below them use: the text files, the JSON tables, the data
/// tables and the pools' templates. The asset managers' are installed with the kernel's hand-ins
/// (`KernelHandIns`), so that these floors need not know them. Main thread only.
///
/// A load by address is `AddressManager`'s of the same name for that kind of asset: an invalid one logs an
/// error, and the caller releases the handle once, also when the load has failed. A kind that nobody has
/// installed logs an error and loads nothing.
class AssetLoads
{
public:
    template <class T>
    using Loaded = Engine::Action<Engine::Ref<T>, Engine::AssetHandle<T>>;
    template <class T>
    using LoadSync = Engine::Ref<T> (*)(const Engine::AssetKey& key, Engine::AssetHandle<T>& handle);
    template <class T>
    using LoadAsync = void (*)(const Engine::AssetKey& key, Loaded<T> loaded);

    /// Sees the text asset of a read, or null; the asset is given back when it returns.
    using TextRead = std::function<void(Engine::Ref<Engine::TextAsset>)>;
    using ReadText = void (*)(std::string_view name, const TextRead& read);

    AssetLoads() = delete;

    template <class T>
    static void Install(LoadSync<T> sync, LoadAsync<T> async)
    {
        Engine::Immortal<Kind<T>>() = {sync, async};
    }

    /// Both read the text asset of a resource name before they return: `bundled` from the asset bundles
    /// through the resource manager, `resource` through the asset cache's loader, by the name's last path
    /// segment.
    static void InstallTextReads(ReadText bundled, ReadText resource);

    template <class T>
    static Engine::Ref<T> LoadAssetSync(const Engine::AssetKey& key, Engine::AssetHandle<T>& handle)
    {
        handle = {};
        const Kind<T>& kind = Engine::Immortal<Kind<T>>();
        if (!kind.sync)
        {
            Missing(Engine::TypeOf<T>());
            return nullptr;
        }
        return kind.sync(key, handle);
    }

    template <class T>
    static void LoadAssetAsync(const Engine::AssetKey& key, Loaded<T> loaded)
    {
        const Kind<T>& kind = Engine::Immortal<Kind<T>>();
        if (!kind.async)
            return Missing(Engine::TypeOf<T>());
        kind.async(key, std::move(loaded));
    }

    /// `read` is called once, also with null.
    static void ReadBundleText(std::string_view name, const TextRead& read);
    static void ReadResourceText(std::string_view name, const TextRead& read);

private:
    template <class T>
    struct Kind
    {
        LoadSync<T> sync = nullptr;
        LoadAsync<T> async = nullptr;
    };

    /// Logs that nobody has installed the loads of the kind.
    static void Missing(const Engine::Type& type);
};

} // namespace Orvane
