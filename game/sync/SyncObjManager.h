#pragma once

#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/EntityWriter.h"
#include "engine/scene/Ref.h"
#include "game/ground/sync/SyncComponents.h"
#include "game/sync/SyncObjLinker.h"

#include <string>
#include <unordered_map>

namespace Orvane
{

namespace Engine
{
class SceneObject;
}

/// The linkers of the scene objects by unique id, for the main thread. It refers to them and owns nothing:
/// emptying it destroys nothing. Operations for an id that is 0 or not registered do nothing, and the
/// queries then return false with zero vectors and the identity rotation.
class SyncObjManager
{
public:
    struct Parameter
    {
        std::uint32_t uniqueID = 0;
        SyncDirection direction = SyncDirection::EtoO;
        SyncObjectMode mode = SyncObjectMode::Transform;
    };

    static void Initialize() {}
    static void Exit() { Clear(); }
    static void Clear();

    /// A repeated id replaces the earlier linker, with an error.
    static void Register(std::uint32_t uniqueID, Engine::Ref<SyncObjLinker> linker);

    /// Removes the entry, and destroys the linker's scene object when `destroy` is set.
    static void Unregister(std::uint32_t uniqueID, bool destroy);

    /// Removes the entry only while it is `linker`, or dead.
    static void Unregister(std::uint32_t uniqueID, const SyncObjLinker& linker);

    /// Gives the scene object a linker, if it has none, under the id, and registers it.
    static void AddLinker(std::uint32_t uniqueID, Engine::Ref<Engine::SceneObject> go);

    static Engine::Ref<SyncObjLinker> Find(std::uint32_t uniqueID);

    static void SyncPosition(std::uint32_t uniqueID, const Engine::Vector3& position);
    static void SyncRotation(std::uint32_t uniqueID, const Engine::Quaternion& rotation);
    static void SyncScale(std::uint32_t uniqueID, const Engine::Vector3& scale);
    static void SyncPositionRotation(std::uint32_t uniqueID, const Engine::Vector3& position,
                                     const Engine::Quaternion& rotation);
    static void SyncPositionScale(std::uint32_t uniqueID, const Engine::Vector3& position,
                                  const Engine::Vector3& scale);
    static void SyncTransform(std::uint32_t uniqueID, const Engine::Vector3& position,
                              const Engine::Quaternion& rotation, const Engine::Vector3& scale);

    static bool QueryPosition(std::uint32_t uniqueID, Engine::Vector3& position);
    static bool QueryRotation(std::uint32_t uniqueID, Engine::Quaternion& rotation);
    static bool QueryScale(std::uint32_t uniqueID, Engine::Vector3& scale);
    static bool QueryPositionRotation(std::uint32_t uniqueID, Engine::Vector3& position,
                                      Engine::Quaternion& rotation);
    static bool QueryPositionScale(std::uint32_t uniqueID, Engine::Vector3& position, Engine::Vector3& scale);
    static bool QueryTransform(std::uint32_t uniqueID, Engine::Vector3& position,
                               Engine::Quaternion& rotation, Engine::Vector3& scale);

    /// Gives the entity its side of the link, unless the id is 0. The scene object gets its linker through
    /// `AddLinker` under the same id.
    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity, const Parameter& parameter);

private:
    static std::unordered_map<std::uint32_t, Engine::Ref<SyncObjLinker>>& Linkers();
};

/// Scene objects by name, for the game-logic module. The first registration of a name wins.
class SyncObjCacher
{
public:
    static void Initialize() {}
    static void Exit();

    static bool ExistSyncObj(const std::string& name);
    static Engine::Ref<Engine::SceneObject> GetSyncObj(const std::string& name);
    static void RegisterSyncObj(const std::string& name, Engine::Ref<Engine::SceneObject> obj);
    static void UnregisterSyncObj(const std::string& name);

private:
    static std::unordered_map<std::string, Engine::Ref<Engine::SceneObject>>& Objs();
};

} // namespace Orvane
