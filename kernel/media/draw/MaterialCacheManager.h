#pragma once

#include "kernel/media/draw/MaterialManager.h"

namespace Orvane
{

/// A private copy of a shared material for each unique id, for entities that need a material of their own.
/// The copies belong to the manager until `Clear`. Main thread only.
class MaterialCacheManager
{
public:
    MaterialCacheManager() = delete;

    /// The unique id's copy, made on the first call that finds the shared material loaded.
    static bool Get(int uniqueID, int materialID, Engine::Ref<Engine::Material>& material);

    /// The unique id's copy, if it has one.
    static bool GetCache(int uniqueID, Engine::Ref<Engine::Material>& material);

    /// Calls back with the unique id's copy, made when the shared material arrives. A request made while an
    /// earlier one for the same id waits gets the copy that the earlier one stores.
    static void AsyncGet(int uniqueID, int materialID, const MaterialManager::Loaded& callback);

    /// Destroys every copy.
    static void Clear();
};

} // namespace Orvane
