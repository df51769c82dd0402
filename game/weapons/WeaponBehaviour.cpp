/*
 * Runs a weapon frame by frame: a configuration row fills the attack cycle, the cycle's callbacks
 * aim the sockets, and each shot goes to the effect pool or becomes entity bullets. OnUpdate takes
 * one path per frame: another user's weapon replays queued sync data, while the player's own
 * attacks automatically or on clicks and reports its units to the server. Both ways lead through
 * Shoot to BulletEffect. The shared state is m_TargetCache, which has to hold the target before a
 * shot is made, and m_AttachBullets, which keeps the beams on sockets by bullet ID. Rows and
 * pooled effects come through callbacks, which check that they still apply.
 */
#include "game/weapons/WeaponBehaviour.h"

#include "engine/scene/FrameTime.h"
#include "engine/scene/SceneObject.h"
#include "game/bullets/BulletIdentifyManager.h"
#include "game/bullets/EntityBulletPool.h"
#include "game/core/access/EntityCommonSystem.h"
#include "game/core/elements/PlayerSelfDatabase.h"
#include "game/ground/input/InputComponents.h"
#include "game/targets/TargetFindManager.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/math/RandomUtils.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/SceneStatesSOConfig.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"
#include "kernel/media/audio/AudioManager.h"
#include "kernel/media/effects/EffectPool.h"
#include "kernel/media/effects/EffectPoolManager.h"
#include "kernel/net/NetworkConnectors.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "kernel/world/MovePredictor.h"

#include <fmt/format.h>

