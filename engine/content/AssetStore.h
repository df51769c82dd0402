#pragma once

#include "engine/content/AssetRequest.h"
#include "engine/content/ImportedFile.h"

#include <map>
#include <set>

namespace Orvane::Engine
{

/// What the built-in resources and an `AssetBundle` have in common: files whose objects are made on first use
/// and stay, uncounted, until they are unloaded.
class AssetStore : public std::enable_shared_from_this<AssetStore>
{
public:
    using Objects = std::vector<Ref<Object>>;
    using Paths = std::vector<std::string>;

    /// Gives the bytes of a file, on any thread.
    using Reader = std::function<std::string(const std::string& path)>;

    AssetStore(Reader reader, AssetResolver resolver);

    /// The objects of that class in these files. Throws for a damaged file.
    Objects Load(const Paths& paths, const Type& type);
    Ref<Object> LoadFirst(const Paths& paths, const Type& type);
    AssetRequest LoadAsync(const Paths& paths, const Type& type);

    /// Destroys the objects of the file that `asset` came from.
    void Unload(const Object& asset);

    /// Forgets the files that have lost an object, and destroys the rest of their objects.
    void DropBroken();

    /// Forgets every file. Running requests end without a result.
    void Close(bool destroyObjects);

private:
    class Request;

    Paths Candidates(const Paths& paths, const Type& type) const;
    bool IsLoaded(const std::string& path) const;
    void Finish(const std::string& path, const AssetImporter::Finish& finish);

    Reader m_Reader;
    AssetResolver m_Resolver;
    std::map<std::string, ImportedFile> m_Files;
    std::set<std::string> m_Finishing;
};

} // namespace Orvane::Engine
