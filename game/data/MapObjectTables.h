/*
 * Declares the rows of the tables that describe what stands or moves on the play field, and the
 * config type that holds each table. A row type derives from DataSOBase, keeps its defaults in
 * member initialisers, names its source table through JsonFilename and repeats its fields in
 * ORVANE_TYPE. Its config instantiates DataSOConfigBase with that row type and adds only an
 * inspector label. Rows point to other tables by integer id: a monster's row leads through its
 * level list to the level rows, and from there to skills.
 */
#pragma once

#include "engine/base/Enum.h"
#include "engine/math/Vector.h"
#include "game/ground/BoidModes.h"
#include "game/ground/MovePathModes.h"
#include "game/ground/OreType.h"
#include "kernel/data/DataSOConfigBase.h"
#include "kernel/data/DropItem.h"
#include "kernel/data/tables/CollisionMode.h"
#include "kernel/world/GridOccupation.h"
#include "kernel/world/PathFindMode.h"

#include <cstdint>
#include <string>
#include <vector>

// The tables of the objects that populate the play field besides buildings. Mine carts and wandering
// monsters have no collider unless a row gives one; mines, factories and items have one by default.

namespace Orvane::inline Data
{

/// A mine and its ore.
struct MineSOData : DataSOBase
{
    OreType oreType = OreType::Common;
    /// The ore that the mine holds.
    int oreLimit = 1000;
    float scale = 1.0f;
    int drawID = -1;
    std::string mineIcon;
    std::string mineName;
    std::string mineDescription;
    std::string mineDetail;
    // The mode picks the shape: Box goes with cubeSize, Sphere with sphereRadius. Both sizes start
    // at 1, so a row can switch between the two without also giving a size.
    CollisionMode colliderMode = CollisionMode::Box;
    Engine::Vector3 colliderCenter{0.0f, 0.0f, 0.0f};
    Engine::Vector3 cubeSize{1.0f, 1.0f, 1.0f};
    float sphereRadius = 1.0f;

    // The name carries no extension. It is plural here and for flags and items but singular in the
    // header's other tables, so it can't be derived from the type's name. The view refers to a
    // string literal, which lives as long as the program, so it doesn't dangle.
    std::string_view JsonFilename() const override { return "Mines"; }

    // The macro can work only with the names it is given, so a new field has to be added to this
    // list as well as declared above.
    ORVANE_TYPE(MineSOData, DataSOBase, oreType, oreLimit, scale, drawID, mineIcon, mineName, mineDescription,
                mineDetail, colliderMode, colliderCenter, cubeSize, sphereRadius)
};

// MineOreDataBase::mineID picks a row of this table. An ore row with an id below 1 places no mine,
// so a mine that maps are to use needs a row id of at least 1.
struct MineSOConfig : DataSOConfigBase<MineSOData>
{
    // The label means "mine". It is a narrow literal outside ASCII, so its bytes depend on the
    // compiler's execution character set.
    std::string_view InspectorName() const override { return "矿"; }

    // The base needs no template argument here: inside the class, the inherited name
    // DataSOConfigBase already means DataSOConfigBase<MineSOData>. No field names follow because
    // the config declares none of its own.
    ORVANE_TYPE(MineSOConfig, DataSOConfigBase)
};

/// A mine cart.
struct MinecartSOData : DataSOBase
{
    float moveSpeed = 1.0f;
    float turnSpeed = 1.0f;
    /// The reach of mining.
    float miningRadius = 1.0f;
    /// The ore taken per mining step.
    int miningRate = 1;
    /// The ore that one cart carries.
    int oreCapacity = 100;
    int health = 100;
    int upgradeRes = 10;
    float scale = 1.0f;
    // Each of the two colours has its own draw id, so a change to the cart's look has to be made
    // in both.
    int redDrawID = -1;
    int blueDrawID = -1;
    int barDrawID = -1;
    Engine::Vector3 healthBarOffset{0.0f, 0.0f, 0.0f};
    float figureOffsetY = 0.0f;
    // A whole number from 0 to 255. ItemSOData::animSpeed is a float that starts at 1, so values
    // can't be carried from one table to the other: 0.5 fits there but not here.
    std::uint8_t animSpeed = 10;
    float dieAnimTime = 1.0f;
    float switchInterval = 0.1f;
    // The sizes below start at 0, so a row that switches the collider on must also give the size
    // that goes with its mode, or the shape has no extent.
    CollisionMode colliderMode = CollisionMode::None;
    Engine::Vector3 colliderCenter{0.0f, 0.0f, 0.0f};
    Engine::Vector3 cubeSize{0.0f, 0.0f, 0.0f};
    float sphereRadius = 0.0f;
    PathFindMode pathFindMode = PathFindMode::Diagonal;
    std::string minecartIcon;
    std::string minecartName;

