/*
 * Holds two shared tables: scene-object linkers by unique id, and scene objects by name. AddLinker
 * signs a linker and registers it; the sync and query calls then find it by id and forward to it,
 * doing nothing or giving the unknown values when there is none. Born handles the entity side of
 * the link, adding the component with the same kind of id and a tag for the direction. Linkers
 * take themselves out of the table when they are destroyed.
 */
#include "game/sync/SyncObjManager.h"

#include "engine/scene/SceneObject.h"
#include "kernel/core/log/LogManager.h"

namespace Orvane
{

using namespace Engine;

std::unordered_map<std::uint32_t, Ref<SyncObjLinker>>& SyncObjManager::Linkers()
{
    // Built on the first call, so use during the start-up of other statics finds a ready table.
    static std::unordered_map<std::uint32_t, Ref<SyncObjLinker>> linkers;
    return linkers;
}

void SyncObjManager::Clear()
{
    Linkers().clear();
}

void SyncObjManager::Register(std::uint32_t uniqueID, Ref<SyncObjLinker> linker)
{
    if (uniqueID == 0 || !linker)
        return LogManager::Error("SyncObjManager register linker is null: " + std::to_string(uniqueID), true);
    auto& linkers = Linkers();
    // A repeated id is reported but not refused: the new linker replaces the old one in the table.
    // The old one keeps its id, and its later destruction leaves the new entry alone.
    if (linkers.contains(uniqueID))
        LogManager::Error("SyncObjManager repeat register linker: " + std::to_string(uniqueID), true);
    linkers[uniqueID] = linker;
}

void SyncObjManager::Unregister(std::uint32_t uniqueID, bool destroy)
{
    auto& linkers = Linkers();
    const auto found = uniqueID != 0 ? linkers.find(uniqueID) : linkers.end();
    if (found == linkers.end())
        return;
    // The linker is copied out because erasing invalidates the iterator. With the entry gone
    // before Destroy, the linker's own unregistering later finds nothing, or a newer linker that
    // it must not remove.
    const Ref<SyncObjLinker> linker = found->second;
    linkers.erase(found);
    if (destroy && linker)
        linker->Destroy();
}

void SyncObjManager::Unregister(std::uint32_t uniqueID, const SyncObjLinker& linker)
{
    auto& linkers = Linkers();
    const auto found = linkers.find(uniqueID);
    // An entry whose linker is already gone is removed as well, whoever asks. If linker A was
    // replaced by B under id 7, destroying A leaves 7 in place as long as B lives.
    if (found != linkers.end() && (!found->second || found->second == &linker))
        linkers.erase(found);
}

void SyncObjManager::AddLinker(std::uint32_t uniqueID, Ref<SceneObject> go)
{
    if (uniqueID == 0 || !go)
        return;
    const Ref<SyncObjLinker> linker = go->GetOrAddComponent<SyncObjLinker>();
    // Signing comes first because OnDestroy unregisters by the linker's own id; without one the
    // entry would outlive the linker.
    linker->Signature(uniqueID);
    Register(uniqueID, linker);
}

Ref<SyncObjLinker> SyncObjManager::Find(std::uint32_t uniqueID)
{
    auto& linkers = Linkers();
    const auto found = uniqueID != 0 ? linkers.find(uniqueID) : linkers.end();
    // The result can be empty even for a known id, when the linker was destroyed but its entry
    // remains, so callers test the reference and not just the id.
    return found != linkers.end() ? found->second : nullptr;
}

void SyncObjManager::SyncPosition(std::uint32_t uniqueID, const Vector3& position)
{
    if (const Ref<SyncObjLinker> linker = Find(uniqueID))
        linker->SyncPosition(position);
}

void SyncObjManager::SyncRotation(std::uint32_t uniqueID, const Quaternion& rotation)
{
    if (const Ref<SyncObjLinker> linker = Find(uniqueID))
        linker->SyncRotation(rotation);
}

void SyncObjManager::SyncScale(std::uint32_t uniqueID, const Vector3& scale)
{
    if (const Ref<SyncObjLinker> linker = Find(uniqueID))
        linker->SyncScale(scale);
}

void SyncObjManager::SyncPositionRotation(std::uint32_t uniqueID, const Vector3& position,
                                          const Quaternion& rotation)
{
    if (const Ref<SyncObjLinker> linker = Find(uniqueID))
        linker->SyncPositionRotation(position, rotation);
}

void SyncObjManager::SyncPositionScale(std::uint32_t uniqueID, const Vector3& position, const Vector3& scale)
{
    if (const Ref<SyncObjLinker> linker = Find(uniqueID))
        linker->SyncPositionScale(position, scale);
}

void SyncObjManager::SyncTransform(std::uint32_t uniqueID, const Vector3& position,
                                   const Quaternion& rotation, const Vector3& scale)
{
    if (const Ref<SyncObjLinker> linker = Find(uniqueID))
        linker->SyncTransform(position, rotation, scale);
}

bool SyncObjManager::QueryTransform(std::uint32_t uniqueID, Vector3& position, Quaternion& rotation,
                                    Vector3& scale)
{
    // A linker that has lost its transform gives the same values and result as a missing one, so
    // callers need not tell the two apart.
    if (const Ref<SyncObjLinker> linker = Find(uniqueID))
        return linker->QueryTransform(position, rotation, scale);
    SyncObjLinker::Unknown(position, rotation, scale);
    return false;
}

bool SyncObjManager::QueryPosition(std::uint32_t uniqueID, Vector3& position)
{
    // The parts not asked for are read into locals and thrown away, here and in the partial reads
    // below.
    Quaternion rotation;
    Vector3 scale;
    return QueryTransform(uniqueID, position, rotation, scale);
}

bool SyncObjManager::QueryRotation(std::uint32_t uniqueID, Quaternion& rotation)
{
    Vector3 position;
    Vector3 scale;
    return QueryTransform(uniqueID, position, rotation, scale);
}

bool SyncObjManager::QueryScale(std::uint32_t uniqueID, Vector3& scale)
{
    Vector3 position;
    Quaternion rotation;
    return QueryTransform(uniqueID, position, rotation, scale);
}

bool SyncObjManager::QueryPositionRotation(std::uint32_t uniqueID, Vector3& position, Quaternion& rotation)
{
    Vector3 scale;
    return QueryTransform(uniqueID, position, rotation, scale);
}

bool SyncObjManager::QueryPositionScale(std::uint32_t uniqueID, Vector3& position, Vector3& scale)
{
    Quaternion rotation;
    return QueryTransform(uniqueID, position, rotation, scale);
}

void SyncObjManager::Born(EntityWriterRef writer, Entity entity, const Parameter& parameter)
{
    // Id 0 stands for no link, so the entity gets neither component nor tag.
    if (parameter.uniqueID == 0)
        return;
    writer.Add(entity, SyncObjComponent{parameter.uniqueID, parameter.mode});
    // The two directions exclude each other: OtoE adds SyncEntityTag, EtoO adds SyncObjectTag, and
    // any other value leaves the component without a tag.
    if (parameter.direction == SyncDirection::OtoE)
        writer.Add<SyncEntityTag>(entity);
    else if (parameter.direction == SyncDirection::EtoO)
        writer.Add<SyncObjectTag>(entity);
}

std::unordered_map<std::string, Ref<SceneObject>>& SyncObjCacher::Objs()
{
    static std::unordered_map<std::string, Ref<SceneObject>> objs;
    return objs;
}

void SyncObjCacher::Exit()
{
    Objs().clear();
}

bool SyncObjCacher::ExistSyncObj(const std::string& name)
{
    return Objs().contains(name);
}

Ref<SceneObject> SyncObjCacher::GetSyncObj(const std::string& name)
{
    const auto found = Objs().find(name);
    // Null stands both for an unknown name and for an object destroyed since it was registered,
    // while ExistSyncObj still reports true for the latter.
    return found != Objs().end() ? found->second : nullptr;
}

void SyncObjCacher::RegisterSyncObj(const std::string& name, Ref<SceneObject> obj)
{
    if (name.empty() || !obj)
        return LogManager::Error("SyncObjCacher register sync obj is null!", true);
    // Unlike a repeated linker id, a repeated name keeps the first object; the new one is only
    // reported. To replace an object, unregister its name first.
    if (!Objs().try_emplace(name, obj).second)
        LogManager::Error("SyncObjCacher repeat register sync obj: " + name, true);
}

void SyncObjCacher::UnregisterSyncObj(const std::string& name)
{
    // Only the table entry goes; the scene object itself stays, and an unknown name does nothing.
    Objs().erase(name);
}

} // namespace Orvane
