#pragma once

#include "sample/module/FieldBlast.h"
#include "sample/module/FieldContent.h"
#include "sample/module/FieldFlags.h"
#include "sample/module/FieldLayout.h"
#include "sample/module/SampleField.h"

#include <array>
#include <cstdint>

namespace Orvane::Sample
{

/// A building, trap or minecart on its grid cell: `gridX` counts along x, `gridY` along z.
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
    float z = 0.0f;
    /// How far from (x, z) it roams, along either axis.
    float reach = 0.0f;
    float speed = 1.0f;
};

/// What the sample server puts on the field for a match, by the content ids of the sample's tables, with the
/// grid cells and teams they take. The flags, the ore mine and the school of fish are laid out by the module
/// itself; the server sends the rest.
struct MatchContent
{
    using Placed = MatchPlaced;
    using Roaming = MatchRoaming;

    /// The health of what the server owns, by kind, as the level rows of the tables give it.
    static constexpr std::int32_t mc_BuildingHealth = 300;
    static constexpr std::int32_t mc_TrapHealth = 100;
    static constexpr std::int32_t mc_GadaboutHealth = 120;
    static constexpr std::int32_t mc_MinecartHealth = 100;

    /// Team 3 is the monsters', an opponent of both teams.
    static constexpr std::uint8_t mc_Wild = 3;

    /// The turret of each team: team 1 is blue, team 2 red.
    static constexpr std::int32_t mc_BlueTurret = FieldContent::mc_BlueTurretBuilding;
    static constexpr std::int32_t mc_RedTurret = FieldContent::mc_TurretBuilding;

    /// Both teams' turrets.
    static constexpr std::array<Placed, 6> mc_Buildings{{
        {.configID = mc_BlueTurret,
         .influence = 1,
         .gridX = FieldLayout::CellOf(-14.0f),
         .gridY = FieldLayout::CellOf(-8.0f)},
        {.configID = mc_BlueTurret,
         .influence = 1,
         .gridX = FieldLayout::CellOf(-14.0f),
         .gridY = FieldLayout::CellOf(8.0f)},
        {.configID = mc_BlueTurret,
         .influence = 1,
         .gridX = FieldLayout::CellOf(-16.0f),
         .gridY = FieldLayout::CellOf(0.0f)},
        {.configID = mc_RedTurret,
         .influence = 2,
         .gridX = FieldLayout::CellOf(14.0f),
         .gridY = FieldLayout::CellOf(-8.0f)},
        {.configID = mc_RedTurret,
         .influence = 2,
         .gridX = FieldLayout::CellOf(14.0f),
         .gridY = FieldLayout::CellOf(8.0f)},
        {.configID = mc_RedTurret,
         .influence = 2,
         .gridX = FieldLayout::CellOf(16.0f),
         .gridY = FieldLayout::CellOf(0.0f)},
    }};

    /// A slow trap and a spy trap on either side.
    static constexpr std::array<Placed, 4> mc_Traps{{
        {.configID = FieldContent::mc_SlowTrap,
         .influence = 1,
         .gridX = FieldLayout::CellOf(-6.0f),
         .gridY = FieldLayout::CellOf(4.0f)},
        {.configID = FieldContent::mc_SpyTrap,
         .influence = 1,
         .gridX = FieldLayout::CellOf(-6.0f),
         .gridY = FieldLayout::CellOf(-4.0f)},
        {.configID = FieldContent::mc_SlowTrap,
         .influence = 2,
         .gridX = FieldLayout::CellOf(6.0f),
         .gridY = FieldLayout::CellOf(-4.0f)},
        {.configID = FieldContent::mc_SpyTrap,
         .influence = 2,
         .gridX = FieldLayout::CellOf(6.0f),
         .gridY = FieldLayout::CellOf(4.0f)},
    }};