    std::string_view JsonFilename() const override { return "Minecart"; }

    ORVANE_TYPE(MinecartSOData, DataSOBase, moveSpeed, turnSpeed, miningRadius, miningRate, oreCapacity,
                health, upgradeRes, scale, redDrawID, blueDrawID, barDrawID, healthBarOffset, figureOffsetY,
                animSpeed, dieAnimTime, switchInterval, colliderMode, colliderCenter, cubeSize, sphereRadius,
                pathFindMode, minecartIcon, minecartName)
};

struct MinecartSOConfig : DataSOConfigBase<MinecartSOData>
{
    std::string_view InspectorName() const override { return "矿车"; }

    ORVANE_TYPE(MinecartSOConfig, DataSOConfigBase)
};

/// A mine factory, which gives birth to carts.
struct MineFactorySOData : DataSOBase
{
    /// The side that the factory belongs to.
    std::uint8_t influence = 0;
    GridOccupation occupation = GridOccupation::Single;
    // No value marks an unset cell: two rows that keep the default both name cell (0, 0).
    Engine::Vector2Int gridPos{0, 0};
    int health = 1000;
    // Starts at 0, so a factory heals nothing until its row gives an amount, whatever restoreTime
    // says.
    int healthHeal = 0;
    float restoreTime = 10.0f;
    /// The radius in which carts are born.
    float bornRadius = 10.0f;
    float scale = 1.0f;
    int drawID = -1;
    int barDrawID = -1;
    Engine::Vector3 barOffset{0.0f, 0.0f, 0.0f};
    std::string factoryIcon;
    std::string factoryName;
    std::string factoryDescription;
    std::string factoryDetail;
    int declineValue = -1;
    // Starts at 0, so code that reads it must not divide by it without a check.
    float declineInterval = 0.0f;
    CollisionMode colliderMode = CollisionMode::Box;
    Engine::Vector3 colliderCenter{0.0f, 0.0f, 0.0f};
    Engine::Vector3 cubeSize{1.0f, 1.0f, 1.0f};
    float sphereRadius = 1.0f;

    std::string_view JsonFilename() const override { return "MineFactory"; }

    ORVANE_TYPE(MineFactorySOData, DataSOBase, influence, occupation, gridPos, health, healthHeal,
                restoreTime, bornRadius, scale, drawID, barDrawID, barOffset, factoryIcon, factoryName,
                factoryDescription, factoryDetail, declineValue, declineInterval, colliderMode,
                colliderCenter, cubeSize, sphereRadius)
};

struct MineFactorySOConfig : DataSOConfigBase<MineFactorySOData>
{
    std::string_view InspectorName() const override { return "矿厂"; }

    ORVANE_TYPE(MineFactorySOConfig, DataSOConfigBase)
};

/// A capture flag.
struct FlagSOData : DataSOBase
{
    /// The radius within which the flag is taken.
    float occupyRadius = 2.0f;
    int redDrawID = -1;
    int blueDrawID = -1;
    float scale = 1.0f;
    float positionY = 1.0f;

    // The row has no collider fields; occupyRadius is the only reach that it gives.
    std::string_view JsonFilename() const override { return "Flags"; }

    ORVANE_TYPE(FlagSOData, DataSOBase, occupyRadius, redDrawID, blueDrawID, scale, positionY)
};

struct FlagSOConfig : DataSOConfigBase<FlagSOData>
{
    std::string_view InspectorName() const override { return "旗帜"; }

