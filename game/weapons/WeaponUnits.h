#pragma once

#include "engine/base/Lifetime.h"
#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"
#include "engine/scene/Transform.h"
#include "game/data/BulletSOConfig.h"
#include "game/ground/DamageOrigin.h"
#include "kernel/core/time/TimeGates.h"
#include "kernel/media/draw/AnimDataStorer.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string_view>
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
    /// Whether `position` lies within the current unit's distance of `origin`; false without units.
    bool InRange(const Engine::Vector3& origin, const Engine::Vector3& position) const;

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

/// As `FindMuzzle`; when there is no socket the error names the shooter, as "`kind` `name` can't find socket:
/// `index`".
bool FindSocket(const std::vector<Engine::Ref<Engine::Transform>>& sockets, int index, std::string_view kind,
                std::string_view name, Engine::Ref<Engine::Transform>& socket);

/// The point to aim at so that the bullets of the first bullet module of `unit` meet the target `uniqueID`:
/// from one unit ahead of the module's socket, at the speed of its bullet row (the table read at once), led
/// by the unit's predict offset. False for target 0, a unit without bullet modules, a missing socket (logged
/// as `FindSocket` does) or row, or no prediction.
bool PredictAim(const std::vector<Engine::Ref<Engine::Transform>>& sockets, std::string_view kind,
                std::string_view name, std::uint32_t uniqueID, const WeaponUnitModule& unit,
                Engine::Vector3& aim);

/// What one bullet module of a unit fires.
struct WeaponShot
{
    std::uint32_t verifyID = 0;
    std::int32_t unitID = 0;
    std::int32_t bulletID = 0;
    std::int16_t bulletCount = 0;
    float duration = 0.0f;
    float distance = 0.0f;
    Engine::Vector3 offsetPos{0.0f};
    Engine::Vector3 offsetRot{0.0f};

    /// Module `module` of `unit`, under the verify id `verifyID`.
    static WeaponShot Of(const WeaponUnitModule& unit, const WeaponBulletModule& module,
                         std::uint32_t verifyID);
};

/// Whether an effect lent from the default effect pool may be used: not when none came, and not when the
/// borrower is gone, in which case it goes back to the pool.
bool KeepLent(const Engine::Ref<Engine::Transform>& effect, bool borrowerAlive);

/// Seats a lent effect on `socket`, at its origin and unturned.
void SeatOnSocket(Engine::Transform& effect, const Engine::Ref<Engine::Transform>& socket);

/// Fires bullet `bulletID` from `socket` once the bullet table has its row: the row's muzzle effect, when it
/// names one, is lent from the default effect pool and set on the socket, then `emit` spawns the bullets. A
/// missing row or a socket that is gone spawns nothing, and nothing arrives once `owner` is gone.
void ShootFromSocket(
    const Engine::Mortal* owner, const Engine::Ref<Engine::Transform>& socket, std::int32_t bulletID,
    std::function<void(const BulletSOData& row, const Engine::Ref<Engine::Transform>& socket)> emit);

/// Borrows the shot's bullets as ECS bullets, one call each, from the socket's place, each moved and turned
/// at random within the shot's offsets: of team `influence` and owner `ownerID`, with `origin` as their
/// origin type and `distance` as their range.
void BorrowEntityBullets(const Engine::Transform& socket, const WeaponShot& shot, std::uint8_t influence,
                         std::uint32_t ownerID, DamageOrigin origin, float distance);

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

    /// One frame of the running cycle over `group`, the current group, timed by its first unit: the clock
    /// moves on; the group's first frame calls `start(unit)`; the frame in which the clock reaches the delay
    /// calls `shoot()`, and the frame in which it reaches the total `finish(unit)`; every other frame calls
    /// `follow(unit)`.
    template <class Start, class Shoot, class Follow, class Finish>
    void Play(float deltaTime, const std::vector<WeaponUnitModule>& group, const Start& start,
              const Shoot& shoot, const Follow& follow, const Finish& finish)
    {
        Advance(deltaTime);
        const WeaponUnitModule& unit = group.front();
        if (TakeFirstFrame())
            start(unit);
        if (m_Delaying)
        {
            if (TakeShot(unit.delay))
                shoot();
            else
                follow(unit);
            return;
        }
        if (!Ran(unit.total))
            follow(unit);
        else
            finish(unit);
    }

    /// The volley of `group`: its chained units fire with the first, so from now on the group is timed by its
    /// last unit, `lastIndex`. Each unit with bullet modules calls `shoot(unit, module)` for each in order,
    /// and then `fired(unit)`.
    template <class Shoot, class Fired>
    void FireVolley(const std::vector<WeaponUnitModule>& group, int lastIndex, const Shoot& shoot,
                    const Fired& fired)
    {
        m_Sequence.SetCurrentIndex(lastIndex);
        for (const WeaponUnitModule& unit : group)
        {
            if (unit.bullets.empty())
                continue;
            for (const WeaponBulletModule& module : unit.bullets)
                shoot(unit, module);
            fired(unit);
        }
    }

    /// Stops now through `stopNow` when a stop is pending; says whether it did.
    template <class StopNow>
    bool OffPrepare(const StopNow& stopNow)
    {
        if (!m_PrepareOff)
            return false;
        stopNow();
        return true;
    }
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

    /// Plays the next entry once the last one has run: an end calls `end()` and waits `pace(endAnimTime)`; a
    /// unit calls `play(step)` and waits `pace` of its total.
    template <class Pace, class End, class PlayUnit>
    void PlayNext(const WeaponUnitSequence& units, float endAnimTime, const Pace& pace, const End& end,
                  const PlayUnit& play)
    {
        Step step;
        if (!Next(units, step))
            return;
        if (step.end)
        {
            end();
            Wait(pace(endAnimTime));
            return;
        }
        play(step);
        Wait(pace(step.unit.total));
    }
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
