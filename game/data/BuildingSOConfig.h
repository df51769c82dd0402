#pragma once

#include "engine/base/Enum.h"
#include "engine/base/OrderedMap.h"
#include "engine/math/Vector.h"
#include "game/ground/BuildingModes.h"
#include "game/ground/TargetLayer.h"
#include "game/ground/TrapModes.h"
#include "kernel/data/DataSOConfigBase.h"
#include "kernel/data/DropItem.h"
#include "kernel/data/tables/CollisionMode.h"
#include "kernel/world/GridOccupation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What a player can build on the play field, the traps of a match and the frame of a battle, with the
// enumerations that the rows carry and the building and trap features read.

namespace Orvane::inline Data
{

/// What a building does; its behaviour is registered under this value.
enum class BuildingBehavior : std::int32_t
{
    None = 0,
    Alarm = 1,
    Attack = 2,
    Garrison = 3,
    Industry = 4,
    Storage = 5,
    Technology = 6,
    Assist = 7,
    Animation = 11,
    Dizziness = 12,
    Decelerate = 13,
    Sustained = 14,
    Landmine = 15,
    Timebomb = 16,
};
ORVANE_ENUM(BuildingBehavior, None, Alarm, Attack, Garrison, Industry, Storage, Technology, Assist, Animation,
            Dizziness, Decelerate, Sustained, Landmine, Timebomb)

/// How a turret fires.
enum class BuildingAttackMode : std::int32_t
{
    Target = 0, ///< at a chosen target
    Auto = 1,   ///< while swinging
};
ORVANE_ENUM(BuildingAttackMode, Target, Auto)

/// Who decides a turret's fire.
enum class BuildingBattleMode : std::int32_t
{
    Network = 0, ///< the server
    Local = 1,   ///< the client
};
ORVANE_ENUM(BuildingBattleMode, Network, Local)

/// A button offered for a building.
enum class BuildingUIKey : std::int32_t
{
    Cancel = 1,
    Destroy = 2,
    Quick = 3,
    Info = 4,
    Upgrade = 5,
    Industry = 6,
    Collect = 7,
    Garrison = 8,
    Formation = 9,
};
ORVANE_ENUM(BuildingUIKey, Cancel, Destroy, Quick, Info, Upgrade, Industry, Collect, Garrison, Formation)

/// What disarming a trap gives.
enum class TrapSolveAward : std::int32_t
{
    None = 0,
    Resource = 1,
    Trap = 2,
};
ORVANE_ENUM(TrapSolveAward, None, Resource, Trap)

/// What a trap does; its behaviour is registered under this value.
enum class TrapBehavior : std::int32_t
{
    Animation = 1,
    SpeedChange = 2,
    SizeChange = 3,
    AppearanceChange = 4,
    ForceMove = 5,
    ForceEjection = 6,
    ForceDress = 7,
    ForceEffect = 8,
    Portal = 9,
    SwapPosition = 10,
    Protection = 11,
    AcquireResource = 12,
    AcquireTrap = 13,
};
ORVANE_ENUM(TrapBehavior, Animation, SpeedChange, SizeChange, AppearanceChange, ForceMove, ForceEjection,
            ForceDress, ForceEffect, Portal, SwapPosition, Protection, AcquireResource, AcquireTrap)

/// What the permission checks of the building rows ask of the player's building archive. The archive
/// names, from its own source file, how it is reached; until then every check sees an empty archive.
class IBuildingArchive
{
public:
    virtual ~IBuildingArchive() = default;

    /// How many buildings of the row `buildingID` the player owns.
    virtual int GetBuildingNumber(std::int32_t buildingID) const = 0;

    /// Whether a level is stored for `buildingID` and it is at least `level`.
    virtual bool ConditionLevel(std::int32_t buildingID, std::int32_t level) const = 0;

    using Access = const IBuildingArchive& (*)();
    /// The player's archive is one of the play field's hand-ins (`GameHandIns`). Gives back the access that
    /// it replaces, so that a test that sets its own puts that one back.
    static Access SetAccess(Access access);

    /// The archive, or null when none has named its access.
    static const IBuildingArchive* Get();
};

/// A building that every player starts with.
struct InitialBuilding
{
    std::uint32_t uniqueID = 0;
    std::int32_t buildingID = 0;
    std::int32_t buildingLevel = 0;
    Engine::Vector2Int gridPos{0, 0};