    ORVANE_TYPE(FlagSOConfig, DataSOConfigBase)
};

/// A kind of wandering monster.
struct GadaboutSOData : DataSOBase
{
    int classifyID = 0;
    /// The range of the spawn radius.
    Engine::Vector2 bornRadius{1.0f, 1.0f};
    /// Rows of the level table: entry n - 1 is level n.
    std::vector<int> levels;
    float layerFix = 0.0f;
    int shadowDrawID = -1;
    Engine::Vector3 shadowOffset{0.0f, 0.0f, 0.0f};
    std::string gadaboutName;
    std::string gadaboutDescription;
    std::string gadaboutDetail;
    Engine::Vector2 dialogOffset{0.0f, 0.0f};
    int effectDieID = -1;
    Engine::Vector3 effectDieOffset{0.0f, 0.0f, 0.0f};
    // As with carts, the sizes start at 0 and have to be set together with the mode.
    CollisionMode colliderMode = CollisionMode::None;
    Engine::Vector3 colliderCenter{0.0f, 0.0f, 0.0f};
    Engine::Vector3 cubeSize{0.0f, 0.0f, 0.0f};
    float sphereRadius = 0.0f;
    /// The attack attribute; 0 is none.
    std::uint8_t attributeID = 0;
    // Avoidance of other agents and of obstacles.
    int orcaMaxNeighbors = 10;
    // In ORCA avoidance the radii of two agents add up: at the default of 0.8 each, their centres
    // stay 1.6 apart. This distance has to exceed that sum, as 2.0 does, or neighbours are noticed
    // only once they already overlap.
    float orcaNeighborDist = 2.0f;
    float orcaRadius = 0.8f;
    float orcaAnnulusObst = 1.0f;
    // A longer horizon makes an agent give way to others earlier but leaves it fewer velocities to
    // choose from. Obstacles have their own, shorter horizon in orcaTimeObst.
    float orcaTimeHorizon = 5.5f;
    float orcaTimeObst = 1.2f;
    float orcaPrimaryDist = 5.5f;
    /// The distance at which a target counts as reached.
    float orcaArriveDist = 2.5f;
    std::uint8_t animIndex = 0;
    std::uint8_t animSpeed = 10;
    float dieAnimTime = 1.0f;
    float flipInterval = 0.5f;
    float switchInterval = 0.1f;
    PathFindMode pathFindMode = PathFindMode::Diagonal;
    /// A row of the bullet socket table.
    int socketID = -1;

    std::string_view JsonFilename() const override { return "Gadabout"; }

    ORVANE_TYPE(GadaboutSOData, DataSOBase, classifyID, bornRadius, levels, layerFix, shadowDrawID,
                shadowOffset, gadaboutName, gadaboutDescription, gadaboutDetail, dialogOffset, effectDieID,
                effectDieOffset, colliderMode, colliderCenter, cubeSize, sphereRadius, attributeID,
                orcaMaxNeighbors, orcaNeighborDist, orcaRadius, orcaAnnulusObst, orcaTimeHorizon,
                orcaTimeObst, orcaPrimaryDist, orcaArriveDist, animIndex, animSpeed, dieAnimTime,
                flipInterval, switchInterval, pathFindMode, socketID)
};

struct GadaboutSOConfig : DataSOConfigBase<GadaboutSOData>
{
    std::string_view InspectorName() const override { return "游荡者"; }

    ORVANE_TYPE(GadaboutSOConfig, DataSOConfigBase)
};

/// One level of a wandering monster.
struct GadaboutLevelSOData : DataSOBase
{
    float moveSpeed = 1.0f;
    float turnSpeed = 1.0f;
    int health = 100;
    int healthHeal = 0;
    /// The resource produced, and in what time.
    int produceRes = 10;
    // With the defaults, 10 resources in 30 units of time make one resource every 3 units.
    int produceTime = 30;
    float scale = 1.0f;
    int redDrawID = -1;
    int blueDrawID = -1;
    int barDrawID = -1;
    Engine::Vector3 healthBarOffset{0.0f, 0.0f, 0.0f};
    float figureOffsetY = 0.0f;
    std::string gadaboutIcon;
    // GadaboutSOData has a name and a description too. They are separate values, so changing one
    // leaves the other as it was.
    std::string gadaboutName;
    std::string gadaboutDescription;
    /// Beyond it a target is ignored; within the next it is chased, within the last attacked.
    float ignoreDist = 30.0f;
    // Keep attackDist <= chaseDist <= ignoreDist. With the defaults, a target 15 away is chased
    // but not yet attacked, one 8 away is attacked, and one 35 away is ignored.
    float chaseDist = 20.0f;
    float attackDist = 10.0f;
    int unitID = -1;
    float damageAtk = 1.0f;
    float damageDef = 0.0f;
    float damageIncrease = 0.0f;
    float damageReduce = 0.0f;
    float damageCrit = 0.0f;
    float damageCritDef = 0.0f;
    // The seven damage fields match those of PlayerSOData in name and type. Only this default
    // differs: 1 here, 2 for the player.
    float damageCritDamage = 1.0f;
    float knockDef = 0.0f;
    /// Rows of the skill table.
    std::vector<int> skills;
    /// What it may drop.
    std::vector<DropItem> drops;