    /// The wandering monsters.
    static constexpr std::array<Roaming, 4> mc_Monsters{{
        {.configID = FieldContent::mc_Monster,
         .influence = mc_Wild,
         .x = -8.0f,
         .z = 12.0f,
         .reach = 4.0f,
         .speed = 1.2f},
        {.configID = FieldContent::mc_Monster,
         .influence = mc_Wild,
         .x = 8.0f,
         .z = -12.0f,
         .reach = 4.0f,
         .speed = 1.2f},
        {.configID = FieldContent::mc_Monster,
         .influence = mc_Wild,
         .x = 0.0f,
         .z = 0.0f,
         .reach = 6.0f,
         .speed = 0.8f},
        {.configID = FieldContent::mc_Monster,
         .influence = mc_Wild,
         .x = 0.0f,
         .z = 5.0f,
         .reach = 6.0f,
         .speed = 0.8f},
    }};

    /// Items come in batches on a timer, each at one of the field's nodes, numbered from 1.
    static constexpr std::array<std::int32_t, 3> mc_Items{
        FieldContent::mc_HealItem, FieldContent::mc_HealItem, FieldContent::mc_BlastItem};
    static constexpr int mc_ItemNodes = FieldContent::mc_ItemNodes;
    static constexpr double mc_ItemInterval = 20.0;

    /// One minecart of each team, which the module's factory sends to the mine.
    static constexpr std::int32_t mc_MinecartLevel = 1;
    static constexpr std::int32_t mc_LargestMinecartLevel = 5;
    static constexpr std::array<std::uint8_t, 2> mc_MinecartTeams{1, 2};
    static constexpr std::int32_t mc_MinecartGridX = FieldLayout::CellOf(0.0f);
    static constexpr std::int32_t mc_MinecartGridY = FieldLayout::CellOf(-15.0f);
    /// How fast the server drives a minecart that no client runs: the move speed of its level's row.
    static constexpr float mc_MinecartSpeed = 2.0f;

    /// A flag is taken from inside its ring, whose radius the flag table's row gives; a take is believed from
    /// a little further, for the steps of the player that its client has not reported yet.
    static constexpr float mc_FlagRadius = 2.0f;
    static constexpr float mc_FlagReach = mc_FlagRadius + 1.0f;
    /// A take is believed once the player has stood that near the flag for the module's count, less a little
    /// for the spacing of the reports that tell where it stands.
    static constexpr double mc_OccupySeconds = FieldFlags::mc_OccupySeconds;
    static constexpr double mc_OccupySlack = 0.5;

    /// A player's reports are believed as fast again as half its speed on the module's field, and a step
    /// beside it, for the reports' unsteady spacing; a move onto its start always is, where it stands up
    /// after a fall.
    static constexpr float mc_FastestPlayer = SampleField::mc_PlayerSpeed * 1.5f;
    static constexpr float mc_StepSlack = 1.0f;

    /// A player's hit is believed from as far as its weapon's bullets fly, with as far as the player runs
    /// while they fly, and this much further, for the body of the target and the steps that the reports have
    /// not told yet.
    static constexpr float mc_ReachSlack = 3.0f;

    /// A player's blast, which its charge item sets off around it, deals at most its strength in all, to the
    /// opponents within its radius; a report of one is believed from that far, and the same slack further.
    static constexpr float mc_BlastStrength = static_cast<float>(FieldBlast::mc_Strength);
    static constexpr float mc_BlastReach = FieldBlast::mc_Radius + mc_ReachSlack;

    /// A minecart mines within its level's mining radius of the mine and unloads within it of its factory; a
    /// report of where it stands is believed that near, and this much further, for the steps that its client
    /// has not reported yet.
    static constexpr float mc_CartSlack = 2.0f;
    /// A minecart's client reports where it is about once a second, as it drives at its level's speed; the
    /// reports of this many seconds may come in one bunch, after a stall of the client's frames or of the
    /// network, and are still believed.
    static constexpr float mc_CartBunchSeconds = 4.0f;

    /// A trap that a player sets off is believed from within its radius of where its client last reported the
    /// player, a step beside it, and as far as the player runs in a slow client's frame since: the report of
    /// the move may leave a frame after the trap's.
    static constexpr double mc_TrapLagSeconds = 2.0;
};

} // namespace Orvane::Sample
