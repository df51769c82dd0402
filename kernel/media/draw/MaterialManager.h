#pragma once

#include "engine/content/Handle.h"
#include "engine/render/Material.h"

namespace Orvane
{

/// Turns material ids into shared materials, loaded by address from the rows of `MaterialSOConfig`. Main
/// thread only.
///
/// Asking for a material that is not loaded starts its load and answers that it is not there yet. Callbacks
/// given while a load is under way are kept and called in the order of asking when it arrives; a failed
/// load calls none and is not tried again until `Exit`. The shared materials belong to the manager.
class MaterialManager
{
public:
    using Loaded = Engine::Action<Engine::Ref<Engine::Material>>;
    using LoadedAll = Engine::Action<const std::vector<Engine::Ref<Engine::Material>>&>;

    /// Holds the load of one material.
    class Element : public std::enable_shared_from_this<Element>
    {
    public:
        explicit Element(std::string assetKey) : m_AssetKey(std::move(assetKey)) {}
        ~Element() { Unload(); }

        Element(const Element&) = delete;
        Element& operator=(const Element&) = delete;

        Engine::Ref<Engine::Material> GetMaterial() const { return m_Material; }
        bool Loading() const { return m_Loading; }

        /// Calls `loaded` at once when the material is there, after its arrival while it loads, and never
        /// when its load has failed.
        void Load(const Loaded& loaded = {});

        /// Gives the material back to the asset loader.
        void Unload();
        void Dispose() { Unload(); }

    private:
        void OnLoaded(Engine::Ref<Engine::Material> material,
                      const Engine::AssetHandle<Engine::Material>& handle);

        bool m_Loading = false;
        bool m_Failed = false;
        std::string m_AssetKey;
        Engine::Ref<Engine::Material> m_Material;
        Engine::AssetHandle<Engine::Material> m_Handle;
        std::vector<Loaded> m_Waiting;
    };

    MaterialManager() = delete;

    static void Initialize() { LoadAllMaterials(); }
    static void Exit() { UnloadAllMaterials(); }

    /// The shared material when it is loaded; otherwise starts its load.
    static bool Get(int materialID, Engine::Ref<Engine::Material>& material);

    static void AsyncGet(int materialID, const Loaded& callback);

    /// One callback with all materials, in the order of the ids, once each has arrived.
    static void AsyncGet(std::span<const int> materialIDs, const LoadedAll& callback);

    /// A new copy of the shared material, which belongs to the caller.
    static bool Create(int materialID, Engine::Ref<Engine::Material>& material);
    static void AsyncCreate(int materialID, const Loaded& callback);
    static void AsyncCreate(std::span<const int> materialIDs, const LoadedAll& callback);

    static void Preload(int materialID);
    static void Preload(std::span<const int> materialIDs);

    /// Null for an empty key; the existing element, with an error, for an id that has one.
    static std::shared_ptr<Element> AddElement(int materialID, const std::string& assetKey);

    static void LoadAllMaterials();
    static void UnloadAllMaterials();
    static void LoadMaterial(int materialID, const Loaded& loaded);

private:
    using Single = void (*)(int, const Loaded&);

    static void AsyncAll(std::span<const int> materialIDs, const LoadedAll& callback, Single single);
};

} // namespace Orvane