    ORVANE_TYPE(InitialBuilding, void, uniqueID, buildingID, buildingLevel, gridPos)
};

/// One kind of building.
struct BuildingSOData : DataSOBase
{
    std::string buildingName;
    std::string buildingDescription;
    std::string buildingDetail;
    /// The buttons offered for the building, in order.
    std::vector<BuildingUIKey> buildingUIKeys;
    bool hitHint = false;
    BuildingClassify classify = BuildingClassify::Core;
    TargetLayer buildinglayer = TargetLayer::None;
    /// The most buildings of this kind that one player may own; below 1 there is no limit.
    std::int32_t buildLimit = 1;
    GridOccupation grid = GridOccupation::Single;
    BuildingBehavior behavior = BuildingBehavior::None;
    BuildingTriggerMode triggerMode = BuildingTriggerMode::None;
    BuildingAttackMode attackMode = BuildingAttackMode::Target;
    BuildingBattleMode battleMode = BuildingBattleMode::Network;
    float viewRadius = 10.0f;
    float viewBlind = 0.0f;
    float ownerRadius = 0.0f;
    /// Rows of the building-level table; entry n - 1 is level n.
    std::vector<std::int32_t> levels;
    CollisionMode colliderMode = CollisionMode::Box;
    Engine::Vector3 colliderCenter{0.0f};
    Engine::Vector3 cubeSize{1.0f};
    float sphereRadius = 1.0f;
    /// The attack attribute; 0 is none.
    std::uint8_t attributeID = 0;
    std::int32_t buildEffectID = -1;
    std::int32_t buildingEffectID = -1;
    std::int32_t declineValue = -1;
    float declineInterval = 0.0f;
    float swingSpeed = 0.0f;
    float swingAngle = 0.0f;
    std::int32_t coreResID = -1;
    /// A row of the bullet socket table.
    std::int32_t socketID = -1;
    std::int32_t aimAnimID = -1;
    std::vector<TargetLayer> targetLayers;

    std::string_view JsonFilename() const override { return "Buildings"; }

    /// Whether the player may place one more building of this kind.
    bool ConditionPermit() const;

    ORVANE_TYPE(BuildingSOData, DataSOBase, buildingName, buildingDescription, buildingDetail, buildingUIKeys,
                hitHint, classify, buildinglayer, buildLimit, grid, behavior, triggerMode, attackMode,
                battleMode, viewRadius, viewBlind, ownerRadius, levels, colliderMode, colliderCenter,
                cubeSize, sphereRadius, attributeID, buildEffectID, buildingEffectID, declineValue,
                declineInterval, swingSpeed, swingAngle, coreResID, socketID, aimAnimID, targetLayers)
};

struct BuildingSOConfig : DataSOConfigBase<BuildingSOData>
{
    std::int32_t buildCompletedEffectID = -1;
    /// Written into the player's building archive when the archive is first made.
    std::vector<InitialBuilding> initialBuildings;

    std::string_view InspectorName() const override { return "建筑物"; }

    ORVANE_TYPE(BuildingSOConfig, DataSOConfigBase, buildCompletedEffectID, initialBuildings)
};

/// One level of a kind of building.
struct BuildingLevelSOData : DataSOBase
{
    std::int32_t playerLevel = 0;
    std::int32_t health = 100;
    std::int32_t healthHeal = 0;
    std::int32_t buildExp = 1;
    std::int32_t buildTime = 30;
    /// Resource id to amount.
    std::optional<Engine::OrderedMap<std::int32_t, std::int32_t>> buildResources;
    /// The buildings required before this level: building id to least level.
    std::optional<Engine::OrderedMap<std::int32_t, std::int32_t>> buildDependencies;
    std::int32_t unitID = -1;
    std::int32_t targetAnimID = -1;
    float dizzinessDuration = 1.5f;
    float decelRate = 1.5f;
    float decelDuration = 1.0f;
    float sustainedInterval = 1.0f;
    float landmineDetonation = 5.0f;
    std::int32_t resCapacity = 0;
    float productionRate = 1.0f;
    std::int32_t garrisonLimit = 0;
    float damageAtk = 1.0f;
    float damageDef = 1.0f;
    float scale = 1.0f;
    float positionY = 0.1f;
    std::int32_t buildDrawID = -1;
    std::int32_t redDrawID = -1;
    std::int32_t blueDrawID = -1;
    std::int32_t barDrawID = -1;
    Engine::Vector3 healthBarOffset{0.0f};
    float figureOffsetY = 0.0f;
    Engine::Vector3 demolishOffset{0.0f};
    std::string buildingIcon;
    std::string buildingName;
    std::string buildingDescription;
    /// What a destroyed building of this level may drop.
    std::vector<DropItem> drops;
    /// Resource id to amount, given when broken.
    std::optional<Engine::OrderedMap<std::int32_t, std::int32_t>> brokenResources;
    /// Item id to count, given when broken.
    std::optional<Engine::OrderedMap<std::int32_t, std::int32_t>> brokenItems;

