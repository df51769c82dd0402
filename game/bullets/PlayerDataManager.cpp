/*
 * Turns threshold lists from table rows into level lookups. AddData parses a row's two lists and
 * stores them with their limits under the row's id, and the queries read the shared row through
 * Common. They all rest on one rule: the threshold at index i ends level i + 1 and begins level i
 * + 2. Nothing here sorts the lists, so the table has to give them in ascending order.
 */
#include "game/bullets/PlayerDataManager.h"

#include "kernel/core/json/JsonNodes.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/text/StringConverter.h"

#include <fmt/format.h>

namespace Orvane
{

using namespace Engine;

namespace
{

/// One plus the index of the first threshold above the amount; 0 when there is none.
int LevelOf(const std::vector<int>& thresholds, int amount)
{
    // The comparison is strict, so an amount equal to a threshold belongs to the next level: with
    // 10;30;60, 9 gives 1, 10 gives 2 and 60 gives 0.
    for (std::size_t index = 0; index < thresholds.size(); ++index)
    {
        if (thresholds[index] > amount)
            return static_cast<int>(index) + 1;
    }
    return 0;
}

} // namespace

void PlayerDataManager::AddData(int id, const Json& row)
{
    Data data;
    data.popularity =
        StringConverter::ParseListAny<int>(JsonNodes::To<std::string>(JsonNodes::Require(row, "popularity")));
    data.upgradeExp =
        StringConverter::ParseListAny<int>(JsonNodes::To<std::string>(JsonNodes::Require(row, "upgradeExp")));
    // An empty list has no back(), so each limit needs its own fallback.
    data.maxLevel = data.upgradeExp.empty() ? 1 : static_cast<int>(data.upgradeExp.size());
    data.maxExp = data.upgradeExp.empty() ? 0 : data.upgradeExp.back();
    data.maxPopular = data.popularity.empty() ? 0 : data.popularity.back();
    m_Datas[id] = data;
    LogManager::Debug(fmt::format("PlayerDataManager add the data( {} ) finish: ML={} ME={} MP={}", id,
                                  data.maxLevel, data.maxExp, data.maxPopular));
}

const PlayerDataManager::Data* PlayerDataManager::Common() const
{
    if (!ExistData(mc_CommonID))
        return nullptr;
    return &m_Datas.find(mc_CommonID)->second;
}

int PlayerDataManager::GetBeforeExp(int level) const
{
    const Data* const data = Common();
    // With 10;30;60, level 2 gives 10 and level 4 still gives 60, although GetUpgradeExp refuses
    // level 4.
    if (!data || level < 2 || static_cast<std::size_t>(level - 2) >= data->upgradeExp.size())
        return 0;
    return data->upgradeExp[static_cast<std::size_t>(level - 2)];
}

int PlayerDataManager::GetUpgradeExp(int level, int& before) const
{
    // Set before the checks, so level 1 and a failed call both leave 0 in it.
    before = 0;
    const Data* const data = Common();
    if (!data || level < 1 || static_cast<std::size_t>(level - 1) >= data->upgradeExp.size())
    {
        LogManager::Error(fmt::format("PlayerDataManager can't find upgrade exp: {}", level));
        return -1;
    }
    if (level >= 2)
        before = data->upgradeExp[static_cast<std::size_t>(level - 2)];
    return data->upgradeExp[static_cast<std::size_t>(level - 1)];
}

int PlayerDataManager::GetExpLevel(int exp) const
{
    const Data* const data = Common();
    // Real levels start at 1, so 0 can stand for both a missing row and an amount past the list.
    const int level = data ? LevelOf(data->upgradeExp, exp) : 0;
    if (level == 0)
    {
        LogManager::Error(fmt::format("PlayerDataManager can't find exp level: {}", exp));
        return -1;
    }
    return level;
}

int PlayerDataManager::GetPopularLevel(int popular) const
{
    const Data* const data = Common();
    const int level = data ? LevelOf(data->popularity, popular) : 0;
    if (level == 0)
    {
        LogManager::Error(fmt::format("PlayerDataManager can't find popular level: {}", popular));
        return -1;
    }
    return level;
}

} // namespace Orvane