namespace Orvane
{

using namespace Engine;

// Life.

void WeaponBehaviour::OnCreate()
{
    m_Transform = &GetTransform();
}

void WeaponBehaviour::OnStart()
{
    RefreshData();
    if (m_Owner)
        m_Owner->AutoTurnOn();
    AddListeners();
}

// Listeners go first, so that no event can fire the weapon or queue sync data while the rest is
// taken down. Attached bullets are borrowed from the pool and have to be given back before the
// weapon is gone.
void WeaponBehaviour::OnDestroy()
{
    RemoveListeners();
    ClearSyncQueue();
    ClearUnits();
    ClearAttachBullets();
    m_Transform = nullptr;
}

// Adding and removing both go through this one list, so the two cannot drift apart; a new event
// needs an entry only here. The actions are built anew on each call, so a removal has to be
// matched by object and method.
template <class Change>
void WeaponBehaviour::ForEachListener(Change change)
{
    change(Events::WeaponEvent::ChangeWeapon,
           Action<std::uint32_t, std::int32_t>{this, &WeaponBehaviour::ChangeWeapon});
    change(Events::WeaponEvent::WeaponFire, Action<std::uint32_t>{this, &WeaponBehaviour::Fire});
    change(Events::WeaponEvent::WeaponStop, Action<std::uint32_t>{this, &WeaponBehaviour::Stop});
    change(Events::WeaponEvent::WeaponSync,
           Action<std::uint32_t, SyncTarget>{this, &WeaponBehaviour::AddSyncData});
}

void WeaponBehaviour::AddListeners()
{
    // Without the flag a second call would hand the same four actions to the dispatcher again.
    if (m_Listening)
        return;
    m_Listening = true;
    ForEachListener(
        [](const auto& event, const auto& action) { EventDispatcher::AddEventListener(event, action); });
}

void WeaponBehaviour::RemoveListeners()
{
    if (!m_Listening)
        return;
    m_Listening = false;
    ForEachListener(
        [](const auto& event, const auto& action) { EventDispatcher::RemoveEventListener(event, action); });
}

// Configuration.

void WeaponBehaviour::Signature(std::uint32_t userID)
{
    m_UserID = userID;
    // ID 0 stands for no user, so it is not taken for the player even while the database also
    // returns 0. The result is stored, so a later change of the player's ID has no effect here
    // until Signature is called again.
    m_Self = userID != 0 && userID == PlayerSelfDatabase::UserID();
}

// An ID of 0 or below requests nothing and leaves the former row in force. Until the callback
// runs, the cycle still plays the old row although m_WeaponID already names the new weapon.
void WeaponBehaviour::RefreshData()
{
    if (m_WeaponID <= 0)
        return;
    const std::int32_t weaponID = m_WeaponID;
    DataSOManager::AsyncGet<WeaponSOConfig>(
        DataFunc<WeaponSOConfig>(this, [this, weaponID](const WeaponSOConfig& config) {
            // A later change of weapon has asked for its own row.
            if (weaponID != m_WeaponID)
                return;
            if (const WeaponSOData* row = config.Get(weaponID))
                ApplyRow(*row);
        }));
}

void WeaponBehaviour::ApplyRow(const WeaponSOData& row)
{
    // The beams are dropped before the new row is used. They are keyed by bullet ID, so a leftover
    // one would be taken up by a unit of the new weapon with the same bullet ID and keep its old
    // distance and filter.
    ResetTargetCache();
    ClearAttachBullets();
    m_Cycle.Assign(row);
    m_Replay.Configure(row);
}

void WeaponBehaviour::SceneWeapon(int sceneID)
{
    DataSOManager::AsyncGet<SceneStatesSOConfig>(
        DataFunc<SceneStatesSOConfig>(this, [this, sceneID](const SceneStatesSOConfig& config) {
            const SceneStatesSOData* row = config.Get(sceneID);
            // A scene without a row or without a weapon keeps the current one. Unlike
            // ChangeWeapon, this path sends no message.
            if (!row || row->weaponID < 1)
                return;
            m_WeaponID = row->weaponID;
            RefreshData();
        }));
}

void WeaponBehaviour::ChangeWeapon(std::uint32_t userID, std::int32_t weaponID)
{
    // Asking for the weapon already held stops here; otherwise it would reload the row, which
    // drops the beams, and send a needless message. The ID is stored before RefreshData because
    // that reads it from the member.
    if (userID != m_UserID || weaponID == m_WeaponID)
        return;
    m_WeaponID = weaponID;
    RefreshData();
    SendChangeWeapon(weaponID);
}

// Commands.

void WeaponBehaviour::Fire(std::uint32_t userID)
{
    if (userID == m_UserID)
        On();
}

void WeaponBehaviour::On()
{
    m_Cycle.On();
}

void WeaponBehaviour::Stop(std::uint32_t userID)
{
    if (userID == m_UserID)
        m_Cycle.PrepareOff();
}

// An ordinary stop only tells the cycle to prepare its end. An immediate one also throws away the
// sync data still waiting, so that nothing queued is replayed after the weapon is off.
void WeaponBehaviour::Off(bool immediate)
{
    if (!immediate)
        return m_Cycle.PrepareOff();
    ClearSyncQueue();
    OffImmediate();
}

bool WeaponBehaviour::OffPrepare()
{
    return m_Cycle.OffPrepare([this] { OffImmediate(); });
}

// The end animation is read from the cycle in EndStep, before the cycle is turned off. OffSend
// reports the end only if a volley has been fired since the last such report.
void WeaponBehaviour::OffImmediate()
{
    EndStep();
    OffSend();
    m_Cycle.Off();
}

// Ends the current step but leaves the cycle on, so it also serves a replay step that is over and
// an auto attack that has lost its target.
void WeaponBehaviour::EndStep()
{
    ClearAttachBullets();
    AnimPlay(m_AnimStorer, m_Cycle.EndAnimID());
    m_Cycle.Rearm();
}

// Unlike EndStep, this leaves the attached bullets alone. A beam thus outlasts the step, and the
// next shot with its bullet ID finds it in BulletEffect instead of borrowing another.
void WeaponBehaviour::Next()
{
    m_Cycle.Rearm();
}

void WeaponBehaviour::ResetData()
{
    m_Cycle.Reset();
    ResetTargetCache();
    ClearAttachBullets();
}

void WeaponBehaviour::DirectUnitPlay(std::int32_t unitID, const ClickData& targetData)
{
    WeaponUnitModule unit;
    if (GetMapUnit(unitID, unit))
        PlayUnit(unit, targetData);
}

// Plays a unit outside the cycle, for direct calls and replay: nothing is reported, and the shots
// carry verify ID 0 where FireUnits generates one for each shot. The target is cached before the
// loop because the callback in Shoot reads it from there.
void WeaponBehaviour::PlayUnit(const WeaponUnitModule& unit, const ClickData& target)
{
    RotationSocket(target.position, unit.moment);
    AnimPlay(m_AnimStorer, unit.animID);
    m_TargetCache = target;
    for (const WeaponBulletModule& module : unit.bullets)
        Shoot(unit, module, 0);
}

bool WeaponBehaviour::InAttackRange(const Vector3& position)
{
    return m_Transform && m_Cycle.Sequence().InRange(m_Transform->Position(), position);
}

bool WeaponBehaviour::FindSocketPos(int index, Vector3& position) const
{
    // The fallback is the weapon's own position, or the world origin before OnCreate and after
    // OnDestroy. The result is always true.
    position = SocketPosition(m_Sockets, index, m_Transform ? m_Transform->Position() : Vector3(0.0f));
    return true;
}

// Units.

void WeaponBehaviour::ClearUnits()
{
    m_Cycle.Clear();
}

void WeaponBehaviour::ClearAttachBullets()
{
    // Taken out first: a bullet's return may end up here again.
    const std::map<std::int32_t, Ref<WeaponBulletBase>> attached = std::move(m_AttachBullets);
    // A moved-from map is only guaranteed to be valid, not empty, so it is cleared explicitly.
    // Bullets that went back to the pool by themselves may still be listed, hence the IsLent test
    // before each return.
    m_AttachBullets.clear();
    for (const auto& [bulletID, bullet] : attached)
        if (bullet && bullet->IsLent())
            bullet->RevertImpl();
}

std::vector<Ref<WeaponBulletBase>> WeaponBehaviour::AttachBullets() const
{
    std::vector<Ref<WeaponBulletBase>> bullets;
    for (const auto& [bulletID, bullet] : m_AttachBullets)
        if (bullet && bullet->IsLent())
            bullets.push_back(bullet);
    return bullets;
}

// Reports.

void WeaponBehaviour::Send(std::int32_t unitID, std::uint32_t uniqueID, const Vector3& position) const
{
    if (!Reports())
        return;
    msg::SyncWeaponUnit_C2S message;
    message.set_userid(m_UserID);
    message.set_unitid(unitID);
    message.set_uniqueid(uniqueID);
    message.set_posx(position.x);
    message.set_posy(position.y);
    message.set_posz(position.z);
    NetworkConnectors::Send(msg::ID_SyncWeaponUnit_C2S, message);
}

bool WeaponBehaviour::Reports() const
{
    // The player's weapon of a unit that the client plays no longer, or not yet again, speaks for no one.
    return m_Self && PlayerSelfDatabase::IsPlayer(m_UserID);
}

// FireUnits raises the flag and this lowers it, so a run of volleys gets one end message: after
// three volleys and two calls to Off, the second call sends nothing. The flag falls even when Send
// drops the message because Reports() is false.
void WeaponBehaviour::OffSend()
{
    if (!m_Sending)
        return;
    Send(mc_EndUnitID, 0, Vector3(0.0f));
    m_Sending = false;
}

void WeaponBehaviour::SendChangeWeapon(std::int32_t weaponID) const
{
    if (!Reports())
        return;
    msg::SyncChangeWeapon_C2S message;
    message.set_userid(m_UserID);
    message.set_weaponid(weaponID);
    NetworkConnectors::Send(msg::ID_SyncChangeWeapon_C2S, message);
}

// The frame.

void WeaponBehaviour::OnUpdate()
{
    const float deltaTime = FrameTime::Delta();
    // Written as a negation so that NaN is turned away along with zero and negative steps. In such
    // a frame the sync queue is not handled either.
    if (!(deltaTime > 0.0f))
        return;
    // Auto attack runs without asking whether the cycle is enabled, so it needs no Fire command;
    // click attack does need one.
    if (!m_Self)
    {
        HandleSyncQueue();
        m_Replay.CheckSyncTime(deltaTime);
    }
    else if (PlayerSelfDatabase::AutoAttack())
    {
        AutoAttack(deltaTime);
    }
    else if (m_Cycle.Enabled())
    {
        ClickAttack(deltaTime);
    }
}

// FireVolley decides what is shot; the first callback makes one shot with a fresh ID, the second
// plays the unit's sound and reports it. All reports of a volley carry the same cached target.
void WeaponBehaviour::FireUnits(const std::vector<WeaponUnitModule>& units, int lastIndex)
{
    m_Sending = m_Self;
    m_Cycle.FireVolley(
        units, lastIndex,
        [this](const WeaponUnitModule& unit, const WeaponBulletModule& module) {
            Shoot(unit, module, BulletIdentifyManager::GenerateBulletID());
        },
        [this](const WeaponUnitModule& unit) {
            if (unit.soundID > 0)
                AudioManager::SoundPlay(unit.soundID);
            Send(unit.unitID, m_TargetCache.uniqueID, m_TargetCache.position);
        });
}

// On failure the former target stays in the cache. On success its position is also registered with
// the predictor, which gives TurretPredictRotation a current sample for this ID.
bool WeaponBehaviour::AutoFindTarget(float distance)
{
    TargetElement target;
    if (!m_Transform || !TargetFindManager::FindValidTarget(m_Transform->Position(), distance, target))
        return false;
    m_TargetCache = {.uniqueID = target.uniqueID, .entity = target.entity, .position = target.position};
    MovePredictor::Register(target.uniqueID, FrameTime::Now(), target.position);
    return true;
}

// Refreshes the position of the cached target without choosing another. If the entity is gone, the
// last known position stays in the cache.
bool WeaponBehaviour::FollowTarget()
{
    Vector3 position(0.0f);
    if (!EntityCommonSystem::QueryPosition(m_TargetCache.entity, position))
        return false;
    m_TargetCache.position = position;
    MovePredictor::Register(m_TargetCache.uniqueID, FrameTime::Now(), position);
    return true;
}

void WeaponBehaviour::AutoAttack(float deltaTime)
{
    int lastIndex = 0;
    std::vector<WeaponUnitModule> units;
    if (!GetCurrentUnits(lastIndex, units))
        return;
    // Whether the group's first frame had a target to shoot at; a group without a delay fires only then.
    bool confirmed = true;
    // The callbacks hold local variables by reference, so Play has to call them before it returns
    // and must not keep them.
    m_Cycle.Play(
        deltaTime, units,
        [this, &confirmed](const WeaponUnitModule& unit) {
            // The turn ahead of the target is tried first; where it does not apply, as for a beam,
            // the socket is turned straight at the position found. Without a new target the socket
            // is not turned at all.
            if (AutoFindTarget(unit.distance) && !TurretPredictRotation(m_TargetCache.uniqueID, unit))
                RotationSocket(m_TargetCache.position, unit.moment);
            // A unit without bullets has nothing to aim, so it counts as confirmed with no target.
            confirmed = unit.bullets.empty() || EntityCommonSystem::ExistEntity(m_TargetCache.entity);
            if (confirmed)
                AnimPlay(m_AnimStorer, unit.animID);
        },
        [this, &units, &confirmed, lastIndex] {
            const WeaponUnitModule& unit = units.front();
            // The confirmation is a local that starts as true in every frame, so it cannot carry
            // over a delay. With a delay of 0.3 the entity is looked up again at the shot, as it
            // may have died meanwhile; with a delay of 0 the answer from the first callback is
            // used.
            const bool shot =
                unit.delay > 0.0f ? EntityCommonSystem::ExistEntity(m_TargetCache.entity) : confirmed;
            if (shot)
            {
                FireUnits(units, lastIndex);
            }
            else
            {
                // With nothing to shoot at, the beams go back and the end is reported, but the
                // cycle is not turned off as OffImmediate would do.
                EndStep();
                OffSend();
            }
        },
        [this](const WeaponUnitModule& unit) {
            if (!FollowTarget())
                return;
            // During the delay the aim keeps leading the target. Afterwards only a unit whose
            // first bullet is attached is still turned, since a free bullet no longer depends on
            // the socket.
            if (m_Cycle.Delaying())
                TurretPredictRotation(m_TargetCache.uniqueID, unit);
            else if (!unit.bullets.empty() && unit.bullets.front().attach)
                RotationSocket(m_TargetCache.position, unit.moment);
        },
        [this](const WeaponUnitModule& unit) {
            // A looping unit keeps its index and is played again; any other moves on to the next.
            // Both go through Next, which does not return the beams.
            if (!unit.loop)
                ChangeCurrentIndex();
            Next();
        });
}

// The counterpart of AutoAttack for the player's clicks: the target is whatever the click data
// holds, and no living entity is asked for, so a shot can go at a bare position.
void WeaponBehaviour::ClickAttack(float deltaTime)
{
    int lastIndex = 0;
    std::vector<WeaponUnitModule> units;
    if (!GetCurrentUnits(lastIndex, units))
        return;
    m_Cycle.Play(
        deltaTime, units,
        [this](const WeaponUnitModule& unit) {
            TurretClickRotation(unit.moment);
            AnimPlay(m_AnimStorer, unit.animID);
        },
        [this, &units, lastIndex] { FireUnits(units, lastIndex); },
        [this](const WeaponUnitModule& unit) {
            // Free bullets are aimed once, at the start of the unit, while a beam goes on
            // following the click data for as long as this callback runs.
            if (!unit.bullets.empty() && unit.bullets.front().attach)
                TurretClickRotation(unit.moment);
        },
        [this, lastIndex](const WeaponUnitModule& unit) {
            // When the group is finished for good, OffImmediate returns the beams and reports the
            // end. Otherwise Next rearms the cycle and the beams stay.
            if (m_Cycle.FinishGroup(unit, lastIndex))
                OffImmediate();
            else
                Next();
        });
}

// Aiming.

void WeaponBehaviour::RotationSocket(const Vector3& target, bool moment)
{
    TurnTowards(m_Owner, target, moment);
}

// False tells the caller that the socket has not been turned and has to be aimed some other way.
// The unit's first bullet alone decides whether it counts as a beam.
bool WeaponBehaviour::TurretPredictRotation(std::uint32_t uniqueID, const WeaponUnitModule& unit)
{
    // A beam stays on its socket and is turned straight at its target.
    if (!unit.bullets.empty() && unit.bullets.front().attach)
        return false;
    Vector3 aim(0.0f);
    if (!PredictAim(m_Sockets, "Weapon", Owner().Name(), uniqueID, unit, aim))
        return false;
    RotationSocket(aim, unit.moment);
    return true;
}

bool WeaponBehaviour::TurretClickRotation(bool moment)
{
    ClickData data;
    // Without click data the cached target and the socket both stay as they were.
    if (!MouseClickManager::GetClickData<ClickTag>(data))
        return false;
    m_TargetCache = data;
    RotationSocket(data.position, moment);
    return true;
}

bool WeaponBehaviour::FindSocket(int index, Ref<Transform>& socket) const
{
    // The qualifier is needed: inside the class the plain name would find this method and hide the
    // free function.
    return Orvane::FindSocket(m_Sockets, index, "Weapon", Owner().Name(), socket);
}

// Shots.

void WeaponBehaviour::Shoot(const WeaponUnitModule& unit, const WeaponBulletModule& module,
                            std::uint32_t verifyID)
{
    Ref<Transform> socket;
    if (module.bulletID < 1 || !FindSocket(module.muzzleIndex, socket))
        return;
    const EffectParameter parameter{WeaponShot::Of(unit, module, verifyID), module.entity, module.attach};
    ShootFromSocket(this, socket, module.bulletID,
                    [this, parameter](const BulletSOData& row, const Ref<Transform>& muzzle) {
                        // The captured parameter is const here, so a copy is filled in. The target
                        // is read when this callback runs, not when Shoot was called, so a row
                        // that comes late gets the target cached by then.
                        EffectParameter aimed = parameter;
                        aimed.clickData = m_TargetCache;
                        BulletEffect(row.bulletEffect, muzzle, aimed);
                    });
}

std::uint8_t WeaponBehaviour::BulletInfluence() const
{
    // An influence of 0 means that none was set for the weapon, and the player's own is used.
    return m_Influence != 0 ? m_Influence : PlayerSelfDatabase::Influence();
}

void WeaponBehaviour::ConfigureBullet(WeaponBulletBase& bullet, const EffectParameter& parameter) const
{
    bullet.Signature(parameter.bulletID, parameter.unitID, parameter.verifyID);
    bullet.SetFilter(StatefulUtils::ConvertTeamEffectFilter(BulletInfluence()));
    bullet.SetDistance(parameter.distance);
    bullet.SetTargetData({.uniqueID = parameter.clickData.uniqueID,
                          .entity = parameter.clickData.entity,
                          .position = parameter.clickData.position});
    // Comes last, so that the refresh runs with the IDs, filter, distance and target already in
    // place.
    bullet.RefreshConfig();
}

void WeaponBehaviour::BulletEffect(int effectID, const Ref<Transform>& socket,
                                   const EffectParameter& parameter)
{
    // Entity bullets do not use the effect pool, so they are handled before the effect ID is
    // tested and work without a valid one.
    if (parameter.entity)
    {
        BorrowEntityBullets(*socket, parameter, BulletInfluence(), m_UserID, DamageOrigin::Player, 0.0f);
        return;
    }
    const Ref<EffectPool> pool = EffectPoolManager::DefaultPool();
    if (effectID <= 0 || !pool)
        return;
    // The callbacks may run later than this call, so they hold a Ref to the weapon that they can
    // test, instead of a bare this.
    const Ref<WeaponBehaviour> self = this;
    if (parameter.attach)
    {
        // A beam still on loan is kept and given only a new verify ID and target, with its pierce
        // state reset. Its distance and filter stay as they were set when it arrived.
        const auto attached = m_AttachBullets.find(parameter.bulletID);
        if (attached != m_AttachBullets.end() && attached->second && attached->second->IsLent())
        {
            WeaponBulletBase& bullet = *attached->second;
            bullet.SetVerifyID(parameter.verifyID);
            bullet.SetTargetData({.uniqueID = parameter.clickData.uniqueID,
                                  .entity = parameter.clickData.entity,
                                  .position = parameter.clickData.position});
            bullet.ResetPierce();
            return;
        }
        // One that went back to the pool by itself is no longer attached.
        if (attached != m_AttachBullets.end())
            m_AttachBullets.erase(attached);
        pool->Borrow(effectID, EffectPool::Lent([self, socket, effectID, parameter](Ref<Transform> effect) {
                         if (!KeepLent(effect, self && socket))
                             return;
                         SeatOnSocket(*effect, socket);
                         self->AttachArrived(effect, effectID, parameter);
                     }));
        return;
    }
    for (int index = 0; index < parameter.bulletCount; ++index)
    {
        // The start is worked out before the borrow, so an effect that arrives late still begins
        // where the socket was at the shot. Each bullet of the count draws its own random offsets.
        const Vector3 position = socket->Position() + socket->Forward() +
                                 RandomUtils::GetRandomPositionOffset(parameter.offsetPos, true);
        const Quaternion rotation =
            socket->Rotation() * RandomUtils::GetRandomRotationOffset(parameter.offsetRot);
        pool->Borrow(
            effectID,
            EffectPool::Lent([self, effectID, parameter, position, rotation](Ref<Transform> effect) {
                if (!KeepLent(effect, static_cast<bool>(self)))
                    return;
                // Detached, so that the bullet does not move along with whatever it hung on
                // before; position and rotation are then set in world space.
                effect->SetParent(nullptr);
                effect->SetPosition(position);
                effect->SetRotation(rotation);
                const Ref<WeaponBulletBase> bullet = effect->Owner().GetComponent<WeaponBulletBase>();
                if (!bullet)
                {
                    LogManager::Error(fmt::format(
                        "Weapon bullet effect( {} ): lack of components<WeaponBulletBase>!", effectID));
                    return;
                }
                self->ConfigureBullet(*bullet, parameter);
            }));
    }
}

void WeaponBehaviour::AttachArrived(const Ref<Transform>& effect, int effectID,
                                    const EffectParameter& parameter)
{
    const Ref<WeaponBulletBase> bullet = effect->Owner().GetComponent<WeaponBulletBase>();
    if (!bullet)
    {
        LogManager::Error(
            fmt::format("Weapon bullet effect( {} ): lack of components<WeaponBulletBase>!", effectID));
        return;
    }
    const auto attached = m_AttachBullets.find(parameter.bulletID);
    if (attached != m_AttachBullets.end() && attached->second && attached->second->IsLent())
    {
        // Two shots asked for the same beam before the first arrived; one is enough.
        if (const Ref<EffectPool> pool = EffectPoolManager::DefaultPool())
            pool->Revert(effect);
        return;
    }
    // The beam is entered only on arrival, so until then a further shot with the same bullet ID
    // finds nothing and borrows as well. An entry whose bullet is no longer lent is overwritten.
    m_AttachBullets[parameter.bulletID] = bullet;
    ConfigureBullet(*bullet, parameter);
}

// Replay.

void WeaponBehaviour::AddSyncData(std::uint32_t userID, const SyncTarget& target)
{
    if (userID == m_UserID)
        m_Replay.Add(target);
}

void WeaponBehaviour::ClearSyncQueue()
{
    m_Replay.Clear();
}

void WeaponBehaviour::HandleSyncQueue()
{
    // The copy keeps the pace of the local weapon, whose time runs at the row's speed.
    const float speed = m_Cycle.Speed();
    // The third argument turns row time into real time: at speed 2, 0.6 seconds become 0.3, and a
    // speed of 0 gives 0 instead of a division by zero. A finished step runs EndStep, not
    // OffImmediate, so the cycle is not turned off and no end is reported.
    m_Replay.PlayNext(
        m_Cycle.Sequence(), m_Cycle.EndAnimTime(),
        [speed](float seconds) { return speed > 0.0f ? seconds / speed : 0.0f; }, [this] { EndStep(); },
        [this](const WeaponReplay::Step& step) {
            PlayUnit(step.unit,
                     {.uniqueID = step.uniqueID, .entity = step.entity, .position = step.position});
        });
}

} // namespace Orvane
