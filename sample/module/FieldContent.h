#pragma once

#include <array>
#include <cstdint>

namespace Orvane::Sample
{

/// The rows of the sample's tables that the module and the sample server both name. The tables themselves
/// are the assets in sample/content/bundles/tables/SO/; a row id here is the `id` of the row there, and the
/// server sends these ids in its messages.
struct FieldContent
{
    // Buildings and their levels (BuildingSOConfig, BuildingLevelSOConfig).
    /// A turret that turns towards the nearest opponent in its view and fires. A building is drawn by its
    /// level alone, whatever its team, so each team's turret is a building of its own: this one is drawn red,
    /// `mc_BlueTurretBuilding` blue.
    static constexpr std::int32_t mc_TurretBuilding = 101;
    static constexpr std::int32_t mc_TurretLevel1 = 10101;
    static constexpr std::int32_t mc_BlueTurretBuilding = 103;
    static constexpr std::int32_t mc_BlueTurretLevel1 = 10301;
    /// A block of wall, one cell; the map editor places it too.
    static constexpr std::int32_t mc_WallBuilding = 102;
    static constexpr std::int32_t mc_WallLevel1 = 10201;

    // Traps (TrapSOConfig).
    /// Slows the opponent who steps on it.
    static constexpr std::int32_t mc_SlowTrap = 201;
    /// Springs only for an opponent's hidden spy.
    static constexpr std::int32_t mc_SpyTrap = 202;

    // Capture flags (FlagSOConfig). The module lays out three: one for each team and a neutral one in the
    // middle, with the unique ids `mc_FirstFlagID` to `mc_FirstFlagID` + 2.
    static constexpr std::int32_t mc_Flag = 301;
    static constexpr std::uint32_t mc_FirstFlagID = 900001;
    static constexpr int mc_Flags = 3;

    // The nodes where the server places items (ItemNodeSOConfig): ids 1 to `mc_ItemNodes`.
    static constexpr int mc_ItemNodes = 8;

    // Wandering monsters (GadaboutSOConfig, GadaboutLevelSOConfig).
    static constexpr std::int32_t mc_Monster = 401;
    static constexpr std::int32_t mc_MonsterLevel1 = 40101;

    // Timed items on the field (ItemSOConfig), and the knapsack items that the player carries them as
    // (KnapsackItemSOConfig).
    static constexpr std::int32_t mc_HealItem = 501;
    static constexpr std::int32_t mc_BlastItem = 502;
    /// Heals the player; herbs stack.
    static constexpr std::int32_t mc_HerbItem = 1;
    /// Goes off around the player and strikes the opponents near it.
    static constexpr std::int32_t mc_ChargeItem = 2;

    // The ore mine, its factory and the minecarts (MineSOConfig, MineFactorySOConfig, MinecartSOConfig).
    static constexpr std::int32_t mc_OreMine = 601;
    static constexpr std::int32_t mc_MineFactory = 602;
    /// The minecart table's rows are its levels, from this one to `mc_LargestMinecart`.
    static constexpr std::int32_t mc_Minecart = 1;
    static constexpr std::int32_t mc_LargestMinecart = 5;
    /// The module lays out one ore mine, with this unique id, on the grid cell (`mc_MineCellX`,
    /// `mc_MineCellY`), between the minecarts' start and the middle of the field.
    static constexpr std::uint32_t mc_MineUniqueID = 900101;
    static constexpr std::int32_t mc_MineCellX = 20;
    static constexpr std::int32_t mc_MineCellY = 9;

    // Bullets (BulletSOConfig) and the firing sequences that shoot them (BulletUnitSOConfig).
    static constexpr std::int32_t mc_PlayerBullet = 71;
    static constexpr std::int32_t mc_TurretBullet = 72;
    static constexpr std::int32_t mc_MonsterBullet = 73;
    static constexpr std::int32_t mc_PlayerBulletUnit = 701;
    static constexpr std::int32_t mc_TurretBulletUnit = 702;
    static constexpr std::int32_t mc_MonsterBulletUnit = 703;
    /// The player's weapon and the turrets' (WeaponSOConfig).
    static constexpr std::int32_t mc_PlayerWeapon = 801;
    static constexpr std::int32_t mc_TurretWeapon = 802;
    /// The bullet socket of turrets and monsters (BulletSocketSOConfig).
    static constexpr std::int32_t mc_Socket = 1;

