#pragma once

#include "engine/ecs/Entity.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/data/BulletSOConfig.h"
#include "game/targets/TargetComponents.h"
#include "game/weapons/WeaponOwner.h"
#include "game/weapons/WeaponUnits.h"
#include "kernel/core/time/TimeGates.h"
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
    struct SyncTarget
    {
        std::int32_t unitID = -1;
        std::uint32_t uniqueID = 0;
        Engine::Entity entity;
        Engine::Vector3 position{0.0f};

        static const SyncTarget Null;

        bool operator==(const SyncTarget&) const = default;
    };

    /// What one bullet module of a unit fires.
    struct EffectParameter
    {
        std::uint32_t verifyID = 0;
        std::int32_t unitID = 0;
        std::int32_t bulletID = 0;
        std::int16_t bulletCount = 0;
        float duration = 0.0f;
        float distance = 0.0f;
        Engine::Vector3 offsetPos{0.0f};
        Engine::Vector3 offsetRot{0.0f};
    };

    static constexpr std::int32_t mc_EndUnitID = -100;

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
    void ResetTime() { m_Time = 0.0f; }
    bool IsLastUnit(int index) const { return m_Sequence.IsLastUnit(index); }
    void ChangeCurrentIndex() { m_Sequence.ChangeCurrentIndex(); }
    void ResetCurrentIndex() { m_Sequence.ResetCurrentIndex(); }
    bool InAttackRange(const Engine::Vector3& position) const;
    bool FindSocket(int index, Engine::Ref<Engine::Transform>& socket) const;
    /// The muzzle's position; the turret's own with no muzzle or a negative index, muzzle 0 past the end.
    bool FindSocketPos(int index, Engine::Vector3& position) const;
    void AddSyncData(std::uint32_t uniqueID, const SyncTarget& data);

    bool IsSelf() const { return m_Self; }
    bool IsEnabled() const { return m_Enabled; }
    bool IsSyncing() const { return m_Syncing; }
    int CurrentIndex() const { return m_Sequence.CurrentIndex(); }
    float AttackTime() const { return m_Time; }
    const std::vector<WeaponUnitModule>& Units() const { return m_Sequence.Units(); }
    const TargetElement& Target() const { return m_Target; }
    std::size_t SyncQueueCount() const { return m_SyncQueue.Count(); }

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
    void Rearm();
    void LocalStep(float deltaTime);
    void FireVolley(const std::vector<WeaponUnitModule>& group, int lastIndex);
    void Track(const WeaponUnitModule& unit);
    void RotationSocket(const Engine::Vector3& target, bool moment);
    void TurretPredictRotation(const WeaponUnitModule& unit);
    void AnimPlay(std::uint8_t animID);
    void Shoot(const WeaponUnitModule& unit, const WeaponBulletModule& module, std::uint32_t verifyID);
    void Emit(const Engine::Ref<Engine::Transform>& socket, const EffectParameter& parameter) const;
    void ReplayStep();
    void CheckSyncTime(float deltaTime);

    bool m_Self = false;
    bool m_Unify = false;
    bool m_CheckSyncEnd = false;
    bool m_Syncing = false;
    bool m_PrepareOff = false;
    bool m_Enabled = false;
    bool m_Once = true;
    bool m_Delaying = true;
    std::uint8_t m_EndAnimID = 0;
    float m_EndAnimTime = 0.1f;
    float m_CheckSyncTime = 2.0f;
    float m_Speed = 1.0f;
    float m_SyncTime = 0.0f;
    float m_Time = 0.0f;
    std::uint32_t m_UniqueID = 0;
    Engine::Ref<Engine::Transform> m_Transform;
    TargetElement m_Target = TargetElement::Null;
    WeaponUnitSequence m_Sequence;
    TimeSwitcher m_Switcher{false};
    LockedQueue<SyncTarget> m_SyncQueue;
    bool m_Listening = false;

    ORVANE_TYPE(BuildingAttackBehaviour, Engine::Component, m_AttackID, m_AnimStorer, m_Owner, m_Sockets)
};

} // namespace Orvane
