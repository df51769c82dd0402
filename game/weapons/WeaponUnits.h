#pragma once

#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"
#include "engine/scene/Transform.h"
#include "game/data/BulletSOConfig.h"
#include "kernel/core/time/TimeGates.h"
#include "kernel/media/draw/AnimDataStorer.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace Orvane
{

/// The units of one weapon row and where a shooter stands in them. Units form groups: from the current one,
/// every unit whose total is not above 0 chains with the next, and the first whose total is above 0 closes
/// the group. A group fires in one volley, timed by its first unit.
class WeaponUnitSequence
{
public:
    /// The row's units, in row order and by id; the current index goes back to 0.
    void Assign(const std::vector<WeaponUnitModule>& units);
    void Clear();

    const std::vector<WeaponUnitModule>& Units() const { return m_Units; }
    bool Empty() const { return m_Units.empty(); }

    bool GetCurrentUnit(int& index, WeaponUnitModule& unit) const;
    /// The group from the current unit; `index` is its last unit. Nothing without units (index -1).
    bool GetCurrentUnits(int& index, std::vector<WeaponUnitModule>& list) const;
    bool GetMapUnit(std::int32_t unitID, WeaponUnitModule& unit) const;
    const WeaponUnitModule* FindUnit(std::int32_t unitID) const;
    /// Fewer than two units, or `index` at the last.
    bool IsLastUnit(int index) const;

    int CurrentIndex() const { return m_CurrentIndex; }
    void SetCurrentIndex(int index) { m_CurrentIndex = index; }
    /// On by one, back to 0 past the last unit; nothing without units.
    void ChangeCurrentIndex();
    void ResetCurrentIndex() { m_CurrentIndex = 0; }

private:
    std::vector<WeaponUnitModule> m_Units;
    std::unordered_map<std::int32_t, WeaponUnitModule> m_UnitMap;
    int m_CurrentIndex = 0;
};

/// The socket of muzzle `index` of `sockets`: muzzle 0 for an index past the end; false for a negative index,
/// no muzzles or a muzzle that is gone.
bool FindMuzzle(const std::vector<Engine::Ref<Engine::Transform>>& sockets, int index,
                Engine::Ref<Engine::Transform>& socket);

/// The position of muzzle `index` of `sockets`: muzzle 0 for an index past the end, and `own` for a negative
/// index, no muzzles or a muzzle that is gone.
Engine::Vector3 SocketPosition(const std::vector<Engine::Ref<Engine::Transform>>& sockets, int index,
                               const Engine::Vector3& own);

/// Plays the animation `animID` when there is a storer.
inline void AnimPlay(const Engine::Ref<AnimDataStorer>& storer, std::uint8_t animID)
{
    if (storer)
        storer->AutoTrigger(animID);
}

/// One unit of another shooter's attack, as it was reported; unit id -100 ends the attack.
struct WeaponSyncTarget
{
    std::int32_t unitID = -1;
    std::uint32_t uniqueID = 0;
    Engine::Entity entity;
    Engine::Vector3 position{0.0f};

    static const WeaponSyncTarget Null;

    bool operator==(const WeaponSyncTarget&) const = default;
    std::int32_t Hash() const;
};

/// A queue that any thread may fill and one thread drains.
template <class T>
class LockedQueue
{
public:
    void Enqueue(const T& item)
    {
        const std::lock_guard lock(m_Locker);
        m_Items.push_back(item);
    }

    /// The oldest item, or `empty` when there is none.
    T Dequeue(const T& empty)
    {
        const std::lock_guard lock(m_Locker);
        if (m_Items.empty())
            return empty;
        T item = m_Items.front();
        m_Items.pop_front();
        return item;
    }

    void Clear()
    {
        const std::lock_guard lock(m_Locker);
        m_Items.clear();
    }

    std::size_t Count() const
    {
        const std::lock_guard lock(m_Locker);
        return m_Items.size();
    }

private:
    mutable std::mutex m_Locker;
    std::deque<T> m_Items;
};

/// The firing cycle of a shooter over the units of its weapon row. While it is on, each group of units starts
/// with a first frame (aim, animation), fires one volley when the clock reaches its first unit's delay, and
/// ends when the clock reaches that unit's total; then the next group starts, unless a stop is pending. The
/// clock runs at the row's speed.
class WeaponUnitCycle
{
public:
    static constexpr std::int32_t mc_EndUnitID = -100;

    /// Takes the row's units and settings, and stops.
    void Assign(const WeaponSOData& row);
    void Clear();

    /// Starts, or keeps a running cycle going and takes back a pending stop.
    void On();
    /// Stops at the end of the running group.
    void PrepareOff() { m_PrepareOff = true; }
    bool OffPending() const { return m_PrepareOff; }
    /// Stopped now; the next start begins a new group.
    void Off();
    /// The next group begins: its clock at 0, its first frame and its delay ahead.
    void Rearm();
    /// Stopped, at the first unit of the row.
    void Reset();

    /// The clock moves on by `deltaTime` at the row's speed.
    void Advance(float deltaTime) { m_Time += m_Speed * deltaTime; }
    /// True once a group, on its first frame.
    bool TakeFirstFrame();
    bool Delaying() const { return m_Delaying; }
    /// True once a group, when the clock has reached `delay`: the group fires now.
    bool TakeShot(float delay);
    bool Ran(float total) const { return !m_Delaying && m_Time >= total; }
    /// The group that `unit` leads has run: the row moves past it unless it loops. True when the cycle stops
    /// now, because a stop is pending and no unified row still has units ahead of `lastIndex`.
    bool FinishGroup(const WeaponUnitModule& unit, int lastIndex);

    WeaponUnitSequence& Sequence() { return m_Sequence; }
    const WeaponUnitSequence& Sequence() const { return m_Sequence; }
    bool Enabled() const { return m_Enabled; }
    bool Unify() const { return m_Unify; }
    float Time() const { return m_Time; }
    void ResetTime() { m_Time = 0.0f; }
    std::uint8_t EndAnimID() const { return m_EndAnimID; }
    float EndAnimTime() const { return m_EndAnimTime; }
    float Speed() const { return m_Speed; }

private:
    WeaponUnitSequence m_Sequence;
    bool m_Unify = false;
    bool m_PrepareOff = false;
    bool m_Enabled = false;
    bool m_Once = true;
    bool m_Delaying = true;
    std::uint8_t m_EndAnimID = 0;
    float m_EndAnimTime = 0.1f;
    float m_Speed = 1.0f;
    float m_Time = 0.0f;
};

/// The replay of another shooter's reported units: each waits until the one before has run, and an attack
/// whose end report does not come is ended after the row's check time. Any thread may add entries.
class WeaponReplay
{
public:
    /// An entry taken from the queue, with the target's current place when it still exists.
    struct Step
    {
        bool end = false;
        WeaponUnitModule unit;
        std::uint32_t uniqueID = 0;
        Engine::Entity entity;
        Engine::Vector3 position{0.0f};
    };

    void Configure(const WeaponSOData& row);
    void Add(const WeaponSyncTarget& entry);
    void Clear() { m_Queue.Clear(); }
    std::size_t Count() const { return m_Queue.Count(); }
    bool Syncing() const { return m_Syncing; }

    /// The next entry once the last one has run: an end, or a unit of `units`; false when there is nothing to
    /// play now (an entry of an unknown unit is dropped).
    bool Next(const WeaponUnitSequence& units, Step& step);
    /// The entry just played runs for `seconds`.
    void Wait(float seconds) { m_Switcher.Delay(seconds); }
    /// Queues an end once an attack has gone on for the check time without one.
    void CheckSyncTime(float deltaTime);

private:
    bool m_CheckSyncEnd = false;
    bool m_Syncing = false;
    float m_CheckSyncTime = 2.0f;
    float m_SyncTime = 0.0f;
    TimeSwitcher m_Switcher{false};
    LockedQueue<WeaponSyncTarget> m_Queue;
};

} // namespace Orvane