    std::string_view JsonFilename() const override { return "GadaboutLevel"; }

    ORVANE_TYPE(GadaboutLevelSOData, DataSOBase, moveSpeed, turnSpeed, health, healthHeal, produceRes,
                produceTime, scale, redDrawID, blueDrawID, barDrawID, healthBarOffset, figureOffsetY,
                gadaboutIcon, gadaboutName, gadaboutDescription, ignoreDist, chaseDist, attackDist, unitID,
                damageAtk, damageDef, damageIncrease, damageReduce, damageCrit, damageCritDef,
                damageCritDamage, knockDef, skills, drops)
};

// Monsters refer to these rows by id, and the place in GadaboutSOData::levels sets the level, not
// the id. With levels {7, 3}, level 1 is row 7 and level 2 is row 3. Renumbering a row here means
// updating those lists.
struct GadaboutLevelSOConfig : DataSOConfigBase<GadaboutLevelSOData>
{
    std::string_view InspectorName() const override { return "游荡者等级"; }

    ORVANE_TYPE(GadaboutLevelSOConfig, DataSOConfigBase)
};

/// A collectable item.
struct ItemSOData : DataSOBase
{
    int redDrawID = -1;
    int blueDrawID = -1;
    float scale = 1.0f;
    // Starts as a sphere of radius 1; cubeSize matters once a row picks a box.
    CollisionMode colliderMode = CollisionMode::Sphere;
    Engine::Vector3 colliderCenter{0.0f, 0.0f, 0.0f};
    Engine::Vector3 cubeSize{1.0f, 1.0f, 1.0f};
    float sphereRadius = 1.0f;
    /// The minimap icon; -1 is none.
    int minimapID = -1;
    int animIndex = 0;
    float animSpeed = 1.0f;
    // Starts at 0, where carts and monsters have 1, so an item gets no time for a death animation
    // unless its row gives one.
    float dieAnimTime = 0.0f;
    bool flicker = false;
    Engine::Vector2 prepareRange{1.0f, 1.0f};
    Engine::Vector2 backRange{1.0f, 1.0f};
    float recoverTime = 5.0f;
    /// The effect when it is taken or dies.
    int effectDieID = -1;
    Engine::Vector3 effectDieOffset{0.0f, 0.0f, 0.0f};

    std::string_view JsonFilename() const override { return "Items"; }

    ORVANE_TYPE(ItemSOData, DataSOBase, redDrawID, blueDrawID, scale, colliderMode, colliderCenter, cubeSize,
                sphereRadius, minimapID, animIndex, animSpeed, dieAnimTime, flicker, prepareRange, backRange,
                recoverTime, effectDieID, effectDieOffset)
};

struct ItemSOConfig : DataSOConfigBase<ItemSOData>
{
    std::string_view InspectorName() const override { return "道具"; }

    ORVANE_TYPE(ItemSOConfig, DataSOConfigBase)
};

// The underlying type is fixed, so a variable of this type can hold any 32-bit number, even one
// without an enumerator. Code that switches on it needs a path for such values.
enum class ProduceItemClassify : std::int32_t
{
    Generic = 0,
};
// The macro gets its own copy of the enumerators, so a new one has to be added in both places. The
// same holds for ProduceItemBehavior.
ORVANE_ENUM(ProduceItemClassify, Generic)

/// What a produced item does.
enum class ProduceItemBehavior : std::int32_t
{
    // The numbers are written out so that data holding them keeps its meaning. Give a new
    // behaviour the next free number, 7, rather than renumbering the others.
    None = 0,
    Heal = 1,
    Repair = 2,
    RepairAll = 3,
    PauseProduce = 4,
    PauseUnload = 5,
    ProtectBuilding = 6,
};
ORVANE_ENUM(ProduceItemBehavior, None, Heal, Repair, RepairAll, PauseProduce, PauseUnload, ProtectBuilding)

/// An item that a building produces.
struct ProduceItemSOData : DataSOBase
{
    ProduceItemClassify classify = ProduceItemClassify::Generic;
    // A row that keeps the defaults has no behaviour and an amount of 0; an item that works by
    // amount needs both fields set.
    ProduceItemBehavior behavior = ProduceItemBehavior::None;
    /// The resource cost, and the time it takes.
    int produceRes = 10;
    int produceTime = 30;
    /// The amount that the behaviour uses.
    int behaviorValue = 0;
    std::string itemIcon;
    std::string itemName;
    std::string itemDescription;

