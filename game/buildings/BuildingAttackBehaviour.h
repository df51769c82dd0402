#pragma once

#include "engine/ecs/Entity.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/data/BulletSOConfig.h"
#include "game/ground/targets/TargetComponents.h"
#include "game/weapons/WeaponOwner.h"
#include "game/weapons/WeaponUnits.h"
#include "kernel/media/draw/AnimDataStorer.h"

#include <cstdint>
#include <vector>

namespace Orvane
{

/// The turret of a building: it plays the units of one weapon row. The local player's turret fires on its
/// own cycle while it is told to fire and has a target: each group of units aims, fires one volley of ECS
/// bullets when its first unit's delay has passed, and recovers for its total. Another player's turret
/// replays the volleys that reach it through "BuildingEvent.AttackSync". Main thread only, but for the
/// replay queue, which any thread may fill.
class BuildingAttackBehaviour final : public Engine::Component
{
public:
    /// One replayed unit; unit id -100 ends the replayed attack.
    using SyncTarget = WeaponSyncTarget;

    /// What one bullet module of a unit fires.
    using EffectParameter = WeaponShot;

    static constexpr std::int32_t mc_EndUnitID = WeaponUnitCycle::mc_EndUnitID;

    /// Binds the turret to its building; it is the local player's when `userID` is the local user.
    void Signature(std::uint32_t uniqueID, std::uint32_t userID);
    /// Loads the weapon row, unless none is named.
    void RefreshData();
    void Fire(std::uint32_t uniqueID);
    void On();
    /// The cycle stops at the end of the running volley.
    void Stop(std::uint32_t uniqueID);
    void Off(bool immediate);
    bool OffPrepare();
    void ResetData();
    void DirectUnitPlay(std::int32_t unitID, const TargetElement& target);
    void DirectUnitEnd() { EndImpl(); }
    void EndImpl();
    void Next();
    void ResetTime() { m_Cycle.ResetTime(); }
    bool IsLastUnit(int index) const { return m_Cycle.Sequence().IsLastUnit(index); }
    void ChangeCurrentIndex() { m_Cycle.Sequence().ChangeCurrentIndex(); }
    void ResetCurrentIndex() { m_Cycle.Sequence().ResetCurrentIndex(); }
    bool InAttackRange(const Engine::Vector3& position) const;
    bool FindSocket(int index, Engine::Ref<Engine::Transform>& socket) const;
    /// The muzzle's position; the turret's own with no muzzle or a negative index, muzzle 0 past the end.
    bool FindSocketPos(int index, Engine::Vector3& position) const;
    void AddSyncData(std::uint32_t uniqueID, const SyncTarget& data);

    bool IsSelf() const { return m_Self; }
    bool IsEnabled() const { return m_Cycle.Enabled(); }
    bool IsSyncing() const { return m_Replay.Syncing(); }
    int CurrentIndex() const { return m_Cycle.Sequence().CurrentIndex(); }
    float AttackTime() const { return m_Cycle.Time(); }
    const std::vector<WeaponUnitModule>& Units() const { return m_Cycle.Sequence().Units(); }
    const TargetElement& Target() const { return m_Target; }
    std::size_t SyncQueueCount() const { return m_Replay.Count(); }

    std::int32_t m_AttackID = -1;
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
    void ApplyRow(const WeaponSOData& row);
    void OffImmediate();
    void LocalStep(float deltaTime);
    void Track(const WeaponUnitModule& unit);
    void RotationSocket(const Engine::Vector3& target, bool moment);
    void TurretPredictRotation(const WeaponUnitModule& unit);
    /// Aims at the target, plays the unit's animation and shoots its bullet modules without verify ids.
    void PlayUnit(const WeaponUnitModule& unit, const TargetElement& target);
    void Shoot(const WeaponUnitModule& unit, const WeaponBulletModule& module, std::uint32_t verifyID);
    void ReplayStep();

    bool m_Self = false;
    std::uint32_t m_UniqueID = 0;
    Engine::Ref<Engine::Transform> m_Transform;
    TargetElement m_Target = TargetElement::Null;
    WeaponUnitCycle m_Cycle;
    WeaponReplay m_Replay;
    bool m_Listening = false;

    ORVANE_TYPE(BuildingAttackBehaviour, Engine::Component, m_AttackID, m_AnimStorer, m_Owner, m_Sockets)
};

} // namespace Orvane
