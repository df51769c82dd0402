#include "game/weapons/WeaponUnits.h"

#include <algorithm>

namespace Orvane
{

using namespace Engine;

void WeaponUnitSequence::Assign(const std::vector<WeaponUnitModule>& units)
{
    Clear();
    m_Units = units;
    for (const WeaponUnitModule& unit : m_Units)
        m_UnitMap.emplace(unit.unitID, unit);
}

void WeaponUnitSequence::Clear()
{
    m_UnitMap.clear();
    m_Units.clear();
    m_CurrentIndex = 0;
}

bool WeaponUnitSequence::GetCurrentUnit(int& index, WeaponUnitModule& unit) const
{
    if (m_Units.empty())
    {
        index = -1;
        unit = WeaponUnitModule{};
        return false;
    }
    index = m_Units.size() == 1 ? 0 : std::clamp(m_CurrentIndex, 0, static_cast<int>(m_Units.size()) - 1);
    unit = m_Units[static_cast<std::size_t>(index)];
    return true;
}

bool WeaponUnitSequence::GetCurrentUnits(int& index, std::vector<WeaponUnitModule>& list) const
{
    list.clear();
    if (m_Units.empty())
    {
        index = -1;
        return false;
    }
    if (m_Units.size() == 1)
    {
        index = 0;
        list.push_back(m_Units.front());
        return true;
    }
    const int count = static_cast<int>(m_Units.size());
    index = std::clamp(m_CurrentIndex, 0, count - 1);
    for (int at = index; at < count; ++at)
    {
        list.push_back(m_Units[static_cast<std::size_t>(at)]);
        index = at;
        if (m_Units[static_cast<std::size_t>(at)].total > 0.0f)
            break;
    }
    return !list.empty();
}

bool WeaponUnitSequence::GetMapUnit(std::int32_t unitID, WeaponUnitModule& unit) const
{
    const WeaponUnitModule* const found = FindUnit(unitID);
    unit = found != nullptr ? *found : WeaponUnitModule{};
    return found != nullptr;
}

const WeaponUnitModule* WeaponUnitSequence::FindUnit(std::int32_t unitID) const
{
    const auto found = m_UnitMap.find(unitID);
    return found != m_UnitMap.end() ? &found->second : nullptr;
}

bool WeaponUnitSequence::IsLastUnit(int index) const
{
    return m_Units.size() < 2 || index >= static_cast<int>(m_Units.size()) - 1;
}

void WeaponUnitSequence::ChangeCurrentIndex()
{
    if (m_Units.empty())
        return;
    m_CurrentIndex = m_CurrentIndex + 1 >= static_cast<int>(m_Units.size()) ? 0 : m_CurrentIndex + 1;
}

Vector3 SocketPosition(const std::vector<Ref<Transform>>& sockets, int index, const Vector3& own)
{
    if (index < 0 || sockets.empty())
        return own;
    const Ref<Transform>& socket =
        index < static_cast<int>(sockets.size()) ? sockets[static_cast<std::size_t>(index)] : sockets.front();
    return socket ? socket->Position() : own;
}

} // namespace Orvane
