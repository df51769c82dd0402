#include "game/buildings/BuildingAttackBehaviour.h"

#include "engine/scene/FrameTime.h"
#include "engine/scene/SceneObject.h"
#include "game/bullets/BulletIdentifyManager.h"
#include "game/bullets/EntityBulletPool.h"
#include "game/core/access/EntityCommonSystem.h"
#include "game/core/elements/PlayerSelfDatabase.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/math/RandomUtils.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"
#include "kernel/media/effects/EffectPool.h"
#include "kernel/media/effects/EffectPoolManager.h"
#include "kernel/world/MovePredictor.h"

#include <fmt/format.h>

namespace Orvane
{

using namespace Engine;

const BuildingAttackBehaviour::SyncTarget BuildingAttackBehaviour::SyncTarget::Null{};

// Life.

void BuildingAttackBehaviour::OnCreate()
{
    m_Transform = &GetTransform();
}

void BuildingAttackBehaviour::OnStart()
{
    RefreshData();
    if (m_Owner)
        m_Owner->AutoTurnOn();
    AddListeners();
}

void BuildingAttackBehaviour::OnDestroy()
{
    RemoveListeners();
    m_SyncQueue.Clear();
    m_Sequence.Clear();
    m_Transform = nullptr;
}

void BuildingAttackBehaviour::AddListeners()
{
    if (m_Listening)
        return;
    m_Listening = true;
    EventDispatcher::AddEventListener(Events::BuildingEvent::AttackFire,
                                      Action<std::uint32_t>{this, &BuildingAttackBehaviour::Fire});
    EventDispatcher::AddEventListener(Events::BuildingEvent::AttackStop,
                                      Action<std::uint32_t>{this, &BuildingAttackBehaviour::Stop});
    EventDispatcher::AddEventListener(
        Events::BuildingEvent::AttackSync,
        Action<std::uint32_t, SyncTarget>{this, &BuildingAttackBehaviour::AddSyncData});
}

void BuildingAttackBehaviour::RemoveListeners()
{
    if (!m_Listening)
        return;
    m_Listening = false;
    EventDispatcher::RemoveEventListener(Events::BuildingEvent::AttackFire,
                                         Action<std::uint32_t>{this, &BuildingAttackBehaviour::Fire});
    EventDispatcher::RemoveEventListener(Events::BuildingEvent::AttackStop,
                                         Action<std::uint32_t>{this, &BuildingAttackBehaviour::Stop});
    EventDispatcher::RemoveEventListener(
        Events::BuildingEvent::AttackSync,
        Action<std::uint32_t, SyncTarget>{this, &BuildingAttackBehaviour::AddSyncData});
}

// Configuration.

void BuildingAttackBehaviour::Signature(std::uint32_t uniqueID, std::uint32_t userID)
{
    m_UniqueID = uniqueID;
    m_Self = userID != 0 && userID == PlayerSelfDatabase::UserID();
}

void BuildingAttackBehaviour::RefreshData()
{
    if (m_AttackID <= 0)
        return;
    const std::int32_t attackID = m_AttackID;
    // Bound to the component: the answer of a destroyed turret is dropped.
    DataSOManager::AsyncGet<WeaponSOConfig>(
        DataFunc<WeaponSOConfig>(this, [this, attackID](const WeaponSOConfig& config) {
            if (const WeaponSOData* row = config.Get(attackID))
                ApplyRow(*row);
        }));
}

void BuildingAttackBehaviour::ApplyRow(const WeaponSOData& row)
{
    ResetData();
    m_Sequence.Assign(row.units);
    m_Unify = row.unify;
    m_EndAnimID = row.endAnimID;
    m_EndAnimTime = row.endAnimTime;
    m_CheckSyncEnd = row.checkSyncEnd;
    m_CheckSyncTime = row.checkSyncTime;
    m_Speed = row.speed;
}

// The cycle.

void BuildingAttackBehaviour::Fire(std::uint32_t uniqueID)
{
    if (uniqueID == m_UniqueID)
        On();
}

void BuildingAttackBehaviour::On()
{
    m_PrepareOff = false;
    if (m_Enabled)
        return;
    m_Time = 0.0f;
    m_Delaying = true;
    m_Enabled = true;
    m_Once = true;
}

void BuildingAttackBehaviour::Stop(std::uint32_t uniqueID)
{
    if (uniqueID == m_UniqueID)
        m_PrepareOff = true;
}

void BuildingAttackBehaviour::Off(bool immediate)
{
    if (!immediate)
    {
        m_PrepareOff = true;
        return;
    }
    m_SyncQueue.Clear();
    OffImmediate();
}

bool BuildingAttackBehaviour::OffPrepare()
{
    if (!m_PrepareOff)
        return false;
    OffImmediate();
    return true;
}

void BuildingAttackBehaviour::OffImmediate()
{
    AnimPlay(m_EndAnimID);
    Rearm();
    m_PrepareOff = false;
    m_Enabled = false;
}

void BuildingAttackBehaviour::EndImpl()
{
    AnimPlay(m_EndAnimID);
    Rearm();
}

void BuildingAttackBehaviour::Next()
{
    Rearm();
}

void BuildingAttackBehaviour::Rearm()
{
    m_Time = 0.0f;
    m_Once = true;
    m_Delaying = true;
}

void BuildingAttackBehaviour::ResetData()
{
    m_Sequence.ResetCurrentIndex();
    m_PrepareOff = false;
    m_Enabled = false;
    m_Once = true;
    m_Delaying = true;
    m_Time = 0.0f;
    m_Target = TargetElement::Null;
}

void BuildingAttackBehaviour::OnUpdate()
{
    const float deltaTime = FrameTime::Delta();
    if (!(deltaTime > 0.0f))
        return;
    if (!m_Self)
    {
        ReplayStep();
        CheckSyncTime(deltaTime);
    }
    else if (m_Enabled)
    {
        LocalStep(deltaTime);
    }
}

void BuildingAttackBehaviour::LocalStep(float deltaTime)
{
    int lastIndex = 0;
    std::vector<WeaponUnitModule> group;
    if (!m_Sequence.GetCurrentUnits(lastIndex, group) || m_Target == TargetElement::Null)
        return;
    m_Time += m_Speed * deltaTime;
    const WeaponUnitModule& unit = group.front();
    if (m_Once)
    {
        m_Once = false;
        RotationSocket(m_Target.position, unit.moment);
        AnimPlay(unit.animID);
    }
    if (m_Delaying)
    {
        if (m_Time >= unit.delay)
        {
            m_Delaying = false;
            FireVolley(group, lastIndex);
        }
        else
        {
            Track(unit);
        }
        return;
    }
    if (m_Time < unit.total)
    {
        Track(unit);
        return;
    }
    if (!unit.loop)
        m_Sequence.ChangeCurrentIndex();
    const bool unifiedRest = m_Unify && m_Sequence.Units().size() >= 2 && !m_Sequence.IsLastUnit(lastIndex);
    if (!unifiedRest && m_PrepareOff)
        OffImmediate();
    else
        Rearm();
}

void BuildingAttackBehaviour::FireVolley(const std::vector<WeaponUnitModule>& group, int lastIndex)
{
    // The group has fired together; from now on it is timed by its last unit, from which the cycle goes on.
    m_Sequence.SetCurrentIndex(lastIndex);
    for (const WeaponUnitModule& unit : group)
    {
        for (const WeaponBulletModule& module : unit.bullets)
            Shoot(unit, module, BulletIdentifyManager::GenerateBulletID());
    }
}

void BuildingAttackBehaviour::Track(const WeaponUnitModule& unit)
{
    Vector3 position(0.0f);
    if (!EntityCommonSystem::QueryPosition(m_Target.entity, position))
        return;
    m_Target.position = position;
    MovePredictor::Register(m_Target.uniqueID, FrameTime::Now(), position);
    TurretPredictRotation(unit);
}

void BuildingAttackBehaviour::DirectUnitPlay(std::int32_t unitID, const TargetElement& target)
{
    const WeaponUnitModule* const found = m_Sequence.FindUnit(unitID);
    if (found == nullptr)
        return;
    const WeaponUnitModule unit = *found;
    RotationSocket(target.position, unit.moment);
    AnimPlay(unit.animID);
    m_Target = target;
    for (const WeaponBulletModule& module : unit.bullets)
        Shoot(unit, module, 0);
}

bool BuildingAttackBehaviour::InAttackRange(const Vector3& position) const
{
    int index = 0;
    WeaponUnitModule unit;
    if (!m_Transform || !m_Sequence.GetCurrentUnit(index, unit))
        return false;
    const Vector3 offset = position - m_Transform->Position();
    return dot(offset, offset) < unit.distance * unit.distance;
}

// Aiming.

void BuildingAttackBehaviour::RotationSocket(const Vector3& target, bool moment)
{
    if (!m_Owner)
        return;
    m_Owner->SetTarget(target);
    if (moment)
        m_Owner->TurnWeapon(false);
}

void BuildingAttackBehaviour::TurretPredictRotation(const WeaponUnitModule& unit)
{
    if (m_Target.uniqueID == 0 || unit.bullets.empty())
        return;
    const WeaponBulletModule& module = unit.bullets.front();
    Ref<Transform> socket;
    if (!FindSocket(module.muzzleIndex, socket))
        return;
    const BulletSOConfig* const config = DataSOManager::Get<BulletSOConfig>();
    const BulletSOData* const row = config ? config->Get(module.bulletID) : nullptr;
    if (!row)
        return;
    Vector3 aim(0.0f);
    if (MovePredictor::PredictPosition(m_Target.uniqueID, socket->Position() + socket->Forward(),
                                       row->moveSpeed, unit.predictOffset, aim))
        RotationSocket(aim, unit.moment);
}

bool BuildingAttackBehaviour::FindSocket(int index, Ref<Transform>& socket) const
{
    if (index >= 0 && !m_Sockets.empty())
    {
        socket = index < static_cast<int>(m_Sockets.size()) ? m_Sockets[static_cast<std::size_t>(index)]
                                                            : m_Sockets.front();
        if (socket)
            return true;
    }
    socket = nullptr;
    LogManager::Error(fmt::format("Building {} can't find socket: {}", Owner().Name(), index));
    return false;
}

bool BuildingAttackBehaviour::FindSocketPos(int index, Vector3& position) const
{
    position = SocketPosition(m_Sockets, index, m_Transform ? m_Transform->Position() : Vector3(0.0f));
    return true;
}

void BuildingAttackBehaviour::AnimPlay(std::uint8_t animID)
{
    if (m_AnimStorer)
        m_AnimStorer->AutoTrigger(animID);
}

// Shots.

void BuildingAttackBehaviour::Shoot(const WeaponUnitModule& unit, const WeaponBulletModule& module,
                                    std::uint32_t verifyID)
{
    Ref<Transform> socket;
    if (module.bulletID < 1 || !FindSocket(module.muzzleIndex, socket))
        return;
    const EffectParameter parameter{.verifyID = verifyID,
                                    .unitID = unit.unitID,
                                    .bulletID = module.bulletID,
                                    .bulletCount = module.bulletCount,
                                    .duration = unit.duration,
                                    .distance = unit.distance,
                                    .offsetPos = unit.offsetPos,
                                    .offsetRot = unit.offsetRot};
    DataSOManager::AsyncGet<BulletSOConfig>(
        DataFunc<BulletSOConfig>(this, [this, socket, parameter](const BulletSOConfig& config) {
            const BulletSOData* const row = config.Get(parameter.bulletID);
            if (!row || !socket)
                return;
            if (row->muzzleEffect > 0)
            {
                if (const Ref<EffectPool> pool = EffectPoolManager::DefaultPool())
                    pool->Borrow(row->muzzleEffect, EffectPool::Lent([socket](Ref<Transform> effect) {
                                     if (!effect)
                                         return;
                                     if (!socket)
                                     {
                                         if (const Ref<EffectPool> owner = EffectPoolManager::DefaultPool())
                                             owner->Revert(effect);
                                         return;
                                     }
                                     effect->SetParent(socket);
                                     effect->SetLocalPosition(Vector3(0.0f));
                                     effect->SetLocalRotation(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
                                 }));
            }
            Emit(socket, parameter);
        }));
}

void BuildingAttackBehaviour::Emit(const Ref<Transform>& socket, const EffectParameter& parameter) const
{
    for (int index = 0; index < parameter.bulletCount; ++index)
    {
        EffectOrigin origin;
        origin.originType = DamageOrigin::Building;
        EntityBulletPool::BorrowBullets(
            {.influence = PlayerSelfDatabase::Influence(),
             .bulletCount = 1,
             .bulletID = parameter.bulletID,
             .unitID = parameter.unitID,
             .verifyID = parameter.verifyID,
             .ownerID = m_UniqueID,
             .entity = Entity(),
             .origin = origin,
             .duration = parameter.duration,
             .distance = parameter.distance,
             .scale = 1.0f,
             .position = socket->Position() + RandomUtils::GetRandomPositionOffset(parameter.offsetPos, true),
             .rotation = socket->Rotation() * RandomUtils::GetRandomRotationOffset(parameter.offsetRot)});
    }
}

// The replay.

void BuildingAttackBehaviour::AddSyncData(std::uint32_t uniqueID, const SyncTarget& data)
{
    if (uniqueID != m_UniqueID || data == SyncTarget::Null)
        return;
    m_SyncQueue.Enqueue(data);
}

void BuildingAttackBehaviour::ReplayStep()
{
    if (!m_Switcher.IsReady())
        return;
    const SyncTarget entry = m_SyncQueue.Dequeue(SyncTarget::Null);
    if (entry == SyncTarget::Null)
        return;
    if (entry.unitID == mc_EndUnitID)
    {
        EndImpl();
        m_Switcher.Delay(m_Speed * m_EndAnimTime);
        m_Syncing = false;
        return;
    }
    const WeaponUnitModule* const found = m_Sequence.FindUnit(entry.unitID);
    if (found == nullptr)
        return;
    const WeaponUnitModule unit = *found;
    m_Syncing = true;
    Entity entity = entry.entity;
    Vector3 position = entry.position;
    Entity current;
    Vector3 currentPos(0.0f);
    if (entry.uniqueID != 0 && EntityCommonSystem::QueryEntity(entry.uniqueID, current, currentPos))
    {
        entity = current;
        position = currentPos;
    }
    RotationSocket(position, unit.moment);
    AnimPlay(unit.animID);
    m_Target = {.uniqueID = entry.uniqueID, .entity = entity, .position = position};
    for (const WeaponBulletModule& module : unit.bullets)
        Shoot(unit, module, 0);
    m_Switcher.Delay(m_Speed * unit.total);
}

void BuildingAttackBehaviour::CheckSyncTime(float deltaTime)
{
    if (!m_CheckSyncEnd || !m_Syncing)
        return;
    if (m_SyncTime >= m_CheckSyncTime)
    {
        m_SyncTime = 0.0f;
        m_SyncQueue.Enqueue(
            {.unitID = mc_EndUnitID, .uniqueID = 0, .entity = Entity(), .position = Vector3(0.0f)});
        return;
    }
    m_SyncTime += deltaTime;
}

} // namespace Orvane
