/*
 * Keeps scene-object effects from the default pool attached to entities. An EffectSyncEntity
 * registers its object in a mutex-guarded table and gets an integer id. EffectSyncManager stores
 * that id with an end time in a buffer on the entity, and EffectFindManager's sync functions look
 * an id up to move, turn or scale the object. The lock is released before calls into components or
 * the pool, because creating or destroying a component enters the table again.
 */
#include "game/effects/EffectSync.h"

#include "game/core/access/EntityCommonSystem.h"
#include "game/effects/EffectSyncBufElement.h"
#include "game/ground/effects/EffectComponents.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/time/TimerManager.h"
#include "kernel/media/effects/EffectPool.h"
#include "kernel/media/effects/EffectPoolManager.h"
#include "kernel/world/ecs/EntityWorldManager.h"

#include <fmt/format.h>

#include <atomic>

namespace Orvane
{

using namespace Engine;

namespace
{

std::atomic<int> ms_IDGenerator{0};
// Guards ms_Elements; the id counter is atomic and advances outside it. One thread cannot take a
// std::mutex twice, so code that holds it must not call another function here that locks.
std::mutex ms_Locker;
std::unordered_map<int, EffectFindManager::Element> ms_Elements;

} // namespace

void EffectSyncEntity::OnCreate()
{
    m_Transform = GetTransform();
    m_SrcScale = m_Transform->LocalScale();
    // RegisterEffect looks for the component on the owner, so this one must already be found
    // there, or another would be added. The scale is saved first, before anything can reach the
    // component through its id and change it.
    m_UniqueID = EffectFindManager::RegisterEffect(Owner());
}

void EffectSyncEntity::OnDestroy()
{
    // -1 means no id was ever stored. After a Clear the id is no longer in the table, and erasing
    // it does nothing.
    if (m_UniqueID != -1)
        EffectFindManager::UnregisterEffect(m_UniqueID);
}

void EffectSyncEntity::OnRevert()
{
    // SyncScale overwrites the local scale, so an object of scale 2 that was synced to 0.5 goes
    // back to 2 here and does not carry 0.5 into its next use. Position and rotation are not
    // restored.
    if (m_Transform)
        m_Transform->SetLocalScale(m_SrcScale);
}

void EffectSyncEntity::Synchronization(const Vector3& position, const Quaternion& rotation,
                                       const Vector3& scale)
{
    if (!m_Transform)
        return;
    switch (syncMode)
    {
    case SyncObjectMode::Position:
        SyncPosition(position);
        break;
    case SyncObjectMode::Rotation:
        SyncRotation(rotation);
        break;
    case SyncObjectMode::Scale:
        SyncScale(scale);
        break;
    case SyncObjectMode::PosAndRot:
        SyncPositionRotation(position, rotation);
        break;
    case SyncObjectMode::PosAndScale:
        SyncPositionScale(position, scale);
        break;
    // Takes SyncObjectMode::Transform, the default of the field, and any other mode without a case
    // above.
    default:
        SyncTransform(position, rotation, scale);
        break;
    }
}

void EffectSyncEntity::SyncPosition(const Vector3& position)
{
    if (m_Transform)
        m_Transform->SetPosition(position);
}

void EffectSyncEntity::SyncRotation(const Quaternion& rotation)
{
    if (m_Transform)
        m_Transform->SetRotation(rotation);
}

void EffectSyncEntity::SyncScale(const Vector3& scale)
{
    if (m_Transform)
        m_Transform->SetLocalScale(scale);
}

void EffectSyncEntity::SyncPositionRotation(const Vector3& position, const Quaternion& rotation)
{
    SyncPosition(position);
    SyncRotation(rotation);
}

void EffectSyncEntity::SyncPositionScale(const Vector3& position, const Vector3& scale)
{
    SyncPosition(position);
    SyncScale(scale);
}

void EffectSyncEntity::SyncTransform(const Vector3& position, const Quaternion& rotation,
                                     const Vector3& scale)
{
    SyncPosition(position);
    SyncRotation(rotation);
    SyncScale(scale);
}

std::string EffectFindManager::Element::Name() const
{
    return m_Obj ? m_Obj->Name() : "NullEffect";
}

void EffectFindManager::Clear()
{
    const std::scoped_lock lock(ms_Locker);
    ms_Elements.clear();
}

int EffectFindManager::RegisterEffect(const Ref<SceneObject>& obj)
{
    if (!obj)
    {
        LogManager::Error("EffectFindManager register effect obj is null!", true);
        return -1;
    }
    const Ref<EffectSyncEntity> sync = obj->GetComponent<EffectSyncEntity>();
    if (!sync)
    {
        // The new component registers its object itself, once.
        const Ref<EffectSyncEntity> added = obj->AddComponent<EffectSyncEntity>();
        // Reads the id that OnCreate stored. No lock may be held around AddComponent, since
        // OnCreate comes back through Register, which takes it.
        return added ? added->UniqueID() : -1;
    }
    return Register(obj, sync);
}

int EffectFindManager::Register(const Ref<SceneObject>& obj, const Ref<EffectSyncEntity>& sync)
{
    // Incrementing first makes 1 the first id, which leaves 0 and -1 free to mean no effect.
    // Threads that register at the same time get different ids.
    const int id = ++ms_IDGenerator;
    const std::scoped_lock lock(ms_Locker);
    ms_Elements.insert_or_assign(id, Element(id, obj, sync));
    return id;
}

void EffectFindManager::UnregisterEffect(int id)
{
    const std::scoped_lock lock(ms_Locker);
    ms_Elements.erase(id);
}

bool EffectFindManager::ExistEffectElement(int id)
{
    const std::scoped_lock lock(ms_Locker);
    return ms_Elements.contains(id);
}

std::optional<EffectFindManager::Element> EffectFindManager::GetEffectElement(int id)
{
    const std::scoped_lock lock(ms_Locker);
    const auto found = ms_Elements.find(id);
    if (found == ms_Elements.end())
        return std::nullopt;
    // The copy is made under the lock, so the caller can go on using it even if another thread
    // then erases the entry.
    return found->second;
}

Ref<EffectSyncEntity> EffectFindManager::GetSync(int id)
{
    const std::optional<Element> element = GetEffectElement(id);
    return element ? element->GetSync() : Ref<EffectSyncEntity>{};
}

void EffectFindManager::SyncEffectPosition(int id, const Vector3& position)
{
    // An id that is not registered gives an empty Ref, so syncing an effect that is already gone
    // does nothing. The sync functions below rely on the same test.
    if (const Ref<EffectSyncEntity> sync = GetSync(id))
        sync->SyncPosition(position);
}

void EffectFindManager::SyncEffectRotation(int id, const Quaternion& rotation)
{
    if (const Ref<EffectSyncEntity> sync = GetSync(id))
        sync->SyncRotation(rotation);
}

void EffectFindManager::SyncEffectScale(int id, const Vector3& scale)
{
    if (const Ref<EffectSyncEntity> sync = GetSync(id))
        sync->SyncScale(scale);
}

void EffectFindManager::SyncEffectPositionRotation(int id, const Vector3& position,
                                                   const Quaternion& rotation)
{
    if (const Ref<EffectSyncEntity> sync = GetSync(id))
        sync->SyncPositionRotation(position, rotation);
}

void EffectFindManager::SyncEffectPositionScale(int id, const Vector3& position, const Vector3& scale)
{
    if (const Ref<EffectSyncEntity> sync = GetSync(id))
        sync->SyncPositionScale(position, scale);
}

void EffectFindManager::SyncEffectTransform(int id, const Vector3& position, const Quaternion& rotation,
                                            const Vector3& scale)
{
    if (const Ref<EffectSyncEntity> sync = GetSync(id))
        sync->SyncTransform(position, rotation, scale);
}

void EffectFindManager::SynchronizationEffect(int id, const Vector3& position, const Quaternion& rotation,
                                              const Vector3& scale)
{
    if (const Ref<EffectSyncEntity> sync = GetSync(id))
        sync->Synchronization(position, rotation, scale);
}

void EffectFindManager::RevertEffect(int id)
{
    // Ids below 1 are never handed out, so one is reported as an error. An id of 1 or more that is
    // not registered is ignored without a message further down.
    if (id < 1)
    {
        LogManager::Error(fmt::format("EffectFindManager revert an invalid effect: {}", id), true);
        return;
    }
    const std::optional<Element> element = GetEffectElement(id);
    if (!element || !element->GetObj())
        return;
    if (const Ref<EffectPool> pool = EffectPoolManager::DefaultPool())
        pool->Revert(element->GetObj()->GetTransform());
}

void EffectSyncManager::ShowEffect(std::string_view name, Entity entity, float endTime)
{
    // endTime is a point in time, not a length: it is stored unchanged as the entry's endRealTime.
    // The negated comparison refuses NaN as well.
    if (name.empty() || !(endTime > 0.0f) || !EntityCommonSystem::ExistEntity(entity) ||
        EntityCommonSystem::ExistTag<EffectSyncTag>(entity))
        return;
    const Ref<EffectPool> pool = EffectPoolManager::DefaultPool();
    if (!pool)
        return;
    // The callback owns a std::string copy of the name, because the view may point at text that is
    // gone by the time it runs.
    pool->Borrow(name, [name = std::string(name), entity, endTime](Ref<Transform> effect) {
        if (!effect)
            return;
        if (const Ref<EffectSyncEntity> sync = effect->Owner().GetComponent<EffectSyncEntity>())
        {
            if (sync->UniqueID() <= 0)
                return;
            EntityCommonSystem::AddBufferElement(entity, EffectSyncBufElement{sync->UniqueID(), endTime});
            // Tested again because the entity may have gained the tag since the first test. If two
            // calls pass that test before either callback runs, the second adds its entry but not
            // the tag.
            if (!EntityCommonSystem::ExistTag<EffectSyncTag>(entity))
                EntityCommonSystem::AddTag<EffectSyncTag>(entity);
            return;
        }
        // Without the component the object cannot follow the entity, so it is given back to the
        // pool. That happens from a timer, not inside the borrow callback, and both pool and
        // object are tested again when it fires.
        TimerManager::AddTimer(1, [effect] {
            if (const Ref<EffectPool> defaultPool = EffectPoolManager::DefaultPool(); defaultPool && effect)
                defaultPool->Revert(effect);
        });
        LogManager::Error(fmt::format("Effect {} lack required component<EffectSyncEntity>!", name), true);
    });
}

void EffectSyncManager::HideEffect(Entity entity)
{
    Buffer<EffectSyncBufElement>* entries = nullptr;
    if (!EntityCommonSystem::QueryBuffer(entity, entries) || !entries)
        return;
    // Sets the end times to 0, below any that ShowEffect accepts. The entries stay in the buffer,
    // and the effect objects are not touched here.
    for (EffectSyncBufElement& entry : *entries)
        entry.ForceEnd();
}

void EffectSyncManager::HideEffect(std::uint32_t uniqueID)
{
    if (uniqueID == 0)
        return;
    Entity entity;
    Vector3 position(0.0f);
    // QueryEntity also fills in a position, which is not needed here.
    if (EntityCommonSystem::QueryEntity(uniqueID, entity, position))
        HideEffect(entity);
}

} // namespace Orvane
