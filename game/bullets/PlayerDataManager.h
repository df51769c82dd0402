#pragma once

#include "kernel/core/json/JsonDataLoader.h"

#include <string_view>
#include <vector>

namespace Orvane
{

/// Record of one row of the player table "PlayerCom": the cumulative thresholds of the experience levels and
/// of the popularity levels.
struct PlayerLevelData
{
    /// The number of experience thresholds, at least 1.
    int maxLevel = 1;
    /// The last experience threshold, 0 without any.
    int maxExp = 0;
    /// The last popularity threshold, 0 without any.
    int maxPopular = 0;
    std::vector<int> popularity;
    std::vector<int> upgradeExp;
};

/// The player's levels: level L runs from the threshold L - 1 (0 for level 1) up to, not including, the
/// threshold L. Every answer comes from row 0; before the table has loaded the lists count as empty.
class PlayerDataManager final : public JsonDataLoader<PlayerDataManager, PlayerLevelData>
{
public:
    using Data = PlayerLevelData;

    static constexpr std::string_view mc_Filename = "PlayerCom";

    /// The experience at which the level begins; 0 for level 1 or below, or past the list.
    int GetBeforeExp(int level) const;
    /// The experience at which the level ends, with the one at which it begins; -1, with an error, for a
    /// level outside the list.
    int GetUpgradeExp(int level, int& before) const;
    /// The level that the experience reaches; -1, with an error, at or past the last threshold.
    int GetExpLevel(int exp) const;
    int GetPopularLevel(int popular) const;

protected:
    std::string DataFilename() const override { return std::string(mc_Filename); }
    /// The row's texts "popularity" and "upgradeExp", integers separated by ";".
    void AddData(int id, const Engine::Json& row) override;

private:
    const Data* Common() const;
};

} // namespace Orvane
