/*
 * Runs the turret of a building from one weapon row, which `ApplyRow` hands to both the cycle and
 * the replay. `Fire`, `Stop` and `AddSyncData` arrive as events and pass over calls that carry
 * another turret's unique id. Each frame `OnUpdate` goes one of two ways: the local player's
 * turret advances its cycle in `LocalStep`, any other turns queued data into units in
 * `ReplayStep`. Both aim through `RotationSocket`, fire through `Shoot` and share `m_Target`. The
 * listeners stay registered from `OnStart` to `OnDestroy`.
 */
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
    // The flag keeps a second call from registering the same three listeners twice.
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
    // User id 0 doesn't count as the local player, even while the local user id is itself 0.
    m_Self = userID != 0 && userID == PlayerSelfDatabase::UserID();
}

void BuildingAttackBehaviour::RefreshData()
{
    if (m_AttackID <= 0)
        return;
    // Copied, so that the answer is looked up by the id that was asked for, even if `m_AttackID`
    // changes before it comes.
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
    // The old target goes with the old row; `LocalStep` then does nothing until `PlayUnit` sets a
    // new one.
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
    // The soft way only marks the cycle to stop and leaves queued replay data alone; the immediate
    // way drops that data too.
    if (!immediate)
        return m_Cycle.PrepareOff();
    m_Replay.Clear();
    OffImmediate();
}

bool BuildingAttackBehaviour::OffPrepare()
{
    return m_Cycle.OffPrepare([this] { OffImmediate(); });
}

void BuildingAttackBehaviour::OffImmediate()
{
    EndImpl();
    m_Cycle.Off();
}

// Plays the end animation and rearms without switching the cycle off, which lets the replay and
// `DirectUnitEnd` use it as well.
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
    // Written as a negation so that an undefined delta returns too, as a zero one does in a paused
    // frame.
    if (!(deltaTime > 0.0f))
        return;
    // A replaying turret doesn't ask whether its cycle is enabled: the queued data alone decides
    // what it plays.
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
    // The callbacks serve, in order, to aim and animate, to fire the volley, to follow the target
    // and to finish a unit. They may refer to `group` only while this call runs.
    m_Cycle.Play(
        deltaTime, group,
        [this](const WeaponUnitModule& unit) {
            RotationSocket(m_Target.position, unit.moment);
            AnimPlay(m_AnimStorer, unit.animID);
        },
        [this, &group, lastIndex] {
            m_Cycle.FireVolley(
                group, lastIndex,
                [this](const WeaponUnitModule& unit, const WeaponBulletModule& module) {
                    Shoot(unit, module, BulletIdentifyManager::GenerateBulletID());
                },
                [](const WeaponUnitModule&) {});
        },
        [this](const WeaponUnitModule& unit) { Track(unit); },
        [this, lastIndex](const WeaponUnitModule& unit) {
            // After the last group the turret switches off; otherwise it rearms for the next one.
            if (m_Cycle.FinishGroup(unit, lastIndex))
                OffImmediate();
            else
                m_Cycle.Rearm();
        });
}

void BuildingAttackBehaviour::Track(const WeaponUnitModule& unit)
{
    Vector3 position(0.0f);
    // When the entity has no position to give, the last known one stays and the turret doesn't
    // turn.
    if (!EntityCommonSystem::QueryPosition(m_Target.entity, position))
        return;
    m_Target.position = position;
    // Registered before the prediction, so that this frame's position can count in it.
    MovePredictor::Register(m_Target.uniqueID, FrameTime::Now(), position);
    TurretPredictRotation(unit);
}

void BuildingAttackBehaviour::DirectUnitPlay(std::int32_t unitID, const TargetElement& target)
{
    WeaponUnitModule unit;
    if (m_Cycle.Sequence().GetMapUnit(unitID, unit))
        PlayUnit(unit, target);
}

void BuildingAttackBehaviour::PlayUnit(const WeaponUnitModule& unit, const TargetElement& target)
{
    RotationSocket(target.position, unit.moment);
    AnimPlay(m_AnimStorer, unit.animID);
    // Kept so that `Target` reports what a replayed or directly played unit aimed at.
    m_Target = target;
    for (const WeaponBulletModule& module : unit.bullets)
        Shoot(unit, module, 0);
}

bool BuildingAttackBehaviour::InAttackRange(const Vector3& position) const
{
    // Before `OnCreate` and after `OnDestroy` there is no transform, and nothing is in range.
    return m_Transform && m_Cycle.Sequence().InRange(m_Transform->Position(), position);
}

// Aiming.

void BuildingAttackBehaviour::RotationSocket(const Vector3& target, bool moment)
{
    TurnTowards(m_Owner, target, moment);
}

void BuildingAttackBehaviour::TurretPredictRotation(const WeaponUnitModule& unit)
{
    Vector3 aim(0.0f);
    // Without a predicted aim the turret keeps its present rotation.
    if (PredictAim(m_Sockets, "Building", Owner().Name(), m_Target.uniqueID, unit, aim))
        RotationSocket(aim, unit.moment);
}

bool BuildingAttackBehaviour::FindSocket(int index, Ref<Transform>& socket) const
{
    return Orvane::FindSocket(m_Sockets, index, "Building", Owner().Name(), socket);
}

bool BuildingAttackBehaviour::FindSocketPos(int index, Vector3& position) const
{
    // Always succeeds: the turret's own position is the fallback, or the origin once the transform
    // is gone.
    position = SocketPosition(m_Sockets, index, m_Transform ? m_Transform->Position() : Vector3(0.0f));
    return true;
}

// Shots.

void BuildingAttackBehaviour::Shoot(const WeaponUnitModule& unit, const WeaponBulletModule& module,
                                    std::uint32_t verifyID)
{
    Ref<Transform> socket;
    // A bullet id of 0 or less, or a muzzle that isn't found, means no shot for this module; the
    // unit's other modules still fire.
    if (module.bulletID < 1 || !FindSocket(module.muzzleIndex, socket))
        return;
    ShootFromSocket(this, socket, module.bulletID,
                    [this, parameter = WeaponShot::Of(unit, module, verifyID)](const BulletSOData&,
                                                                               const Ref<Transform>& muzzle) {
                        BorrowEntityBullets(*muzzle, parameter, PlayerSelfDatabase::Influence(), m_UniqueID,
                                            DamageOrigin::Building, parameter.distance);
                    });
}

// The replay.

void BuildingAttackBehaviour::AddSyncData(std::uint32_t uniqueID, const SyncTarget& data)
{
    if (uniqueID == m_UniqueID)
        m_Replay.Add(data);
}

void BuildingAttackBehaviour::ReplayStep()
{
    const float speed = m_Cycle.Speed();
    // Times are scaled by the cycle's speed: at speed 2, 0.5 seconds count as 1. A replayed step
    // goes through `PlayUnit`, so its bullets carry verify id 0, while `LocalStep` generates an id
    // for each shot.
    m_Replay.PlayNext(
        m_Cycle.Sequence(), m_Cycle.EndAnimTime(), [speed](float seconds) { return speed * seconds; },
        [this] { EndImpl(); },
        [this](const WeaponReplay::Step& step) {
            PlayUnit(step.unit,
                     {.uniqueID = step.uniqueID, .entity = step.entity, .position = step.position});
        });
}

} // namespace Orvane
