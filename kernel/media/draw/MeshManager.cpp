/*
 * Maps mesh ids to elements that each stand for one asset load, begun as soon as the element is
 * made. A request without an element goes through LoadMesh, which waits for the config table, to
 * LoadMeshAsset, which registers the element and starts the loader; OnLoaded then stores the mesh
 * or marks the failure. A failed element stays in the map and so keeps its id from being loaded
 * again. UnloadAllMesh drops the elements and raises the counter that stale table callbacks check.
 */
#include "kernel/media/draw/MeshManager.h"

#include "engine/base/Immortal.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/MeshesSOConfig.h"

#include <map>

namespace Orvane
{

using namespace Engine;

namespace
{

struct MeshState
{
    std::map<int, std::shared_ptr<MeshManager::Element>> elements;
    // Counts the unloads, so that a table that arrives after one starts nothing for a caller that is gone.
    std::uint64_t unloads = 0;
};

bool UnloadedSince(std::uint64_t unloads)
{
    return Immortal<MeshState>().unloads != unloads;
}

std::shared_ptr<MeshManager::Element> Find(int meshID)
{
    auto& elements = Immortal<MeshState>().elements;
    const auto found = elements.find(meshID);
    return found == elements.end() ? nullptr : found->second;
}

// Each path either stores the handle in the element or releases it, whether or not the element
// still exists.
void OnLoaded(const std::weak_ptr<MeshManager::Element>& weak, const std::string& resKey, Ref<Mesh> mesh,
              const AssetHandle<Mesh>& handle)
{
    const auto element = weak.lock();
    if (!mesh)
    {
        LogManager::Error("MeshManager load mesh asset is null: " + resKey);
        handle.Release();
        if (element)
        {
            element->failed = true;
            element->waiting.clear();
        }
        return;
    }
    // The table was emptied meanwhile.
    if (!element)
    {
        handle.Release();
        return;
    }

    element->SetMesh(mesh);
    element->handle = handle;
    // Walks a list taken out of the element, with the mesh already set, so a callback that asks
    // for this id again is answered directly.
    for (const MeshManager::Loaded& waiting : std::exchange(element->waiting, {}))
        waiting(mesh);
}

} // namespace

void MeshManager::Element::Dispose()
{
    waiting.clear();
    mesh = {};
    std::exchange(handle, {}).Release();
}

bool MeshManager::Get(int meshID, Ref<Mesh>& mesh)
{
    mesh = {};
    if (meshID < 0)
        return false;

    if (const auto element = Find(meshID))
    {
        mesh = element->mesh;
        return static_cast<bool>(mesh);
    }
    LoadMesh(meshID, {});
    return false;
}

void MeshManager::AsyncGet(int meshID, const Loaded& callback)
{
    if (meshID < 0 || !callback)
        return;

    const auto element = Find(meshID);
    if (!element)
        LoadMesh(meshID, callback);
    else if (element->mesh)
        callback(element->mesh);
    else if (!element->failed)
        element->waiting.push_back(callback);
}

void MeshManager::Preload(int meshID)
{
    if (meshID >= 0 && !Find(meshID))
        LoadMesh(meshID, {});
}

void MeshManager::LoadMeshAsset(int meshID, const std::string& resKey, const Loaded& loaded)
{
    if (resKey.empty())
        return;

    // Several LoadMesh requests can wait for the same table; the first to get here makes the
    // element, and the others join its waiting list or are answered at once.
    if (const auto element = Find(meshID))
    {
        if (element->mesh)
        {
            if (loaded)
                loaded(element->mesh);
        }
        else if (loaded && !element->failed)
            element->waiting.push_back(loaded);
        return;
    }

    const auto element = std::make_shared<Element>();
    if (loaded)
        element->waiting.push_back(loaded);
    // Registered, with its callback queued, before the loader is called, so that an answer
    // arriving within that call finds both.
    Immortal<MeshState>().elements.emplace(meshID, element);
    const std::weak_ptr<Element> weak = element;
    AddressManager::LoadAssetAsync<Mesh>(
        resKey,
        AddressManager::Loaded<Ref<Mesh>>{[weak, resKey](Ref<Mesh> mesh, const AssetHandle<Mesh>& handle) {
            OnLoaded(weak, resKey, mesh, handle);
        }});
}

void MeshManager::LoadMesh(int meshID, const Loaded& loaded)
{
    const std::uint64_t unloads = Immortal<MeshState>().unloads;
    DataSOManager::AsyncGet<MeshesSOConfig>([meshID, loaded, unloads](const MeshesSOConfig& table) {
        if (UnloadedSince(unloads))
            return;
        if (const MeshesSOData* const row = table.Get(meshID))
            LoadMeshAsset(row->id, row->resKey, loaded);
    });
}

void MeshManager::LoadAllMesh()
{
    const std::uint64_t unloads = Immortal<MeshState>().unloads;
    DataSOManager::AsyncGet<MeshesSOConfig>([unloads](const MeshesSOConfig& table) {
        if (UnloadedSince(unloads))
            return;
        for (const auto& row : table.datas)
        {
            // Only marked rows get an element here; the rest are added by their first request.
            if (row && row->preload)
                LoadMeshAsset(row->id, row->resKey, {});
        }
    });
}

void MeshManager::UnloadAllMesh()
{
    ++Immortal<MeshState>().unloads;
    // The elements die with the map taken out here, so the weak pointers of loads under way expire
    // and OnLoaded releases what arrives.
    for (const auto& [meshID, element] : std::exchange(Immortal<MeshState>().elements, {}))
        element->Dispose();
}

} // namespace Orvane
