#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/data/BulletSOConfig.h"
#include "game/input/MouseClickManager.h"
#include "game/weapons/WeaponBulletBase.h"
#include "game/weapons/WeaponOwner.h"
#include "game/weapons/WeaponUnits.h"
#include "kernel/media/draw/AnimDataStorer.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Orvane
{

/// The weapon of a player's avatar or of a scene: it plays the units of one weapon row, each a shot delay,
/// a duration, an animation, a sound and bullet modules. A module fires bullet entities, pooled scene-object
/// bullets, or one attached bullet (a beam) that stays on its socket until the attack ends.
///
/// The local user's weapon fires by itself at targets in range while automatic attack is on, else while a
/// fire command holds (a stop ends it at the end of the running unit, or of the unit sequence of a unified
/// weapon). It reports each unit and the end of an attack, draws one server-granted verify id per bullet
/// module and reports weapon changes. A weapon of another user fires nothing on its own: it replays the units
/// that reach it through "WeaponEvent.WeaponSync". Main thread only, but for the replay queue, which any
/// thread may fill.
class WeaponBehaviour final : public Engine::Component
{
public:
    using ClickData = MouseClickManager::ClickData;

    /// One reported unit; unit id -100 ends the attack.
    using SyncTarget = WeaponSyncTarget;

    /// What a shot hands the bullet spawner: the module's shot, its kind, and the target when it fires.
    struct EffectParameter : WeaponShot
    {
        bool entity = false;
        bool attach = false;
        ClickData clickData;
    };

    static constexpr std::int32_t mc_EndUnitID = WeaponUnitCycle::mc_EndUnitID;

    /// Names the owning user; the weapon is the local one when that is the local user.
    void Signature(std::uint32_t userID);
    /// The team that another user's weapon fires for, so that its replayed bullets strike that user's
    /// opponents; 0, the default, stands for the local player's team.
    void SetInfluence(std::uint8_t influence) { m_Influence = influence; }
    /// Loads the weapon row, unless no weapon is named.
    void RefreshData();
    /// Takes the weapon of the scene's row, when it names one.
    void SceneWeapon(int sceneID);
    void ChangeWeapon(std::uint32_t userID, std::int32_t weaponID);
    void Fire(std::uint32_t userID);
    void On();
    void Stop(std::uint32_t userID);
    void Off(bool immediate);
    bool OffPrepare();
    void OffImmediate();
    void EndImpl() { EndStep(); }
    void DirectUnitEnd() { EndStep(); }
    void Next();
    void ResetData();
    void DirectUnitPlay(std::int32_t unitID, const ClickData& targetData);
    void AddSyncData(std::uint32_t userID, const SyncTarget& target);
    bool InAttackRange(const Engine::Vector3& position);
    /// The socket's position; the weapon's own with no socket or a negative index, socket 0 past the end.
    bool FindSocketPos(int index, Engine::Vector3& position) const;
    bool IsAutoValid() const { return true; }
    bool CheckExpend() const { return true; }

    bool GetCurrentUnit(int& index, WeaponUnitModule& unit) const
    {
        return m_Cycle.Sequence().GetCurrentUnit(index, unit);
    }
    /// The units that fire together from the current one: those of total 0 chain with the next. `index` is
    /// the last of them; the current index stays on the first until the volley fires.
    bool GetCurrentUnits(int& index, std::vector<WeaponUnitModule>& list) const
    {
        return m_Cycle.Sequence().GetCurrentUnits(index, list);
    }
    bool GetMapUnit(std::int32_t unitID, WeaponUnitModule& unit) const
    {
        return m_Cycle.Sequence().GetMapUnit(unitID, unit);
    }
    bool IsLastUnit(int index) const { return m_Cycle.Sequence().IsLastUnit(index); }
    void ChangeCurrentIndex() { m_Cycle.Sequence().ChangeCurrentIndex(); }
    void ResetCurrentIndex() { m_Cycle.Sequence().ResetCurrentIndex(); }
    void ResetTime() { m_Cycle.ResetTime(); }
    void ResetTargetCache() { m_TargetCache = ClickData::Null; }
    bool NeedCacheTarget() const { return m_TargetCache == ClickData::Null; }
    void ClearUnits();
    void ClearAttachBullets();
    void ClearSyncQueue();

    /// Reports go out in the name of the weapon's user, and only while the client plays that user's unit.
    void Send(std::int32_t unitID, std::uint32_t uniqueID, const Engine::Vector3& position) const;
    void OffSend();
    void SendChangeWeapon(std::int32_t weaponID) const;

    bool IsSelf() const { return m_Self; }
    bool Reports() const;
    bool IsEnabled() const { return m_Cycle.Enabled(); }
    bool IsSyncing() const { return m_Replay.Syncing(); }
    int CurrentIndex() const { return m_Cycle.Sequence().CurrentIndex(); }
    std::int32_t WeaponID() const { return m_WeaponID; }
    float WeaponTime() const { return m_Cycle.Time(); }
    const std::vector<WeaponUnitModule>& Units() const { return m_Cycle.Sequence().Units(); }
    const ClickData& TargetCache() const { return m_TargetCache; }
    /// The attached bullets that are still out of the pool.
    std::vector<Engine::Ref<WeaponBulletBase>> AttachBullets() const;
    std::size_t SyncQueueCount() const { return m_Replay.Count(); }

    std::int32_t m_WeaponID = -1;
    Engine::Ref<AnimDataStorer> m_AnimStorer;
    Engine::Ref<WeaponOwner> m_Owner;
    std::vector<Engine::Ref<Engine::Transform>> m_Sockets;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnUpdate() override;

    void AddListeners();
    void RemoveListeners();
    /// Calls `change` with each event that the weapon listens to and its handler.
    template <class Change>
    void ForEachListener(Change change);
    void ApplyRow(const WeaponSOData& row);
    void EndStep();
    void AutoAttack(float deltaTime);
    void ClickAttack(float deltaTime);
    /// Fires every gathered unit with bullet modules, each module with a verify id of its own.
    void FireUnits(const std::vector<WeaponUnitModule>& units, int lastIndex);
    bool AutoFindTarget(float distance);
    /// Takes the cached target's position afresh; false once it has none.
    bool FollowTarget();
    void RotationSocket(const Engine::Vector3& target, bool moment);
    bool TurretPredictRotation(std::uint32_t uniqueID, const WeaponUnitModule& unit);
    bool TurretClickRotation(bool moment);
    bool FindSocket(int index, Engine::Ref<Engine::Transform>& socket) const;
    /// Aims at the target, plays the unit's animation and shoots its bullet modules without verify ids.
    void PlayUnit(const WeaponUnitModule& unit, const ClickData& target);
    void Shoot(const WeaponUnitModule& unit, const WeaponBulletModule& module, std::uint32_t verifyID);
    void BulletEffect(int effectID, const Engine::Ref<Engine::Transform>& socket,
                      const EffectParameter& parameter);
    /// Gives a spawned bullet its ids, team filter, range and target, then its row.
    void ConfigureBullet(WeaponBulletBase& bullet, const EffectParameter& parameter) const;
    void AttachArrived(const Engine::Ref<Engine::Transform>& effect, int effectID,
                       const EffectParameter& parameter);
    std::uint8_t BulletInfluence() const;
    void HandleSyncQueue();

    bool m_Self = false;
    bool m_Sending = false;
    std::uint32_t m_UserID = 0;
    std::uint8_t m_Influence = 0;
    Engine::Ref<Engine::Transform> m_Transform;
    ClickData m_TargetCache = ClickData::Null;
    WeaponUnitCycle m_Cycle;
    WeaponReplay m_Replay;
    std::map<std::int32_t, Engine::Ref<WeaponBulletBase>> m_AttachBullets;
    bool m_Listening = false;

    ORVANE_TYPE(WeaponBehaviour, Engine::Component, m_WeaponID, m_AnimStorer, m_Owner, m_Sockets)
};

} // namespace Orvane
