/*
 * Keeps one material copy per unique id in a map that all methods share. Get and AsyncGet obtain a
 * fresh copy through MaterialManager and store it under the unique id, after which the material id
 * of later calls no longer matters. The map owns the copies and Clear destroys them, so references
 * held elsewhere must not be used after it.
 */
#include "kernel/media/draw/MaterialCacheManager.h"

#include "engine/base/Immortal.h"

#include <map>

namespace Orvane
{

using namespace Engine;

namespace
{

struct CacheState
{
    std::map<int, Ref<Material>> caches;
};

std::map<int, Ref<Material>>& Caches()
{
    return Immortal<CacheState>().caches;
}

Ref<Material> Cached(int uniqueID)
{
    const auto found = Caches().find(uniqueID);
    return found == Caches().end() ? Ref<Material>() : found->second;
}

} // namespace

bool MaterialCacheManager::Get(int uniqueID, int materialID, Ref<Material>& material)
{
    material = {};
    if (uniqueID <= 0)
        return false;

    if (!Caches().contains(uniqueID))
    {
        if (Ref<Material> copy; MaterialManager::Create(materialID, copy))
            Caches().emplace(uniqueID, copy);
    }
    material = Cached(uniqueID);
    return static_cast<bool>(material);
}

bool MaterialCacheManager::GetCache(int uniqueID, Ref<Material>& material)
{
    material = uniqueID > 0 ? Cached(uniqueID) : Ref<Material>();
    return static_cast<bool>(material);
}

void MaterialCacheManager::AsyncGet(int uniqueID, int materialID, const MaterialManager::Loaded& callback)
{
    if (uniqueID <= 0 || !callback)
        return;

    if (const Ref<Material> cached = Cached(uniqueID))
    {
        callback(cached);
        return;
    }
    MaterialManager::AsyncCreate(materialID,
                                 MaterialManager::Loaded{[uniqueID, callback](Ref<Material> copy) {
                                     if (!copy)
                                         return;
                                     // An earlier request for the id may have stored its copy since; that one
                                     // is kept.
                                     if (const Ref<Material> stored = Cached(uniqueID))
                                     {
                                         // For example, two requests for id 5 made before the
                                         // material arrives each receive a copy: the first is
                                         // stored, the second is destroyed here and its caller
                                         // gets the first.
                                         DestroyNow(copy);
                                         callback(stored);
                                         return;
                                     }
                                     // Stored before the callback runs, so that GetCache already
                                     // finds it there.
                                     Caches()[uniqueID] = copy;
                                     callback(copy);
                                 }});
}

void MaterialCacheManager::Clear()
{
    // The map is emptied before the first copy is destroyed, so a lookup never finds a destroyed
    // one.
    for (const auto& [uniqueID, copy] : std::exchange(Caches(), {}))
        DestroyNow(copy);
}

} // namespace Orvane
