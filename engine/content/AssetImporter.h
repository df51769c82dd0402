#pragma once

#include "engine/scene/SceneReader.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Engine
{

/// What the finishing step of an import works with.
class ImportContext
{
public:
    ImportContext(std::string path, AssetResolver resolver);

    /// "ui/Hero.png"
    const std::string& Path() const { return m_Path; }

    /// "Hero", which every object of the file is called unless the importer names it.
    std::string Name() const;

    /// Hands over an object that the file yields: the main one first, then its sub-assets. They are destroyed
    /// together when the file is unloaded, or when the finishing step throws.
    void Add(Ref<Object> object);
    const std::vector<Ref<Object>>& Objects() const { return m_Objects; }

    /// Another asset of the same kind of source, by its address with or without the leading "@". It stays
    /// loaded for as long as this file does. Throws a `JsonError` when it is missing.
    Object& Resolve(std::string_view address, const Type& type) const;

    template <class T>
    Ref<T> Resolve(std::string_view address) const
    {
        return &static_cast<T&>(Resolve(address, TypeOf<T>()));
    }

    /// `Resolve` in the forms that the scene reader and `ReadJson` take. Neither outlives the context.
    AssetResolver Resolver() const;
    JsonOptions JsonReading() const;

private:
    std::string m_Path;
    AssetResolver m_Resolver;
    std::vector<Ref<Object>> m_Objects;
};

/// Turns the bytes of a file into engine objects, in two steps. Either reports bad data by throwing.
///
///     const AtLoad registered{[] {
///         AssetImporters::Register({".png", ".jpg"}, {
///             .types = {&TypeOf<Texture>, &TypeOf<Sprite>},
///             .decode = [](std::string bytes) -> AssetImporter::Finish {
///                 return [pixels = DecodePicture(bytes)](ImportContext& context) { context.Add(...); };
///             }});
///     }};
struct AssetImporter
{
    /// Runs once, on the main thread.
    using Finish = std::function<void(ImportContext&)>;

    /// The class of every object that such a file yields, the main one first.
    std::vector<TypeGetter> types;

    /// Does the heavy work and returns the finishing step. It may run on any thread, so it touches no object.
    std::function<Finish(std::string bytes)> decode;

    /// Whether one of `types` is that class or derives from it.
    bool Yields(const Type& type) const;
};

/// The importers by file extension. Templates (".prefab"), scenes (".scene") and data assets (".asset") are
/// built in, and a file of any other unregistered kind is a `TextAsset`.
class AssetImporters
{
public:
    /// Extensions include the dot, and their case is ignored. A folder registers its kinds when the library
    /// is loaded (`AtLoad`).
    static void Register(std::initializer_list<std::string_view> extensions, AssetImporter importer);

    /// Any thread may ask.
    static std::shared_ptr<const AssetImporter> For(std::string_view path);
};

} // namespace Orvane::Engine