    std::string_view JsonFilename() const override { return "ProduceItem"; }

    ORVANE_TYPE(ProduceItemSOData, DataSOBase, classify, behavior, produceRes, produceTime, behaviorValue,
                itemIcon, itemName, itemDescription)
};

struct ProduceItemSOConfig : DataSOConfigBase<ProduceItemSOData>
{
    std::string_view InspectorName() const override { return "生产物品"; }

    ORVANE_TYPE(ProduceItemSOConfig, DataSOConfigBase)
};

/// The path of a formation leader.
struct MovePathSOData : DataSOBase
{
    bool random = true;
    MovePathMode pathMode = MovePathMode::Linear;
    // With the defaults, a leader comes in on the right and leaves on the left.
    MoveEntryDirection entryDir = MoveEntryDirection::Right;
    MoveExitDirection exitDir = MoveExitDirection::Left;
    float hoverStartTime = 0.0f;
    // At 0 there is no hover, whatever hoverStartTime says.
    float hoverDuration = 0.0f;
    float amplitude = 0.5f;
    float frequency = 0.5f;
    Engine::Vector3 startPos{0.0f, 0.0f, 0.0f};
    // Both ends start at the origin, so a row that relies on them must set at least one, or the
    // path has no length.
    Engine::Vector3 endPos{0.0f, 0.0f, 0.0f};

    std::string_view JsonFilename() const override { return "MovePath"; }

    ORVANE_TYPE(MovePathSOData, DataSOBase, random, pathMode, entryDir, exitDir, hoverStartTime,
                hoverDuration, amplitude, frequency, startPos, endPos)
};

struct MovePathSOConfig : DataSOConfigBase<MovePathSOData>
{
    std::string_view InspectorName() const override { return "移动路径"; }

    ORVANE_TYPE(MovePathSOConfig, DataSOConfigBase)
};

/// The offsets of a formation's followers.
struct MoveWordSOData : DataSOBase
{
    // One entry for each follower; an empty list leaves the leader alone.
    std::vector<Engine::Vector3> offsets;
    Engine::Vector3 spacing{1.0f, 1.0f, 1.0f};

    std::string_view JsonFilename() const override { return "MoveWord"; }

    ORVANE_TYPE(MoveWordSOData, DataSOBase, offsets, spacing)
};

struct MoveWordSOConfig : DataSOConfigBase<MoveWordSOData>
{
    // The label means "moving character", in the sense of a written sign.
    std::string_view InspectorName() const override { return "移动字"; }

    ORVANE_TYPE(MoveWordSOConfig, DataSOConfigBase)
};

/// A flock.
struct BoidSOData : DataSOBase
{
    BoidMode boidMode = BoidMode::FocusTarget;
    BoidMovementAxis moveAxis = BoidMovementAxis::XYZ;
    BoidInitialDirection initDirection = BoidInitialDirection::Default;
    // This number and those below start at 0, so a flock has no radius, speed or force until its
    // row gives them.
    float initRadius = 0.0f;
    float neighbourDistance = 0.0f;
    float obstacleDistance = 0.0f;
    float obstacleForce = 0.0f;
    float followSpeed = 0.0f;
    float animFactor = 0.0f;
    Engine::Vector2 animOffset{0.0f, 0.0f};
    // Starts at (0, 0), while scale in the other tables starts at 1. A row has to set it, or its
    // members have no size.
    Engine::Vector2 boidScale{0.0f, 0.0f};
    Engine::Vector2 overTimeOffset{0.0f, 0.0f};
    Engine::Vector2 moveTimeLimit{0.0f, 0.0f};
    Engine::Vector3 cohesionScale{0.0f, 0.0f, 0.0f};

    std::string_view JsonFilename() const override { return "Boid"; }

    ORVANE_TYPE(BoidSOData, DataSOBase, boidMode, moveAxis, initDirection, initRadius, neighbourDistance,
                obstacleDistance, obstacleForce, followSpeed, animFactor, animOffset, boidScale,
                overTimeOffset, moveTimeLimit, cohesionScale)
};

struct BoidSOConfig : DataSOConfigBase<BoidSOData>
{
    std::string_view InspectorName() const override { return "群体"; }

    ORVANE_TYPE(BoidSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
