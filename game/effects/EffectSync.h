#pragma once

#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/ground/sync/SyncComponents.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Orvane
{

/// Lets a pooled effect object follow an entity: it registers the object under an id while the object lives,
/// and gives back its own scale when the pool takes it back.
class EffectSyncEntity final : public Engine::Component
{
public:
    SyncObjectMode syncMode = SyncObjectMode::Transform;

    /// -1 until registered.
    int UniqueID() const { return m_UniqueID; }

    /// Copies what `syncMode` names.
    void Synchronization(const Engine::Vector3& position, const Engine::Quaternion& rotation,
                         const Engine::Vector3& scale);
    void SyncPosition(const Engine::Vector3& position);
    void SyncRotation(const Engine::Quaternion& rotation);
    void SyncScale(const Engine::Vector3& scale);
    void SyncPositionRotation(const Engine::Vector3& position, const Engine::Quaternion& rotation);
    void SyncPositionScale(const Engine::Vector3& position, const Engine::Vector3& scale);
    void SyncTransform(const Engine::Vector3& position, const Engine::Quaternion& rotation,
                       const Engine::Vector3& scale);

    void OnRevert();

private:
    friend class EffectFindManager;

    void OnCreate() override;
    void OnDestroy() override;

    int m_UniqueID = -1;
    Engine::Ref<Engine::Transform> m_Transform;
    Engine::Vector3 m_SrcScale{1.0f};

    ORVANE_TYPE(EffectSyncEntity, Engine::Component, syncMode)
    ORVANE_METHODS(OnRevert)
};

/// The effect objects that can follow entities, by id. Ids count from 1 and are never reused.
class EffectFindManager
{
public:
    EffectFindManager() = delete;

    class Element
    {
    public:
        Element(int uniqueID, Engine::Ref<Engine::SceneObject> obj, Engine::Ref<EffectSyncEntity> sync)
            : m_UniqueID(uniqueID), m_Obj(obj), m_Sync(sync)
        {
        }

        /// "NullEffect" once the object is gone.
        std::string Name() const;
        int GetUniqueID() const { return m_UniqueID; }
        Engine::Ref<Engine::SceneObject> GetObj() const { return m_Obj; }
        Engine::Ref<EffectSyncEntity> GetSync() const { return m_Sync; }

    private:
        int m_UniqueID = -1;
        Engine::Ref<Engine::SceneObject> m_Obj;
        Engine::Ref<EffectSyncEntity> m_Sync;
    };

    static void Initialize() {}
    static void Exit() { Clear(); }
    /// Forgets every registration; the ids go on counting.
    static void Clear();
    static void AddListeners() {}
    static void RemoveListeners() {}

    /// The object's id, giving it an `EffectSyncEntity` where it has none; -1 for a missing object.
    static int RegisterEffect(const Engine::Ref<Engine::SceneObject>& obj);
    static void UnregisterEffect(int id);
    static bool ExistEffectElement(int id);
    /// Empty for an id that is not registered.
    static std::optional<Element> GetEffectElement(int id);
    static Engine::Ref<EffectSyncEntity> GetSync(int id);

    static void SyncEffectPosition(int id, const Engine::Vector3& position);
    static void SyncEffectRotation(int id, const Engine::Quaternion& rotation);
    static void SyncEffectScale(int id, const Engine::Vector3& scale);
    static void SyncEffectPositionRotation(int id, const Engine::Vector3& position,
                                           const Engine::Quaternion& rotation);
    static void SyncEffectPositionScale(int id, const Engine::Vector3& position,
                                        const Engine::Vector3& scale);
    static void SyncEffectTransform(int id, const Engine::Vector3& position,
                                    const Engine::Quaternion& rotation, const Engine::Vector3& scale);
    static void SynchronizationEffect(int id, const Engine::Vector3& position,
                                      const Engine::Quaternion& rotation, const Engine::Vector3& scale);
    /// Gives the object back to the default effect pool; it stays registered.
    static void RevertEffect(int id);

private:
    static int Register(const Engine::Ref<Engine::SceneObject>& obj,
                        const Engine::Ref<EffectSyncEntity>& sync);
};

/// Glues scene-object effects of the default pool to entities.
class EffectSyncManager
{
public:
    EffectSyncManager() = delete;

    /// Nothing for an empty name, an end time not above 0, a missing entity or one that already shows one.
    static void ShowEffect(std::string_view name, Engine::Entity entity, float endTime);
    /// Ends the entity's glued effects now.
    static void HideEffect(Engine::Entity entity);
    static void HideEffect(std::uint32_t uniqueID);
};

} // namespace Orvane
