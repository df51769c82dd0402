/*
 * Makes the objects of files on first use and hands out the same ones until they are unloaded.
 * Load narrows the paths down with Candidates, builds what is not loaded yet through Finish, and
 * picks the objects of the wanted type. LoadAsync reads and decodes in a job, makes the objects
 * afterwards in FinishFiles and ends in the same Load. Once Close has cleared the reader, no path
 * is a candidate any more.
 */
#include "engine/content/AssetStore.h"

#include "engine/base/Text.h"
#include "engine/content/CatalogFormat.h"
#include "engine/scene/SceneObject.h"

namespace Orvane::Engine
{
namespace
{

/// Only the file itself can tell the class of a data asset or the components of a template.
bool MayYield(const std::string& path, const Type& type)
{
    return AssetImporters::For(path)->Yields(type) ||
           (EndsWithIgnoreCase(path, mc_DataAssetExtension) && type.Is(TypeOf<Asset>())) ||
           (EndsWithIgnoreCase(path, mc_TemplateExtension) && type.Is(TypeOf<Component>()));
}

} // namespace

class AssetStore::Request final : public ValueOperation<Objects>
{
public:
    Request(std::shared_ptr<AssetStore> store, Paths paths, const Type& type)
        : ValueOperation("Asset request"), m_Store(std::move(store)), m_Paths(std::move(paths)), m_Type(type)
    {
    }

private:
    void Begin() override
    {
        LogFailure();
        for (const std::string& path : m_Paths)
        {
            // The job works on m_Decoded alone and leaves m_Files untouched. Being a map, it
            // decodes a path that was asked for twice only once.
            if (!m_Store->IsLoaded(path))
                m_Decoded[path] = nullptr;
        }
        // The job has its own copy of the reader, because Close may clear the member while the job
        // runs.
        const auto decode = [this, read = m_Store->m_Reader](const std::stop_token&) {
            for (auto& [path, finish] : m_Decoded)
                finish = ImportedFile::Decode(path, read(path));
        };
        AfterJob(JobLane::Reading, decode, [this] { FinishFiles(); });
    }

    void FinishFiles()
    {
        // The store was closed during the job, so the request ends with its value unset.
        if (!m_Store->m_Reader)
            return;
        for (const auto& [path, finish] : std::exchange(m_Decoded, {}))
        {
            // Asked again because another Load, or a reference followed while finishing an earlier
            // file, may have made this one since Begin.
            if (!m_Store->IsLoaded(path))
                m_Store->Finish(path, finish);
        }
        // A file that was loaded at Begin but has lost an object since is read again here, without
        // a job.
        m_Value = m_Store->Load(m_Paths, m_Type);
    }

    const std::shared_ptr<AssetStore> m_Store;
    const Paths m_Paths;
    const Type& m_Type;
    std::map<std::string, AssetImporter::Finish> m_Decoded;
};

AssetStore::AssetStore(Reader reader, AssetResolver resolver)
    : m_Reader(std::move(reader)), m_Resolver(std::move(resolver))
{
}

AssetStore::Objects AssetStore::Load(const Paths& paths, const Type& type)
{
    Objects found;
    for (const std::string& path : Candidates(paths, type))
    {
        if (!IsLoaded(path))
            Finish(path, ImportedFile::Decode(path, m_Reader(path)));

        const ImportedFile& file = m_Files.at(path);
        Object* const first = file.Find(type);
        for (const Ref<Object>& object : file.Objects())
        {
            if (object && object->GetType().Is(type))
                found.push_back(object);
        }
        if (first && type.Is(TypeOf<Component>()))
            found.push_back(first);
    }
    return found;
}

Ref<Object> AssetStore::LoadFirst(const Paths& paths, const Type& type)
{
    for (const std::string& path : paths)
    {
        // Goes path by path, so files after the first match are not made for nothing.
        if (const Objects found = Load({path}, type); !found.empty())
            return found.front();
    }
    return nullptr;
}

AssetRequest AssetStore::LoadAsync(const Paths& paths, const Type& type)
{
    // The request shares ownership of the store, so the store must itself be held by a shared_ptr.
    return AssetRequest(Operation::Start<Request>(shared_from_this(), Candidates(paths, type), type));
}

void AssetStore::Unload(const Object& asset)
{
    for (auto& [path, file] : m_Files)
    {
        if (std::ranges::count(file.Objects(), &asset, &Ref<Object>::Get) > 0)
            return file.DestroyObjects();
    }
}

void AssetStore::DropBroken()
{
    for (auto& [path, file] : m_Files)
    {
        if (!file.IsIntact())
            file.DestroyObjects();
    }
    std::erase_if(m_Files, [](const auto& entry) { return !entry.second.IsIntact(); });
}

void AssetStore::Close(bool destroyObjects)
{
    // The reader goes first, which stops running requests in FinishFiles. The exchange then
    // empties m_Files before any object is destroyed.
    m_Reader = nullptr;
    for (auto& [path, file] : std::exchange(m_Files, {}))
    {
        if (destroyObjects)
            file.DestroyObjects();
    }
}

AssetStore::Paths AssetStore::Candidates(const Paths& paths, const Type& type) const
{
    Paths candidates;
    std::ranges::copy_if(paths, std::back_inserter(candidates),
                         [&](const std::string& path) { return m_Reader && MayYield(path, type); });
    return candidates;
}

bool AssetStore::IsLoaded(const std::string& path) const
{
    const auto found = m_Files.find(path);
    return found != m_Files.end() && found->second.IsIntact();
}

void AssetStore::Finish(const std::string& path, const AssetImporter::Finish& finish)
{
    // If A refers to B and B back to A, the second call for A finds it still in the set and throws
    // instead of recursing without end.
    if (!m_Finishing.insert(path).second)
        throw std::runtime_error(path + " refers back to itself");
    try
    {
        ImportedFile file(path, finish, m_Resolver);
        // The new file takes its place before the objects of the one it replaces are destroyed.
        // For a new path, operator[] supplies an empty file.
        std::exchange(m_Files[path], std::move(file)).DestroyObjects();
    }
    catch (...)
    {
        // Left in the set, the path would make every later try look like a circle.
        m_Finishing.erase(path);
        throw;
    }
    m_Finishing.erase(path);
}

} // namespace Orvane::Engine
