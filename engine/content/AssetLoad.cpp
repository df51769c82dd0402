/*
 * Loads one asset out of a bundle as a shared operation and holds its objects until it unloads.
 * Share finds or creates the load of a location; Begin makes it need its bundle and dependencies,
 * Decode then parses the bytes in a job, and Finish makes the objects and records them as owned.
 * References met on the way go through Resolve, which adds the loads it follows to what this one
 * needs.
 */
#include "engine/content/AssetLoad.h"

#include "engine/base/Immortal.h"
#include "engine/content/BundleOperations.h"
#include "engine/content/Catalogs.h"
#include "engine/content/SharedOperations.h"

#include <fmt/format.h>

namespace Orvane::Engine
{
namespace
{

struct State
{
    SharedOperations<const ResourceLocation*, AssetLoad> loads;
    std::unordered_map<std::uint64_t, AssetLoad*> owners;
};

std::shared_ptr<Operation> NotFound(const std::string& key, const Type& type)
{
    return Operation::Start<FailedOperation>(key, fmt::format("No {} has the key '{}'", type.name, key));
}

} // namespace

AssetLoad::AssetLoad(Location location) : Operation(location->internalId), m_Location(std::move(location)) {}

std::shared_ptr<Operation> AssetLoad::Share(const std::string& key, const Type& type)
{
    const std::vector<Location> locations = Catalogs::Locate(key, &type);
    if (locations.empty())
        return NotFound(key, type);
    // The table is keyed by the location's pointer. The load holds the Location itself, so that
    // pointer stays valid for as long as the load lives.
    return Immortal<State>().loads.Acquire(locations.front().get(), locations.front());
}

std::shared_ptr<Operation> AssetLoad::Share(const Location& location, const Type& type)
{
    if (!location->Yields(type))
        return NotFound(location->internalId, type);
    return Immortal<State>().loads.Acquire(location.get(), location);
}

std::shared_ptr<Operation> AssetLoad::ShareReferenced(const std::string& address)
{
    for (const Location& location : Catalogs::Locate(address))
    {
        // Looks at all locations of the address, while Share below takes the first that yields an
        // object.
        const AssetLoad* running = Immortal<State>().loads.Find(location.get());
        if (running && running->IsStepping())
            throw std::runtime_error(address + " refers back to itself");
    }
    return Share(address, TypeOf<Object>());
}

AssetLoad* AssetLoad::OwnerOf(const Object& asset)
{
    const auto& owners = Immortal<State>().owners;
    const auto found = owners.find(asset.InstanceID());
    return found == owners.end() ? nullptr : found->second;
}

void AssetLoad::Begin()
{
    const BundleLoad& bundle = Need(BundleLoad::Share(m_Location->bundle));
    for (const std::string& address : m_Location->dependencies)
        Need(ShareReferenced(address));
    AfterNeeds([this, &bundle] { Decode(bundle.Archive()); });
}

void AssetLoad::Decode(const BundleArchive& archive)
{
    const auto decode = [this, &archive](const std::stop_token&) {
        m_Finish = ImportedFile::Decode(Name(), archive.Read(Name()));
    };
    AfterJob(JobLane::Reading, decode, [this] { Finish(); });
}

void AssetLoad::Finish()
{
    // Resolve may block for other loads here, which is why this waits until the job is over.
    m_File =
        ImportedFile(Name(), std::exchange(m_Finish, nullptr), std::bind_front(&AssetLoad::Resolve, this));
    for (const Ref<Object>& object : m_File.Objects())
        Immortal<State>().owners[m_ObjectIDs.emplace_back(object->InstanceID())] = this;
}

Ref<Object> AssetLoad::Resolve(const std::string& address, const Type& type)
{
    const BlockingScope blocking;
    const std::shared_ptr<Operation> load = ShareReferenced(address);
    load->Wait();
    // Need keeps the referenced load as long as this one; a load that did not succeed is given
    // back instead.
    if (load->Status() == OperationStatus::Succeeded)
        return Need(load).FindObject(type);

    load->Release();
    // Wait can return before the load is done. There is no error to pass on then, so the message
    // names both ends of the circle.
    throw JsonError(load->IsDone() ? load->Error() : address + " refers back to " + Name());
}

void AssetLoad::Unload()
{
    auto& state = Immortal<State>();
    state.loads.Forget(m_Location.get(), *this);
    // The ids were copied in Finish, so clearing the table does not depend on the objects still
    // being alive.
    for (const std::uint64_t id : m_ObjectIDs)
        state.owners.erase(id);
    m_File.DestroyObjects();
}

} // namespace Orvane::Engine
