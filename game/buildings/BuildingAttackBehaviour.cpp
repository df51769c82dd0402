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
    m_Replay.Clear();
    m_Cycle.Clear();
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
    m_Target = TargetElement::Null;
    m_Cycle.Assign(row);
    m_Replay.Configure(row);
}

// The cycle.

void BuildingAttackBehaviour::Fire(std::uint32_t uniqueID)
{
    if (uniqueID == m_UniqueID)
        On();
}

void BuildingAttackBehaviour::On()
{
    m_Cycle.On();
}

void BuildingAttackBehaviour::Stop(std::uint32_t uniqueID)
{
    if (uniqueID == m_UniqueID)
        m_Cycle.PrepareOff();
}

void BuildingAttackBehaviour::Off(bool immediate)
{
    if (!immediate)
        return m_Cycle.PrepareOff();
    m_Replay.Clear();
    OffImmediate();
}

bool BuildingAttackBehaviour::OffPrepare()
{
    if (!m_Cycle.OffPending())
        return false;
    OffImmediate();
    return true;
}

void BuildingAttackBehaviour::OffImmediate()
{
    EndImpl();
    m_Cycle.Off();
}

void BuildingAttackBehaviour::EndImpl()
{
    AnimPlay(m_AnimStorer, m_Cycle.EndAnimID());
    m_Cycle.Rearm();
}

void BuildingAttackBehaviour::Next()
{
    m_Cycle.Rearm();
}

void BuildingAttackBehaviour::ResetData()
{
    m_Cycle.Reset();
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
        m_Replay.CheckSyncTime(deltaTime);
    }
    else if (m_Cycle.Enabled())
    {
        LocalStep(deltaTime);
    }
}

void BuildingAttackBehaviour::LocalStep(float deltaTime)
{
    int lastIndex = 0;
    std::vector<WeaponUnitModule> group;
    if (!m_Cycle.Sequence().GetCurrentUnits(lastIndex, group) || m_Target == TargetElement::Null)
        return;
    m_Cycle.Advance(deltaTime);
    const WeaponUnitModule& unit = group.front();
    if (m_Cycle.TakeFirstFrame())
    {
        RotationSocket(m_Target.position, unit.moment);
        AnimPlay(m_AnimStorer, unit.animID);
    }
    if (m_Cycle.Delaying())
    {
        if (m_Cycle.TakeShot(unit.delay))
            FireVolley(group, lastIndex);
        else
            Track(unit);
        return;
    }
    if (!m_Cycle.Ran(unit.total))
    {
        Track(unit);
        return;
    }
    if (m_Cycle.FinishGroup(unit, lastIndex))
        OffImmediate();
    else
        m_Cycle.Rearm();
}

void BuildingAttackBehaviour::FireVolley(const std::vector<WeaponUnitModule>& group, int lastIndex)
{
    // The group has fired together; from now on it is timed by its last unit, from which the cycle goes on.
    m_Cycle.Sequence().SetCurrentIndex(lastIndex);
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
    const WeaponUnitModule* const found = m_Cycle.Sequence().FindUnit(unitID);
    if (found == nullptr)
        return;
    const WeaponUnitModule unit = *found;
    RotationSocket(target.position, unit.moment);
    AnimPlay(m_AnimStorer, unit.animID);
    m_Target = target;
    for (const WeaponBulletModule& module : unit.bullets)
        Shoot(unit, module, 0);
}

bool BuildingAttackBehaviour::InAttackRange(const Vector3& position) const
{
    int index = 0;
    WeaponUnitModule unit;
    if (!m_Transform || !m_Cycle.Sequence().GetCurrentUnit(index, unit))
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
    if (FindMuzzle(m_Sockets, index, socket))
        return true;
    LogManager::Error(fmt::format("Building {} can't find socket: {}", Owner().Name(), index));
    return false;
}

bool BuildingAttackBehaviour::FindSocketPos(int index, Vector3& position) const
{
    position = SocketPosition(m_Sockets, index, m_Transform ? m_Transform->Position() : Vector3(0.0f));
    return true;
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
    if (uniqueID == m_UniqueID)
        m_Replay.Add(data);
}

void BuildingAttackBehaviour::ReplayStep()
{
    WeaponReplay::Step step;
    if (!m_Replay.Next(m_Cycle.Sequence(), step))
        return;
    if (step.end)
    {
        EndImpl();
        m_Replay.Wait(m_Cycle.Speed() * m_Cycle.EndAnimTime());
        return;
    }
    const WeaponUnitModule& unit = step.unit;
    RotationSocket(step.position, unit.moment);
    AnimPlay(m_AnimStorer, unit.animID);
    m_Target = {.uniqueID = step.uniqueID, .entity = step.entity, .position = step.position};
    for (const WeaponBulletModule& module : unit.bullets)
        Shoot(unit, module, 0);
    m_Replay.Wait(m_Cycle.Speed() * unit.total);
}

} // namespace Orvane
