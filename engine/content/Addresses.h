#pragma once

#include "engine/content/AssetReference.h"
#include "engine/content/Handle.h"
#include "engine/content/ResourceLocator.h"
#include "engine/scene/Scene.h"

namespace Orvane::Engine
{

/// A scene that was loaded by address.
struct SceneInstance
{
    Ref<Scene> scene;
};

using InstanceHandle = Handle<Ref<SceneObject>>;
using LocationsHandle = Handle<std::vector<Location>>;
using SceneHandle = Handle<SceneInstance>;

/// The addressable asset system: loads by the keys of the `Catalogs`. Loads of one asset share one counted
/// operation; with its last reference the asset is destroyed, at the end of that frame, and its bundle and
/// what it refers to are given up. A failure shows in the handle and is not logged. Main thread only.
class Addresses
{
public:
    /// `source` is a key or a `Location`. Of the assets of a label, the first that is a `T` is loaded.
    template <class T, class Source>
    static AssetHandle<T> LoadAsset(const Source& source)
    {
        return AssetHandle<T>(Share(source, TypeOf<T>()));
    }

    /// An unknown key succeeds with no location.
    static LocationsHandle LoadLocations(const AssetKey& key, const Type* type = nullptr);

    /// Releases one load of the asset. Logs an error for a live object that was not loaded by address.
    static void Release(Ref<Object> asset);

    /// Makes a copy of a template, which stays loaded until the copy is released. Releasing the handle is the
    /// same as releasing the instance: both destroy it. The operation fails when `parent` dies meanwhile.
    static InstanceHandle Instantiate(const AssetKey& key, Ref<Transform> parent = {},
                                      bool worldSpace = false);

    /// False for an object that is no tracked instance, or no longer one.
    static bool ReleaseInstance(const SceneObject& instance);

    /// Replaces the current scene, never inside this call. The handle of a scene that has loaded is released
    /// when that scene is unloaded or replaced.
    static SceneHandle LoadScene(const AssetKey& key);

    /// Does nothing for a scene that has been replaced already.
    static void UnloadScene(const SceneInstance& instance);

private:
    static std::shared_ptr<Operation> Share(const AssetKey& key, const Type& type);
    static std::shared_ptr<Operation> Share(const Location& location, const Type& type);
};

} // namespace Orvane::Engine
