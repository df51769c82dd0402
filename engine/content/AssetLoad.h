#pragma once

#include "engine/content/ImportedFile.h"
#include "engine/content/Operation.h"
#include "engine/content/ResourceLocator.h"

namespace Orvane::Engine
{

class BundleArchive;
class BundleLoad;

/// Keeps the asset of one location loaded, together with its bundle and all that it refers to.
class AssetLoad final : public Operation
{
public:
    explicit AssetLoad(Location location);

    /// One reference to the load of the first asset that `key` gives as a `type`, or to a failed operation.
    static std::shared_ptr<Operation> Share(const std::string& key, const Type& type);
    static std::shared_ptr<Operation> Share(const Location& location, const Type& type);

    /// The load that yielded `asset`; null for any other object.
    static AssetLoad* OwnerOf(const Object& asset);

    Object* FindObject(const Type& type) const override { return m_File.Find(type); }

private:
    void Begin() override;
    void Unload() override;
    void Decode(const BundleArchive& archive);
    void Finish();
    Ref<Object> Resolve(const std::string& address, const Type& type);

    static std::shared_ptr<Operation> ShareReferenced(const std::string& address);

    const Location m_Location;
    AssetImporter::Finish m_Finish;
    ImportedFile m_File;
    std::vector<std::uint64_t> m_ObjectIDs;
};

} // namespace Orvane::Engine
