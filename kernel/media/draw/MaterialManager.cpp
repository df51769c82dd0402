/*
 * Maps material ids to elements, each holding the load of one shared material, its handle and the
 * callbacks waiting for it. A request first looks for the element; without one, LoadMaterial waits
 * for the config table, adds the element from its row and passes the request to Element::Load. The
 * asset loader answers in Element::OnLoaded, which stores the material and runs the waiting
 * callbacks. The create methods go the same way and copy the result. UnloadAllMaterials empties
 * the map and raises a counter, by which table callbacks still under way learn that they are
 * stale.
 */
#include "kernel/media/draw/MaterialManager.h"

#include "engine/base/Immortal.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/MaterialSOConfig.h"

#include <map>

namespace Orvane
{

using namespace Engine;

namespace
{

struct MaterialState
{
    std::map<int, std::shared_ptr<MaterialManager::Element>> elements;
    // Counts the unloads, so that a table that arrives after one starts nothing for a caller that is gone.
    std::uint64_t unloads = 0;
};

// A table callback captures the counter when the request is made and compares it on arrival:
// captured at 2 and raised to 3 by an unload, it does nothing.
bool UnloadedSince(std::uint64_t unloads)
{
    return Immortal<MaterialState>().unloads != unloads;
}

std::shared_ptr<MaterialManager::Element> Find(int materialID)
{
    auto& elements = Immortal<MaterialState>().elements;
    const auto found = elements.find(materialID);
    return found == elements.end() ? nullptr : found->second;
}

} // namespace

// The tests run in order: a loaded material answers at once, a failed or keyless element drops the
// callback, and only the first request on an idle element reaches the loader. The element must be
// owned by a shared_ptr, as AddElement makes it, or weak_from_this yields an empty pointer and the
// arriving material is released.
void MaterialManager::Element::Load(const Loaded& loaded)
{
    if (m_Material)
    {
        if (loaded)
            loaded(m_Material);
        return;
    }
    if (m_Failed || m_AssetKey.empty())
        return;

    if (loaded)
        m_Waiting.push_back(loaded);
    if (m_Loading)
        return;

    m_Loading = true;
    const std::weak_ptr<Element> weak = weak_from_this();
    AddressManager::LoadAssetAsync<Material>(
        m_AssetKey, AddressManager::Loaded<Ref<Material>>{
                        [weak](Ref<Material> material, const AssetHandle<Material>& handle) {
                            // An element that `Exit` has dropped meanwhile no longer wants what arrives.
                            if (const auto element = weak.lock())
                                element->OnLoaded(material, handle);
                            else
                                handle.Release();
                        }});
}

void MaterialManager::Element::OnLoaded(Ref<Material> material, const AssetHandle<Material>& handle)
{
    if (!material)
    {
        LogManager::Error("MaterialManager load material is null: " + m_AssetKey);
        handle.Release();
        // Load tests this flag before it queues anything, so later callbacks are dropped rather
        // than kept for an answer that never comes.
        m_Failed = true;
        m_Waiting.clear();
        return;
    }

    m_Material = material;
    m_Handle = handle;
    m_Loading = false;
    // The list is taken out first, with the material and handle already set, so a callback may
    // call Load again: it is answered at once and does not touch the list being walked.
    for (const Loaded& waiting : std::exchange(m_Waiting, {}))
        waiting(material);
}

void MaterialManager::Element::Unload()
{
    m_Waiting.clear();
    m_Material = {};
    // The exchange leaves an empty handle, so that the destructor's Unload after an explicit one
    // does not release the same handle twice.
    std::exchange(m_Handle, {}).Release();
}

bool MaterialManager::Get(int materialID, Ref<Material>& material)
{
    material = {};
    if (materialID < 0)
        return false;

    if (const auto element = Find(materialID))
    {
        // Starts the load of an element that was only added from the table; a loaded, loading or
        // failed one is left as it is.
        element->Load();
        material = element->GetMaterial();
        return static_cast<bool>(material);
    }
    LoadMaterial(materialID, {});
    return false;
}

void MaterialManager::AsyncGet(int materialID, const Loaded& callback)
{
    if (materialID < 0 || !callback)
        return;

    if (const auto element = Find(materialID))
        element->Load(callback);
    else
        LoadMaterial(materialID, callback);
}

void MaterialManager::AsyncGet(std::span<const int> materialIDs, const LoadedAll& callback)
{
    AsyncAll(materialIDs, callback,
             [](int materialID, const Loaded& loaded) { AsyncGet(materialID, loaded); });
}

bool MaterialManager::Create(int materialID, Ref<Material>& material)
{
    Ref<Material> shared;
    material = Get(materialID, shared) ? shared->Copy() : Ref<Material>();
    return static_cast<bool>(material);
}

void MaterialManager::AsyncCreate(int materialID, const Loaded& callback)
{
    if (materialID < 0 || !callback)
        return;

    AsyncGet(materialID, Loaded{[callback](Ref<Material> shared) { callback(shared->Copy()); }});
}

void MaterialManager::AsyncCreate(std::span<const int> materialIDs, const LoadedAll& callback)
{
    AsyncAll(materialIDs, callback,
             [](int materialID, const Loaded& loaded) { AsyncCreate(materialID, loaded); });
}

void MaterialManager::AsyncAll(std::span<const int> materialIDs, const LoadedAll& callback, Single single)
{
    if (materialIDs.empty() || !callback)
        return;

    struct Gathering
    {
        std::vector<Ref<Material>> materials;
        std::size_t answers = 0;
    };
    const auto gathering = std::make_shared<Gathering>();
    // Sized before the first request, since a loaded material answers inside the loop and the
    // count is compared with this size.
    gathering->materials.resize(materialIDs.size());
    for (std::size_t index = 0; index < materialIDs.size(); ++index)
    {
        // Each answer goes to the slot of its index, whatever the order of arrival: for ids 4, 9,
        // 4 the callback runs after the third answer, with the material of 9 in slot 1. An id that
        // never answers, such as a failed one, keeps the callback from running.
        single(materialIDs[index], Loaded{[gathering, index, callback](Ref<Material> material) {
                   gathering->materials[index] = material;
                   if (++gathering->answers == gathering->materials.size())
                       callback(gathering->materials);
               }});
    }
}

void MaterialManager::Preload(int materialID)
{
    if (materialID < 0)
        return;

    if (const auto element = Find(materialID))
        element->Load();
    else
        LoadMaterial(materialID, {});
}

void MaterialManager::Preload(std::span<const int> materialIDs)
{
    for (const int materialID : materialIDs)
        Preload(materialID);
}

std::shared_ptr<MaterialManager::Element> MaterialManager::AddElement(int materialID,
                                                                      const std::string& assetKey)
{
    if (assetKey.empty())
        return nullptr;

    if (auto existing = Find(materialID))
    {
        LogManager::FormatError("MaterialManager repeated add element: {0}", materialID);
        return existing;
    }
    auto element = std::make_shared<Element>(assetKey);
    Immortal<MaterialState>().elements.emplace(materialID, element);
    return element;
}

void MaterialManager::LoadAllMaterials()
{
    const std::uint64_t unloads = Immortal<MaterialState>().unloads;
    DataSOManager::AsyncGet<MaterialSOConfig>([unloads](const MaterialSOConfig& table) {
        if (UnloadedSince(unloads))
            return;
        for (const auto& row : table.datas)
        {
            if (!row)
                continue;
            // Each row with a key gets an element, but only the marked ones start loading here;
            // the others wait for their first request.
            const auto element = AddElement(row->id, row->assetKey);
            if (element && row->preload)
                element->Load();
        }
    });
}

void MaterialManager::UnloadAllMaterials()
{
    ++Immortal<MaterialState>().unloads;
    // Taken out first, so that a callback of a completion cannot change the map while it is walked.
    for (const auto& [materialID, element] : std::exchange(Immortal<MaterialState>().elements, {}))
        element->Unload();
}

void MaterialManager::LoadMaterial(int materialID, const Loaded& loaded)
{
    const std::uint64_t unloads = Immortal<MaterialState>().unloads;
    DataSOManager::AsyncGet<MaterialSOConfig>([materialID, loaded, unloads](const MaterialSOConfig& table) {
        if (UnloadedSince(unloads))
            return;
        // An id without a row, or with an empty key, ends in this callback and its caller is not
        // called back.
        const MaterialSOData* const row = table.Get(materialID);
        if (!row)
            return;
        // Every request made before the table arrived waits here; the first one adds the element.
        if (const auto existing = Find(row->id))
            existing->Load(loaded);
        else if (const auto element = AddElement(row->id, row->assetKey))
            element->Load(loaded);
    });
}

} // namespace Orvane
