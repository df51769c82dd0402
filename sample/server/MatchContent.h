#pragma once

#include <array>
#include <cstdint>

namespace Orvane::Sample
{

/// A building, trap or minecart on its grid cell.
struct MatchPlaced
{
    std::int32_t configID = 0;
    std::int32_t level = 1;
    std::uint8_t influence = 0;
    std::int32_t gridX = 0;
    std::int32_t gridY = 0;
};

/// A monster or fish that roams around a point.
struct MatchRoaming
{
    std::int32_t configID = 0;
    std::int32_t level = 1;
    std::uint8_t influence = 0;
    float x = 0.0f;
    float y = 0.0f;
    /// How far from (x, y) it roams.
    float reach = 0.0f;
    float speed = 1.0f;
};

/// What the sample server puts on the field for a match, by the content ids of the sample's tables, with the
/// grid cells and teams they take. Every id that the server sends stands here and nowhere else.
struct MatchContent
{
    using Placed = MatchPlaced;
    using Roaming = MatchRoaming;

    /// The health of what the server owns, by kind.
    static constexpr std::int32_t mc_BuildingHealth = 1000;
    static constexpr std::int32_t mc_TrapHealth = 300;
    static constexpr std::int32_t mc_GadaboutHealth = 150;
    static constexpr std::int32_t mc_MinecartHealth = 400;

    /// Team 3 is the monsters', an opponent of both teams.
    static constexpr std::uint8_t mc_Wild = 3;

    static constexpr std::int32_t mc_Turret = 1001;
    static constexpr std::int32_t mc_Flag = 1101;
    static constexpr std::int32_t mc_Mine = 1201;

    /// Both teams' turrets, the capture flags on the middle line, and the ore mine.
    static constexpr std::array<Placed, 9> mc_Buildings{{
        {.configID = mc_Turret, .influence = 1, .gridX = -14, .gridY = -8},
        {.configID = mc_Turret, .influence = 1, .gridX = -14, .gridY = 8},
        {.configID = mc_Turret, .level = 2, .influence = 1, .gridX = -16, .gridY = 0},
        {.configID = mc_Turret, .influence = 2, .gridX = 14, .gridY = -8},
        {.configID = mc_Turret, .influence = 2, .gridX = 14, .gridY = 8},
        {.configID = mc_Turret, .level = 2, .influence = 2, .gridX = 16, .gridY = 0},
        {.configID = mc_Flag, .gridX = 0, .gridY = -10},
        {.configID = mc_Flag, .gridX = 0, .gridY = 10},
        {.configID = mc_Mine, .gridX = 0, .gridY = -15},
    }};

    /// Traps of the spy modes, one of each on either side.
    static constexpr std::array<Placed, 4> mc_Traps{{
        {.configID = 2001, .influence = 1, .gridX = -6, .gridY = 4},
        {.configID = 2002, .influence = 1, .gridX = -6, .gridY = -4},
        {.configID = 2001, .influence = 2, .gridX = 6, .gridY = -4},
        {.configID = 2002, .influence = 2, .gridX = 6, .gridY = 4},
    }};

    /// The wandering monsters, then the fish of the school, which roam close together.
    static constexpr std::int32_t mc_Fish = 3101;
    static constexpr std::array<Roaming, 4> mc_Monsters{{
        {.configID = 3001, .influence = mc_Wild, .x = -8.0f, .y = 12.0f, .reach = 4.0f, .speed = 1.2f},
        {.configID = 3001, .influence = mc_Wild, .x = 8.0f, .y = -12.0f, .reach = 4.0f, .speed = 1.2f},
        {.configID = 3002, .influence = mc_Wild, .x = 0.0f, .y = 0.0f, .reach = 6.0f, .speed = 0.8f},
        {.configID = 3002, .influence = mc_Wild, .x = 0.0f, .y = 5.0f, .reach = 6.0f, .speed = 0.8f},
    }};
    static constexpr int mc_FishCount = 12;
    static constexpr Roaming mc_School{
        .configID = mc_Fish, .influence = mc_Wild, .x = 10.0f, .y = 14.0f, .reach = 1.5f, .speed = 1.5f};

    /// Items come in batches on a timer, each at one of the field's nodes.
    static constexpr std::array<std::int32_t, 3> mc_Items{4001, 4002, 4003};
    static constexpr int mc_ItemNodes = 8;
    static constexpr double mc_ItemInterval = 20.0;

    /// One minecart of each team at the mine.
    static constexpr std::int32_t mc_MinecartLevel = 1;
    static constexpr std::array<std::uint8_t, 2> mc_MinecartTeams{1, 2};
};

} // namespace Orvane::Sample
