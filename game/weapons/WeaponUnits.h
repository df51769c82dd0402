#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Transform.h"
#include "game/data/BulletSOConfig.h"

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

/// The position of muzzle `index` of `sockets`: muzzle 0 for an index past the end, and `own` for a negative
/// index, no muzzles or a muzzle that is gone.
Engine::Vector3 SocketPosition(const std::vector<Engine::Ref<Engine::Transform>>& sockets, int index,
                               const Engine::Vector3& own);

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

} // namespace Orvane