    std::string_view JsonFilename() const override { return "BuildingLevels"; }

    /// Whether every building that this level depends on stands at its least level. When one does not, the
    /// outputs name the first such dependency in map order; otherwise both are -1.
    bool ConditionPermit(std::int32_t& buildingID, std::int32_t& buildingLevel) const;

    ORVANE_TYPE(BuildingLevelSOData, DataSOBase, playerLevel, health, healthHeal, buildExp, buildTime,
                buildResources, buildDependencies, unitID, targetAnimID, dizzinessDuration, decelRate,
                decelDuration, sustainedInterval, landmineDetonation, resCapacity, productionRate,
                garrisonLimit, damageAtk, damageDef, scale, positionY, buildDrawID, redDrawID, blueDrawID,
                barDrawID, healthBarOffset, figureOffsetY, demolishOffset, buildingIcon, buildingName,
                buildingDescription, drops, brokenResources, brokenItems)
};

struct BuildingLevelSOConfig : DataSOConfigBase<BuildingLevelSOData>
{
    std::string_view InspectorName() const override { return "建筑物等级"; }

    ORVANE_TYPE(BuildingLevelSOConfig, DataSOConfigBase)
};

/// One kind of trap.
struct TrapSOData : DataSOBase
{
    TrapBehavior behavior = TrapBehavior::Animation;
    TrapTriggerMode triggerMode = TrapTriggerMode::Opponent;
    TrapSolveMode solveMode = TrapSolveMode::None;
    TrapSolveAward awardMode = TrapSolveAward::None;
    std::int32_t solveAward = -1;
    float triggerRadius = 1.0f;
    float solveRadius = 2.0f;
    float triggerDuration = 0.0f;
    float restartInterval = 0.0f;
    float buildTime = 60.0f;
    std::int32_t buildResource = 100;
    std::string trapIcon;
    std::string trapName;
    std::string trapDescription;
    std::int32_t redDrawID = -1;
    std::int32_t blueDrawID = -1;
    float scale = 1.0f;
    float positionY = 1.0f;
    std::int32_t targetAnimID = -1;
    float speedRate = 0.5f;
    float speedDuration = 5.0f;
    float sizeRate = 0.5f;
    float sizeDuration = 5.0f;
    float moveDistance = 10.0f;
    float ejectionDistance = 10.0f;
    float protectionDuration = 5.0f;
    std::optional<std::string> dressedUrl;
    std::int32_t acquireResource = 0;
    std::int32_t acquireTrapID = -1;

    std::string_view JsonFilename() const override { return "Traps"; }

    ORVANE_TYPE(TrapSOData, DataSOBase, behavior, triggerMode, solveMode, awardMode, solveAward,
                triggerRadius, solveRadius, triggerDuration, restartInterval, buildTime, buildResource,
                trapIcon, trapName, trapDescription, redDrawID, blueDrawID, scale, positionY, targetAnimID,
                speedRate, speedDuration, sizeRate, sizeDuration, moveDistance, ejectionDistance,
                protectionDuration, dressedUrl, acquireResource, acquireTrapID)
};

struct TrapSOConfig : DataSOConfigBase<TrapSOData>
{
    std::string_view InspectorName() const override { return "陷阱"; }

    ORVANE_TYPE(TrapSOConfig, DataSOConfigBase)
};

/// The frame of a battle lives in the table's own fields.
struct BattleSOData : DataSOBase
{
    std::string_view JsonFilename() const override { return "Battles"; }

    ORVANE_TYPE(BattleSOData, DataSOBase)
};

struct BattleSOConfig : DataSOConfigBase<BattleSOData>
{
    std::int32_t baseEnergy = 100;
    float prepare = 10.0f;
    float duration = 300.0f;

    std::string_view InspectorName() const override { return "战斗参数"; }

    ORVANE_TYPE(BattleSOConfig, DataSOConfigBase, baseEnergy, prepare, duration)
};

} // namespace Orvane::inline Data
