#pragma once

#include "engine/content/AssetRequest.h"

namespace Orvane::Engine
{

/// The built-in resource folder: "resources/" in the content folder. A path is relative to it, needs no
/// extension and is matched without regard to case. Every load of a file gives the same objects until it is
/// unloaded. A missing file gives nothing and a damaged one throws. Main thread only.
class Resources
{
public:
    static bool Exists(std::string_view path);

    /// For a component's class, the result is that component on the root of a template.
    static Ref<Object> Load(std::string_view path, const Type& type = TypeOf<Object>());

    template <class T>
    static Ref<T> Load(std::string_view path)
    {
        return static_cast<T*>(Load(path, TypeOf<T>()).Get());
    }

    static AssetRequest LoadAsync(std::string_view path, const Type& type = TypeOf<Object>());

    /// Every object of the files at that path, and of all files below it if it is a folder.
    static std::vector<Ref<Object>> LoadAll(std::string_view path, const Type& type = TypeOf<Object>());

    /// Destroys, at the end of the frame, the objects of the file that `asset` came from. Anything that is no
    /// built-in resource is left alone.
    static void UnloadAsset(Ref<Object> asset);

    /// Frees what is left of the files of which an object has been destroyed. A `Ref` is not counted, so an
    /// intact resource always counts as used.
    static void UnloadUnusedAssets();
};

} // namespace Orvane::Engine
