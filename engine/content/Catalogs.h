#pragma once

#include "engine/content/Handle.h"
#include "engine/content/ResourceLocator.h"

namespace Orvane::Engine
{

/// The catalogs in use, which say where the asset of an address is. Where several hold one address, the one
/// loaded last decides. Main thread only.
class Catalogs
{
public:
    using IdTransform = std::function<std::string(const ResourceLocation&)>;

    /// Loads the shipped default catalog, once: later calls share the first operation. It fails when there is
    /// none, which keeps no other catalog from being used. Whatever needs a catalog initialises by itself.
    static Handle<Locator> Initialize();

    /// Loads a catalog from a path or url. It replaces the one of the same id, and stays in use after the
    /// handle is released.
    static Handle<Locator> Load(const std::string& source);

    /// The ids of the remote catalogs whose copy on the server differs from the one in use.
    static Handle<std::vector<std::string>> CheckForUpdates();

    /// Fetches these catalogs anew. If one fails, all stay as they were.
    static Handle<std::vector<Locator>> Update(const std::vector<std::string>& ids);

    static const std::vector<Locator>& Locators();

    /// Forgets every catalog, and that the system was initialised. What is loaded stays loaded.
    static void Clear();

    /// The locations of an address, a label or a bundle's file name; with a `type`, only those that yield it.
    static std::vector<Location> Locate(const std::string& key, const Type* type = nullptr);

    /// The transform says where a bundle is really read from. It is asked whenever one is about to be read.
    static void SetInternalIdTransform(IdTransform transform);
    static std::string EffectiveId(const ResourceLocation& location);
};

} // namespace Orvane::Engine