    // The school of fish (BoidSOConfig).
    static constexpr std::int32_t mc_FishSchool = 901;
    /// The school that swims on the graphics device; its fish are no entities.
    static constexpr std::int32_t mc_DeviceFishSchool = 902;

    // Effects (EffectSOConfig).
    static constexpr std::int32_t mc_DamageFigureEffect = 5000;
    static constexpr std::int32_t mc_HitEffect = 5001;
    static constexpr std::int32_t mc_DeathEffect = 5002;
    static constexpr std::int32_t mc_BuildEffect = 5003;

    // Draws (DrawSOConfig), after the units' 1 to 6.
    static constexpr std::int32_t mc_TurretRedDraw = 11;
    static constexpr std::int32_t mc_TurretBlueDraw = 12;
    static constexpr std::int32_t mc_WallDraw = 13;
    static constexpr std::int32_t mc_TrapRedDraw = 14;
    static constexpr std::int32_t mc_TrapBlueDraw = 15;
    static constexpr std::int32_t mc_FlagRedDraw = 16;
    static constexpr std::int32_t mc_FlagBlueDraw = 17;
    static constexpr std::int32_t mc_MonsterDraw = 18;
    static constexpr std::int32_t mc_ItemDraw = 19;
    static constexpr std::int32_t mc_MineDraw = 20;
    static constexpr std::int32_t mc_FactoryDraw = 21;
    static constexpr std::int32_t mc_MinecartRedDraw = 22;
    static constexpr std::int32_t mc_MinecartBlueDraw = 23;
    /// The bullets' streaks: the player's, and those of the turrets and the monsters.
    static constexpr std::int32_t mc_PlayerBulletDraw = 24;
    static constexpr std::int32_t mc_FishDraw = 25;
    static constexpr std::int32_t mc_FootprintDraw = 26;
    static constexpr std::int32_t mc_TurretBulletDraw = 27;
    static constexpr std::int32_t mc_BlastItemDraw = 28;
    /// The cloth of a flag that no team holds.
    static constexpr std::int32_t mc_FlagNeutralDraw = 32;

    // Texts (LanguageSOConfig), each in Chinese and in English.
    /// The connection to the game server is lost; the client reconnects.
    static constexpr int mc_LostText = 1001;
    /// The game server cannot be reached; the connector's message, in the system's words, follows it on a
    /// line of its own.
    static constexpr int mc_UnreachableText = 1002;
    /// The Enter view's subtitle and button.
    static constexpr int mc_EnterSubtitleText = 1003;
    static constexpr int mc_EnterButtonText = 1004;
    /// How long the fallen player still lies; "{0}" takes the seconds.
    static constexpr int mc_FallText = 1005;
    /// The connection is back.
    static constexpr int mc_BackText = 1006;
    /// Every unit is held: the client waits for a place.
    static constexpr int mc_FullText = 1007;
    /// The client that waited for a place has joined the field.
    static constexpr int mc_JoinedText = 1008;
    /// The client plays for team 1 or team 2 from now on, as after the server restarted.
    static constexpr int mc_BlueTeamText = 1009;
    static constexpr int mc_RedTeamText = 1010;
    /// Every text that the module shows, on the screen or the terminal.
    static constexpr std::array<int, 10> mc_Texts{
        mc_LostText, mc_UnreachableText, mc_EnterSubtitleText, mc_EnterButtonText, mc_FallText,
        mc_BackText, mc_FullText,        mc_JoinedText,        mc_BlueTeamText,    mc_RedTeamText};
};

} // namespace Orvane::Sample
