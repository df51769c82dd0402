#pragma once

#include "engine/base/Enum.h"
#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kernel/Kernel.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Orvane
{

/// What a copy of an entity's transform changes on an effect object.
enum class SyncObjectMode : std::int32_t
{
    Transform = 0,
    Position = 1,
    Rotation = 2,
    Scale = 3,
    PosAndRot = 4,
    PosAndScale = 5,
};
ORVANE_ENUM(SyncObjectMode, Transform, Position, Rotation, Scale, PosAndRot, PosAndScale)

/// Lets a pooled effect object follow an entity: it registers the object under an id while the object lives,
/// and gives back its own scale when the pool takes it back.
class EffectSyncEntity final : public Component
{
public:
    SyncObjectMode syncMode = SyncObjectMode::Transform;

    /// -1 until registered.
    int UniqueID() const { return m_UniqueID; }

    /// Copies what `syncMode` names.
    void Synchronization(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    void SyncPosition(const Vector3& position);
    void SyncRotation(const Quaternion& rotation);
    void SyncScale(const Vector3& scale);
    void SyncPositionRotation(const Vector3& position, const Quaternion& rotation);
    void SyncPositionScale(const Vector3& position, const Vector3& scale);
    void SyncTransform(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

    void OnRevert();

private:
    friend class EffectFindManager;

    void OnCreate() override;
    void OnDestroy() override;

    int m_UniqueID = -1;
    Ref<Transform> m_Transform;
    Vector3 m_SrcScale{1.0f};

    ORVANE_TYPE(EffectSyncEntity, Component, syncMode)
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
        Element(int uniqueID, Ref<SceneObject> obj, Ref<EffectSyncEntity> sync)
            : m_UniqueID(uniqueID), m_Obj(std::move(obj)), m_Sync(std::move(sync))
        {
        }

        /// "NullEffect" once the object is gone.
        std::string Name() const;
        int GetUniqueID() const { return m_UniqueID; }
        Ref<SceneObject> GetObj() const { return m_Obj; }
        Ref<EffectSyncEntity> GetSync() const { return m_Sync; }

    private:
        int m_UniqueID = -1;
        Ref<SceneObject> m_Obj;
        Ref<EffectSyncEntity> m_Sync;
    };

    static void Initialize() {}
    static void Exit() { Clear(); }
    /// Forgets every registration; the ids go on counting.
    static void Clear();
    static void AddListeners() {}
    static void RemoveListeners() {}

    /// The object's id, giving it an `EffectSyncEntity` where it has none; -1 for a missing object.
    static int RegisterEffect(const Ref<SceneObject>& obj);
    static void UnregisterEffect(int id);
    static bool ExistEffectElement(int id);
    /// Empty for an id that is not registered.
    static std::optional<Element> GetEffectElement(int id);
    static Ref<EffectSyncEntity> GetSync(int id);

    static void SyncEffectPosition(int id, const Vector3& position);
    static void SyncEffectRotation(int id, const Quaternion& rotation);
    static void SyncEffectScale(int id, const Vector3& scale);
    static void SyncEffectPositionRotation(int id, const Vector3& position, const Quaternion& rotation);
    static void SyncEffectPositionScale(int id, const Vector3& position, const Vector3& scale);
    static void SyncEffectTransform(int id, const Vector3& position, const Quaternion& rotation,
                                    const Vector3& scale);
    static void SynchronizationEffect(int id, const Vector3& position, const Quaternion& rotation,
                                      const Vector3& scale);
    /// Gives the object back to the default effect pool; it stays registered.
    static void RevertEffect(int id);

private:
    static int Register(const Ref<SceneObject>& obj, const Ref<EffectSyncEntity>& sync);
};

/// Glues scene-object effects of the default pool to entities.
class EffectSyncManager
{
public:
    EffectSyncManager() = delete;

    /// Nothing for an empty name, an end time not above 0, a missing entity or one that already shows one.
    static void ShowEffect(std::string_view name, Entity entity, float endTime);
    /// Ends the entity's glued effects now.
    static void HideEffect(Entity entity);
    static void HideEffect(std::uint32_t uniqueID);
};

} // namespace Orvane
