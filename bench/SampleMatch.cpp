#include "bench/SampleMatch.h"

#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/base/MainThread.h"
#include "engine/ecs/Query.h"
#include "engine/ecs/Transforms.h"
#include "engine/ecs/World.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/render/Graphics.h"
#include "engine/render/Window.h"
#include "engine/scene/MainLoop.h"
#include "engine/scene/SceneObject.h"
#include "game/bullets/BulletPoolComponents.h"
#include "game/bullets/EntityBulletPool.h"
#include "game/combat/DieComponents.h"
#include "game/combat/HealthManager.h"
#include "game/core/lifecycle/BaseManager.h"
#include "game/core/lifecycle/StaticManageSystem.h"
#include "game/data/BuildingSOConfig.h"
#include "game/data/BulletSOConfig.h"
#include "game/data/EffectSOConfig.h"
#include "game/data/MapObjectTables.h"
#include "game/draw/render/DrawParamManager.h"
#include "game/draw/systems/AnimSystems.h"
#include "game/draw/systems/DrawMeshSystem.h"
#include "game/effects/EntityEffectPool.h"
#include "game/field/FlagComponents.h"
#include "game/field/FlagManager.h"
#include "game/flocking/BoidComponents.h"
#include "game/ground/AttributeComponents.h"
#include "game/ground/DieTag.h"
#include "game/ground/GameGroups.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/InfluenceComponents.h"
#include "game/ground/buildings/BuildingComponents.h"
#include "game/ground/combat/HealthComponents.h"
#include "game/ground/field/GadaboutComponents.h"
#include "game/ground/field/MineComponents.h"
#include "game/ground/targets/TargetComponent.h"
#include "game/movement/SpeedManager.h"
#include "game/movement/SteerManager.h"
#include "game/movement/SteerSystems.h"
#include "game/root/summon/SummonManager.h"
#include "game/sync/EntityTransformManager.h"
#include "game/traps/TrapComponents.h"
#include "kernel/boot/DriverAssistant.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/DrawSOConfig.h"
#include "kernel/data/tables/GlobalSOConfig.h"
#include "kernel/data/tables/GridSOConfig.h"
#include "kernel/data/tables/MaterialSOConfig.h"
#include "kernel/data/tables/MeshesSOConfig.h"
#include "kernel/data/tables/NetConnectorsSOConfig.h"
#include "kernel/data/tables/SceneStatesSOConfig.h"
#include "kernel/media/draw/DrawManager.h"
#include "kernel/media/draw/MaterialManager.h"
#include "kernel/media/draw/MeshManager.h"
#include "kernel/net/NetBytesReceiveManager.h"
#include "kernel/net/NetConnectorManager.h"
#include "kernel/net/NetFrameCutter.h"
#include "kernel/net/NetworkConnectors.h"
#include "kernel/net/SynchronizationTimeManager.h"
#include "kernel/net/proto/ProtobufUtils.h"
#include "kernel/world/ecs/EntityWorldManager.h"
#include "sample/module/FieldArt.h"
#include "sample/module/FieldContent.h"
#include "sample/module/FieldLayout.h"
#include "sample/module/FieldMatch.h"
#include "sample/module/FieldReceiver.h"
#include "sample/module/SampleField.h"
#include "sample/server/FieldFeed.h"
#include "sample/server/LoopbackTcpServer.h"
#include "sample/server/MatchContent.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>
#include <utility>

namespace Orvane::Bench
{

using namespace Engine;
using Sample::FieldContent;
using Sample::FieldFeed;
using Sample::FieldLayout;
using Sample::MatchContent;

namespace
{

constexpr int mc_Connector = NetworkConnectors::SOCKET_ID;
/// The server moves every unit once in this many frames, a slice in every frame.
constexpr int mc_SyncSlices = 10;
/// Where stacked units stand in a field laid out alone: on the ground a little off its middle, clear of the
/// sample's blocks.
constexpr Vector3 mc_StackPoint{2.0f, 0.0f, 1.0f};
/// Seconds that a bullet flies.
constexpr float mc_BulletLife = 1.0f;
/// The length of a unit's walk, the same on a field of any size. The server sends a unit toward one end of it
/// and, ten frames later, toward the other; closing on each by the client's sync speed, it walks about two
/// units a second, within the pace of the sample server's units.
constexpr float mc_WalkLength = 1.0f;
/// How far above the ground the fish swim.
constexpr float mc_FishHeight = 0.1f;
/// How far the field's volume, where the units are steered, reaches above and below the ground.
constexpr float mc_FieldHeight = 4.0f;
constexpr int mc_SetUpFrames = 600;
/// What the field shows while the player lies fallen.
constexpr std::string_view mc_FallNotice = "UI/FallNotice.prefab";
static_assert(mc_MatchRound == 2 * mc_SyncSlices);

/// The files of the sample's content bundle `bundle`, by their address.
void AddBundle(Tools::FileSet& content, const char* bundle)
{
    const std::filesystem::path root = std::filesystem::path(SAMPLE_BUNDLES) / bundle;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    {
        if (entry.is_regular_file())
            content[std::filesystem::relative(entry.path(), root).generic_string()] =
                Files::Read(entry.path().string());
    }
}

/// The sample's tables, as the content of a bench.
Tools::FileSet SampleTables()
{
    Tools::FileSet content;
    AddBundle(content, "tables");
    return content;
}

/// Gives the field's grid, row `FieldLayout::mc_GridID` of the grid table, the size and corner of `ground`.
void SizeGrid(std::string& table, const MatchGround& ground)
{
    Json grids = ParseJson(table);
    for (Json& row : grids.at("datas"))
    {
        if (row.at("id") != FieldLayout::mc_GridID)
            continue;
        row["width"] = ground.columns * ground.pitch;
        row["height"] = ground.rows * ground.pitch;
        row["origin"] = Json::array({ground.corner, 0, ground.corner});
    }
    table = grids.dump(4);
}

/// Lets the creators make `count` entities a frame, as row 1 of the global table has it.
void CreateAtOnce(std::string& table, int count)
{
    Json globals = ParseJson(table);
    for (Json& row : globals.at("datas"))
    {
        if (row.at("id") == 1)
            row["maxEntityPerFrame"] = count;
    }
    table = globals.dump(4);
}

/// The sample's tables and field art, and the fall notice that the field loads as it opens (from the
/// interface's bundle, whose other views the match has no use for), as the content of a bench, for a match of
/// `size` on `ground`. The minecart creator reads the minecart table by level, and the sample's one row
/// stands under its content id, so the bench gives it level 1 too. Fields apart have the grid that the ground
/// asks for, and the creators make all the buildings and traps that the server sends on joining in the frame
/// that they arrive: at the sample's ten a frame, the ten fields' turrets would be made twenty frames apart,
/// and their volleys, which start when a turret first sees an opponent, would keep those frames between them,
/// where a field alone has its turrets made within two frames.
Tools::FileSet SampleContent(const MatchSize& size, const MatchGround& ground)
{
    Tools::FileSet content = SampleTables();
    AddBundle(content, "field");
    content[std::string(mc_FallNotice)] =
        Files::Read((std::filesystem::path(SAMPLE_BUNDLES) / "ui" / mc_FallNotice).string());
    const std::string key = DataSOManager::ConvertKey(TypeOf<MinecartSOConfig>());
    std::string& minecarts = content.at(key);
    const std::string row = fmt::format(R"("id": {})", FieldContent::mc_Minecart);
    const std::size_t at = minecarts.find(row);
    if (at != std::string::npos)
        minecarts.replace(at, row.size(), fmt::format(R"("id": {})", MatchContent::mc_MinecartLevel));
    if (!ground.sample && ground.pitch > 0)
    {
        SizeGrid(content.at(DataSOManager::ConvertKey(TypeOf<GridSOConfig>())), ground);
        CreateAtOnce(content.at(DataSOManager::ConvertKey(TypeOf<GlobalSOConfig>())),
                     (size.turrets + size.traps) * ground.fields);
    }
    return content;
}

/// The radius of the sphere around a body of `row`'s collider at `scale`, whether a sphere or a box.
template <class TRow>
float BodyRadius(const TRow& row, float scale)
{
    return scale * std::max(row.sphereRadius, 0.5f * glm::length(row.cubeSize));
}

/// How far anything of a field acts beyond where it stands, by the tables that the match plays with: the
/// longest flight of a bullet that the match fires (the turrets' volleys and the monsters' bites from their
/// levels' bullet units, each bullet's speed for the time that the unit gives it to fly, and the benchmark's
/// own), with the bullet's sphere and the largest body that it can strike (a building's or a monster's at its
/// level's scale; a unit's is no larger); a turret's view; a trap's rings and a flag's; and how near a
/// monster finds what it chases and how far it keeps chasing. The units walk, the fish swim and the minecarts
/// wait within their field. None while a table is missing.
std::optional<float> FieldReach()
{
    const auto* const bullets = DataSOManager::Get<BulletSOConfig>();
    const auto* const bulletUnits = DataSOManager::Get<BulletUnitSOConfig>();
    const auto* const buildings = DataSOManager::Get<BuildingSOConfig>();
    const auto* const buildingLevels = DataSOManager::Get<BuildingLevelSOConfig>();
    const auto* const monsters = DataSOManager::Get<GadaboutSOConfig>();
    const auto* const monsterLevels = DataSOManager::Get<GadaboutLevelSOConfig>();
    const auto* const traps = DataSOManager::Get<TrapSOConfig>();
    const auto* const flags = DataSOManager::Get<FlagSOConfig>();
    if (!bullets || !bulletUnits || !buildings || !buildingLevels || !monsters || !monsterLevels || !traps ||
        !flags)
        return std::nullopt;
    float flight = 0.0f;
    float body = 0.0f;
    float reach = 0.0f;
    const auto fly = [&](const BulletSOData* bullet, float seconds) {
        if (bullet)
            flight = std::max(flight, seconds * bullet->moveSpeed + bullet->sphereRadius);
    };
    const auto fire = [&](std::int32_t unitID) {
        if (const BulletUnitSOData* const unit = bulletUnits->Get(unitID))
        {
            for (const BulletUnitModule& step : unit->units)
            {
                for (const BulletCellModule& cell : step.bullets)
                    fly(bullets->Get(cell.bulletID), step.duration);
            }
        }
    };
    fly(bullets->Get(FieldContent::mc_TurretBullet), mc_BulletLife);
    for (const auto& row : buildings->datas)
    {
        if (!row)
            continue;
        reach = std::max(reach, row->viewRadius);
        for (const std::int32_t id : row->levels)
        {
            if (const BuildingLevelSOData* const level = buildingLevels->Get(id))
            {
                body = std::max(body, BodyRadius(*row, level->scale));
                fire(level->unitID);
            }
        }
    }
    for (const auto& row : monsters->datas)
    {
        if (!row)
            continue;
        for (const int id : row->levels)
        {
            if (const GadaboutLevelSOData* const level = monsterLevels->Get(id))
            {
                body = std::max(body, BodyRadius(*row, level->scale));
                reach = std::max({reach, level->chaseDist, level->ignoreDist});
                fire(level->unitID);
            }
        }
    }
    for (const auto& row : traps->datas)
    {
        if (row)
            reach = std::max({reach, row->triggerRadius, row->solveRadius});
    }
    for (const auto& row : flags->datas)
    {
        if (row)
            reach = std::max(reach, row->occupyRadius);
    }
    return std::max(reach, flight + body);
}

/// The rows of `fields` fields: the most that share them out evenly with no more rows than columns, so that
/// the fields make a rectangle as near a square as they can.
int RowsOf(int fields)
{
    int rows = 1;
    for (int candidate = 1; candidate * candidate <= fields; ++candidate)
    {
        if (fields % candidate == 0)
            rows = candidate;
    }
    return rows;
}

void SetVector(msg::NetVector3& into, const Vector3& value)
{
    into.set_x(value.x);
    into.set_y(value.y);
    into.set_z(value.z);
}

/// `count` points of a square lattice over the field's square of half side `half`, each in the middle of its
/// own square of the lattice: the lattice has the fewest rows that hold them all, and the squares left over
/// are spread among the rest rather than left together at its end.
std::vector<Vector3> Lattice(int count, float half)
{
    std::vector<Vector3> points;
    if (count <= 0)
        return points;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    const int squares = side * side;
    const float pitch = 2.0f * half / static_cast<float>(side);
    for (int index = 0; index < count; ++index)
    {
        const int square = index * squares / count;
        const int column = square % side;
        const int row = square / side;
        points.push_back(Vector3(-half + pitch * (static_cast<float>(column) + 0.5f), 0.0f,
                                 -half + pitch * (static_cast<float>(row) + 0.5f)));
    }
    return points;
}

/// The cell of the grid that `position` on the ground lies in.
Vector2Int CellAt(const Vector3& position)
{
    return {FieldLayout::CellOf(position.x), FieldLayout::CellOf(position.z)};
}

/// What the sample server sends a client when it joins, at the size of the match, on every field of `ground`:
/// both teams' turrets, the traps, the wandering monsters and the minecarts, with the unique ids of what the
/// server owns. Within a field, each is of the team and kind that its place in the field's layout gives it.
std::vector<NetBytes> JoinMessages(const MatchSize& size, const MatchLayout& layout,
                                   const MatchGround& ground)
{
    std::uint32_t next = FieldFeed::mc_FirstOwnedID;
    msg::CreateBuildings_S2C buildings;
    for (int field = 0; field < ground.fields; ++field)
    {
        for (int index = 0; index < size.turrets; ++index)
        {
            msg::NetMsgBuilding& building = *buildings.add_buildings();
            const Vector2Int cell = ground.Cell(layout.turrets[static_cast<std::size_t>(index)], field);
            building.set_uniqueid(next++);
            building.set_buildingid(index % 2 == 0 ? MatchContent::mc_BlueTurret
                                                   : MatchContent::mc_RedTurret);
            building.set_buildinglevel(1);
            building.set_influence(index % 2 == 0 ? 1 : 2);
            building.mutable_gridpos()->set_x(cell.x);
            building.mutable_gridpos()->set_y(cell.y);
            building.mutable_rotation()->set_w(1.0f);
        }
    }
    msg::CreateTraps_S2C traps;
    for (int field = 0; field < ground.fields; ++field)
    {
        for (int index = 0; index < size.traps; ++index)
        {
            msg::NetMsgTrap& trap = *traps.add_traps();
            const Vector2Int cell = ground.Cell(layout.traps[static_cast<std::size_t>(index)], field);
            trap.set_uniqueid(next++);
            trap.set_trapid(index % 2 == 0 ? FieldContent::mc_SlowTrap : FieldContent::mc_SpyTrap);
            trap.set_influence(index % 4 < 2 ? 1 : 2);
            trap.mutable_gridpos()->set_x(cell.x);
            trap.mutable_gridpos()->set_y(cell.y);
        }
    }
    msg::CreateGadabouts_S2C gadabouts;
    for (int field = 0; field < ground.fields; ++field)
    {
        for (const Vector3& position : layout.monsters)
        {
            msg::NetMsgGadabout& gadabout = *gadabouts.add_gadabouts();
            gadabout.set_uniqueid(next++);
            gadabout.set_configid(FieldContent::mc_Monster);
            gadabout.set_level(1);
            gadabout.set_influence(MatchContent::mc_Wild);
            SetVector(*gadabout.mutable_position(), ground.Place(position, field));
        }
    }
    msg::CreateMinecarts_S2C minecarts;
    for (int field = 0; field < ground.fields; ++field)
    {
        for (std::size_t index = 0; index < layout.minecarts.size(); ++index)
        {
            msg::NetMsgMinecart& minecart = *minecarts.add_minecarts();
            minecart.set_uniqueid(next++);
            minecart.set_level(MatchContent::mc_MinecartLevel);
            minecart.set_influence(MatchContent::mc_MinecartTeams[index % 2]);
            SetVector(*minecart.mutable_position(), ground.Place(layout.minecarts[index], field));
        }
    }
    return {NetDataWrapper::Encode(msg::ID_CreateBuildings_S2C, buildings),
            NetDataWrapper::Encode(msg::ID_CreateTraps_S2C, traps),
            NetDataWrapper::Encode(msg::ID_CreateGadabouts_S2C, gadabouts),
            NetDataWrapper::Encode(msg::ID_CreateMinecarts_S2C, minecarts)};
}

/// The server's unit syncs: every unit but the player once in `mc_SyncSlices` frames, toward one end of its
/// walk in one round and toward the other in the next, or stacked, always toward one point of its field. The
/// units of a field have the unique ids after those of the fields before it, in the order of the field's
/// layout, and every frame moves the same slice of each field.
std::vector<NetBytes> UnitSyncs(const MatchLayout& layout, const MatchGround& ground, MatchWalks walks)
{
    const std::size_t units = layout.starts.size();
    const std::size_t slice = (units + mc_SyncSlices - 1) / mc_SyncSlices;
    const std::vector<Vector3> stack(units, mc_StackPoint);
    std::vector<NetBytes> frames;
    for (const std::vector<Vector3>* ends : {&layout.ends, &layout.starts})
    {
        if (walks == MatchWalks::Stacked)
            ends = &stack;
        for (std::size_t first = 0; first < units; first += slice)
        {
            msg::SyncTransforms_S2C message;
            for (int field = 0; field < ground.fields; ++field)
            {
                const std::size_t before = units * static_cast<std::size_t>(field);
                for (std::size_t unit = first; unit < std::min(units, first + slice); ++unit)
                {
                    if (before + unit + 1 == FieldLayout::mc_PlayerID)
                        continue;
                    msg::NetTransform& transform = *message.add_transforms();
                    transform.set_uniqueid(static_cast<std::uint32_t>(before + unit + 1));
                    SetVector(*transform.mutable_position(), ground.Place((*ends)[unit], field));
                    transform.mutable_rotation()->set_w(1.0f);
                    transform.set_scale(1.0f);
                }
            }
            frames.push_back(NetDataWrapper::Encode(msg::ID_SyncTransforms_S2C, message));
        }
    }
    return frames;
}

/// The units of a field whose health each snapshot carries: a slice of them, so that the snapshots go round
/// them all in `mc_SyncSlices` frames, and one at least on a field of fewer units.
int SnapshotEntries(int units)
{
    return std::max(units / mc_SyncSlices, 1);
}

/// The server's health snapshots of `Snapshots`, for the units of every field of `ground` at once: each frame
/// holds the same block of each field's units.
std::vector<NetBytes> FieldSnapshots(int units, const MatchGround& ground)
{
    const int entries = SnapshotEntries(units);
    std::vector<NetBytes> frames;
    for (const int value : {40, 70})
    {
        for (int first = 0; first + entries <= units; first += entries)
        {
            msg::SyncHealths_S2C snapshot;
            for (int field = 0; field < ground.fields; ++field)
            {
                for (int entry = 0; entry < entries; ++entry)
                {
                    msg::NetMsgHealth& health = *snapshot.add_healths();
                    health.set_owner(1);
                    health.set_uniqueid(static_cast<std::uint32_t>(units * field + first + entry + 1));
                    health.set_current(value + entry % 20);
                    health.set_limit(100);
                }
            }
            frames.push_back(NetDataWrapper::Encode(msg::ID_SyncHealths_S2C, snapshot));
        }
    }
    return frames;
}

/// A unit as the sample module makes it: drawn with its walking animation, with its bar, standing up
/// again after a fall, moved by the server, or by the user for the player.
void BornUnit(EntityManager& entities, std::uint32_t uniqueID, const Vector3& position)
{
    const bool player = uniqueID == FieldLayout::mc_PlayerID;
    const std::uint8_t team = FieldLayout::TeamOf(uniqueID);
    const Quaternion upright(1.0f, 0.0f, 0.0f, 0.0f);
    const Entity unit = entities.Create(
        UniqueIDComponent{uniqueID}, InfluenceTag{team},
        Die2DComponent{.deathAnim = FieldArt::mc_DeathAnimation, .reviveAnim = FieldArt::mc_MoveAnimation});
    BaseManager::Born(entities, unit);
    BaseManager::BornTransform(entities, unit, position, upright, 1.0f);
    FieldMatch::MarkUnit(entities, unit, uniqueID);
    DrawParamManager::Born(entities, unit,
                           {.animIndex = FieldArt::mc_IdleAnimation,
                            .animSpeed = FieldArt::mc_FramesPerSecond,
                            .drawID = player ? FieldArt::mc_PlayerUnit
                                             : (team == 1 ? FieldArt::mc_BlueUnit : FieldArt::mc_RedUnit),
                            .shadowDrawID = FieldArt::mc_Shadow,
                            .shadowOffset = Vector3(0.0f, 0.02f, 0.0f),
                            .boundSize = Vector3(1.2f)});
    AnimManager::Born(entities, unit,
                      {.idleAnimID = FieldArt::mc_IdleAnimation,
                       .moveAnimID = FieldArt::mc_MoveAnimation,
                       .switchInterval = 0.1f,
                       .position = position});
    HealthManager::Born(entities, unit,
                        {.fullShow = 1,
                         .limit = FieldLayout::mc_HealthLimit,
                         .barID = FieldArt::mc_HealthBar,
                         .barColor = team == 1 ? FieldArt::mc_BlueBar : FieldArt::mc_RedBar,
                         .offsetBar = FieldArt::Above(1.25f)});
    SpeedManager::Born(entities, unit, {4.0f, 0.0f});
    if (player)
        SteerManager::Born(entities, unit);
    else
        EntityTransformManager::BornAgent(entities, unit, position, upright, 1.0f);
}

/// The flags that the module's own three leave to make: in the first field those of the layout after the
/// module's, in every other field the module's three where the module stands them in its field, and the rest
/// of the layout's. A field's flags have the unique ids after those of the fields before it.
void BornFlags(const MatchLayout& layout, const MatchGround& ground)
{
    const std::size_t perField = std::max<std::size_t>(FieldContent::mc_Flags, layout.flags.size());
    std::vector<FlagManager::Flag> flags;
    for (int field = 0; field < ground.fields; ++field)
    {
        for (std::size_t index = field == 0 ? FieldContent::mc_Flags : 0; index < perField; ++index)
        {
            const FieldLayout::Flag* const module =
                index < FieldContent::mc_Flags ? &FieldLayout::mc_Flags[index] : nullptr;
            flags.push_back(
                {.influence = module ? module->team : static_cast<std::uint8_t>(index % 3),
                 .uniqueID = FieldContent::mc_FirstFlagID +
                             static_cast<std::uint32_t>(perField * static_cast<std::size_t>(field) + index),
                 .position = ground.Place(module ? module->Position() : layout.flags[index], field)});
        }
    }
    SummonManager::CreateFlags(flags);
}

/// The fish that the module's own school leaves to make, in schools that swim about their pond: in every
/// field but the first, where the module made its school, the same school about the same pond first; they
/// keep to their pond, as the layout's schools do, while the module sends its own school about.
void BornFish(EntityManager& entities, const MatchLayout& layout, const MatchGround& ground)
{
    std::vector<std::pair<Vector3, Vector3>> school;
    if (ground.fields > 1)
        Query<const BoidComponent, const LocalTransform, const TargetComponent>(entities).ForEach(
            [&](const BoidComponent&, const LocalTransform& transform, const TargetComponent& target) {
                school.emplace_back(transform.position, target.terminus);
            });
    const Vector3 above(0.0f, mc_FishHeight, 0.0f);
    for (int field = 0; field < ground.fields; ++field)
    {
        for (std::size_t fish = 0; field > 0 && fish < school.size(); ++fish)
            FieldMatch::BornFishAt(entities, ground.Place(school[fish].first, field),
                                   ground.Place(school[fish].second, field));
        for (std::size_t index = FieldMatch::mc_Fish; index < layout.fish.size(); ++index)
            FieldMatch::BornFishAt(entities, ground.Place(layout.fish[index], field) + above,
                                   ground.Place(layout.fish[index / FieldMatch::mc_Fish], field) + above);
    }
}

/// Everything that the match asks for stands on its `fields` fields, and the attribute table, without which
/// no hit does damage, is in the world.
bool Complete(const MatchSize& size, int fields)
{
    const auto has = [](ComponentType type, int count) {
        return CountOf(type) >= static_cast<std::size_t>(count);
    };
    return has(ComponentType::Of<AttributeBlobComponent>(), 1) &&
           has(ComponentType::Of<BuildingComponent>(), size.turrets * fields) &&
           has(ComponentType::Of<TrapComponent>(), size.traps * fields) &&
           has(ComponentType::Of<FlagComponent>(), size.flags * fields) &&
           has(ComponentType::Of<GadaboutStateComponent>(), size.monsters * fields) &&
           has(ComponentType::Of<MinecartComponent>(), size.minecarts * fields) &&
           has(ComponentType::Of<BoidComponent>(), size.fish * fields);
}

/// What the sample server makes of a match of `size`: its own turrets, traps, monsters and minecarts.
MatchSize ServedSize(MatchSize size, const FieldFeed& feed)
{
    size.turrets = static_cast<int>(feed.OwnedOf(FieldFeed::Kind::Building).size());
    size.traps = static_cast<int>(feed.OwnedOf(FieldFeed::Kind::Trap).size());
    size.monsters = static_cast<int>(feed.OwnedOf(FieldFeed::Kind::Gadabout).size());
    size.minecarts = static_cast<int>(feed.OwnedOf(FieldFeed::Kind::Minecart).size());
    return size;
}

/// Loads the tables that the field reads as they come in, so that what waits for one of them does not
/// run in an order of the loads.
void LoadTables()
{
    // The draw manager draws a frame's elements only once the draw table is in, and the creators make a kind
    // only once its table is: without them, what a timed frame draws, and the frame in which the server's
    // word makes what it names, would depend on how soon a table came. The items come after the join.
    DataSOManager::Get<DrawSOConfig>();
    DataSOManager::Get<GlobalSOConfig>();
    DataSOManager::Get<SceneStatesSOConfig>();
    DataSOManager::Get<BuildingSOConfig>();
    DataSOManager::Get<BuildingLevelSOConfig>();
    DataSOManager::Get<TrapSOConfig>();
    DataSOManager::Get<WeaponSOConfig>();
    DataSOManager::Get<BulletSOConfig>();
    DataSOManager::Get<EffectSOConfig>();
    DataSOManager::Get<FlagSOConfig>();
    DataSOManager::Get<MineSOConfig>();
    DataSOManager::Get<ItemSOConfig>();
}

} // namespace

/// What the client reported since the main thread last took it, for a served match.
struct Match::Reports
{
    std::mutex lock;
    std::vector<NetBytes> frames;
};

namespace
{

/// The field's connector goes to a server that answers the client's heartbeats, with `heartbeat`, so that the
/// client keeps the connection however long the match runs, and hands every other frame to `reports`.
Sample::LoopbackTcpServer::Conversation AnswerHeartbeats(const NetBytes& heartbeat,
                                                         const std::shared_ptr<Match::Reports>& reports)
{
    return [heartbeat, reports](TcpStream& stream) {
        constexpr std::int32_t longestFrame = 1 << 20;
        NetFrameCutter frames(longestFrame);
        std::array<std::uint8_t, 4096> received{};
        for (std::size_t count = stream.Read(received); count > 0; count = stream.Read(received))
        {
            int heartbeats = 0;
            const bool whole =
                frames.Append(std::span(received.data(), count), [&](NetBytes frame, std::size_t) {
                    std::uint16_t netID = 0;
                    if (!NetDataWrapper::DecodeNetID(*frame, netID, false))
                        return;
                    if (netID == NetDataWrapper::mc_HeartbeatID)
                    {
                        ++heartbeats;
                        return;
                    }
                    const std::scoped_lock lock(reports->lock);
                    reports->frames.push_back(std::move(frame));
                });
            if (!whole)
                return;
            for (; heartbeats > 0; --heartbeats)
                stream.Write(*heartbeat);
        }
    };
}

/// Every mesh and material of the sample's tables is loaded; asks for those that are not.
bool ArtLoaded()
{
    bool loaded = true;
    for (const auto& row : DataSOManager::Get<MeshesSOConfig>()->datas)
    {
        Ref<Mesh> mesh;
        loaded = (!row || MeshManager::Get(row->id, mesh)) && loaded;
    }
    for (const auto& row : DataSOManager::Get<MaterialSOConfig>()->datas)
    {
        Ref<Material> material;
        loaded = (!row || MaterialManager::Get(row->id, material)) && loaded;
    }
    return loaded;
}

/// Waits for what comes in on other threads, the art and the connection, running posted work meanwhile but
/// not the match's frames. The creators, which make an entity once its art is in, then make what the server
/// sent in the order that it came, and the match starts from the same state on every run.
bool AwaitArtAndConnection()
{
    constexpr auto poll = std::chrono::milliseconds(1);
    constexpr int polls = 20'000;
    for (int attempt = 0; attempt < polls; ++attempt)
    {
        MainThread::RunPosted();
        if (ArtLoaded() && NetConnectorManager::IsConnected(mc_Connector))
            return true;
        std::this_thread::sleep_for(poll);
    }
    return false;
}

/// Runs frames until the queued creators have made all that the server sent.
bool Load(const MatchSize& size, int fields)
{
    for (int frame = 0; frame < mc_SetUpFrames; ++frame)
    {
        MainThread::RunPosted();
        MainLoop::Step(mc_MatchStep);
        if (Complete(size, fields))
            return true;
    }
    return false;
}

} // namespace

float MatchSize::HalfSide() const
{
    return FieldLayout::mc_HalfSide *
           std::sqrt(static_cast<float>(units) / static_cast<float>(FieldLayout::mc_MostUnits));
}

bool MatchSize::Fits(int fields) const
{
    const MatchSize full = Full();
    if (fields < 1 || units < 1)
        return false;
    const auto within = [fields](int count, int most) {
        return count >= 0 && static_cast<long long>(count) * fields <= most;
    };
    return within(units, full.units) && within(turrets, full.turrets) && within(traps, full.traps) &&
           within(flags, full.flags) && within(monsters, full.monsters) &&
           within(minecarts, full.minecarts) && within(bullets, full.bullets) && within(fish, full.fish);
}

MatchGround::MatchGround(const MatchSize& size, const MatchFields& asked)
    : pitch(FieldLayout::mc_GridCells), corner(static_cast<int>(FieldLayout::mc_GridCorner)),
      sample(!asked.apart)
{
    if (sample)
        return;
    // The tables as the match reads them, before its world is made on a grid of the size that they ask for.
    std::optional<float> tables;
    {
        const BenchContent content(SampleTables());
        tables = FieldReach();
    }
    // The units' teams go by their unique ids, odd and even, and a field's ids follow those of the fields
    // before it: with an odd count of units a field, the teams would change sides from one field to the next.
    pitch = 0;
    if (!tables || asked.count < 1 || (asked.count > 1 && size.units % 2 != 0))
        return;
    fields = asked.count;
    rows = RowsOf(fields);
    columns = fields / rows;
    reach = *tables;
    // The grid's cells are one unit wide, so that a field's middle, at a whole number, lies on a corner of
    // cells, as on the sample's grid, and every field stands on its cells as the others do. Each field has a
    // square of the grid as wide as the pitch and no more, so that what a frame pays for every cell (the
    // grid's passes, the monsters' choice of where to wander) is in proportion to the fields: a tenth's field
    // alone has 625 cells, fewer than the sample's grid of 1,600 that it had before, and ten such fields ten
    // times as many.
    pitch = static_cast<int>(std::ceil(2.0f * size.HalfSide() + reach));
    corner = -(pitch / 2);
}

Vector3 MatchGround::Place(const Vector3& point, int field) const
{
    if (field == 0)
        return point;
    const int column = field % columns;
    const int row = field / columns;
    return point + Vector3(static_cast<float>(pitch * column), 0.0f, static_cast<float>(pitch * row));
}

int MatchGround::FieldAt(const Vector3& position, float half) const
{
    const float step = static_cast<float>(pitch);
    const float column = std::round(position.x / step);
    const float row = std::round(position.z / step);
    if (!(column >= 0.0f && column < static_cast<float>(columns) && row >= 0.0f &&
          row < static_cast<float>(rows)))
        return -1;
    if (std::abs(position.x - column * step) > half || std::abs(position.z - row * step) > half)
        return -1;
    return static_cast<int>(row) * columns + static_cast<int>(column);
}

Vector3 MatchGround::ViewMiddle() const
{
    if (fields == 1)
        return FieldLayout::StartOf(FieldLayout::mc_PlayerID);
    return 0.5f * Place(Vector3(0.0f), fields - 1);
}

float MatchGround::ViewHalfHeight() const
{
    // Orthographic: the view shows the ground as wide as its half height times the screen's aspect, and as
    // deep as its half height over the part of its upward axis that lies along the ground. Beyond one field,
    // it must reach the further fields' middles.
    const float aspect =
        static_cast<float>(MatchCamera::mc_Width) / static_cast<float>(MatchCamera::mc_Height);
    const float along = std::abs((FieldArt::ViewRotation() * Axis::Up).z);
    const float across = static_cast<float>(pitch * (columns - 1));
    const float deep = static_cast<float>(pitch * (rows - 1));
    return SampleField::mc_ViewHalfHeight + std::max(0.5f * across / aspect, 0.5f * deep * along);
}

Vector2Int MatchGround::Cell(const Vector2Int& cell, int field) const
{
    const int shift = static_cast<int>(FieldLayout::mc_GridCorner) - corner;
    return cell + Vector2Int(shift + pitch * (field % columns), shift + pitch * (field / columns));
}

MatchLayout::MatchLayout(const MatchSize& size) : half(size.HalfSide())
{
    Xorshift random(0x3a7c4u);
    for (int unit = 1; unit <= size.units; ++unit)
    {
        const float side = FieldLayout::TeamOf(static_cast<std::uint32_t>(unit)) == 1 ? -1.0f : 1.0f;
        const Vector3 start(side * random.NextFloat(0.0f, half), 0.0f, random.NextFloat(-half, half));
        const Vector3 walk =
            AngleAxis(random.NextFloat(0.0f, 360.0f), Axis::Up) * Vector3(mc_WalkLength, 0.0f, 0.0f);
        starts.push_back(start);
        ends.push_back(Vector3(side * std::clamp(side * (start.x + walk.x), 0.0f, half), 0.0f,
                               std::clamp(start.z + walk.z, -half, half)));
    }
    const auto anywhere = [&](int count, std::vector<Vector3>& into) {
        for (int index = 0; index < count; ++index)
            into.push_back(Vector3(random.NextFloat(-half, half), 0.0f, random.NextFloat(-half, half)));
    };
    anywhere(size.monsters, monsters);
    anywhere(size.flags, flags);
    anywhere(size.fish, fish);
    anywhere(size.minecarts, minecarts);
    anywhere(size.bullets, muzzles);
    // The bullets fly level, through the middle of the bodies.
    for (Vector3& muzzle : muzzles)
        muzzle.y = FieldLayout::mc_BodyHeight;
    for (std::size_t index = 0; index < muzzles.size(); ++index)
        headings.push_back(AngleAxis(random.NextFloat(0.0f, 360.0f), Axis::Up));
    // A turret stands on the four cells around its point, a trap on the cell under its own.
    for (const Vector3& point : Lattice(size.turrets, half))
        turrets.push_back(CellAt(point - Vector3(0.5f, 0.0f, 0.5f)));
    for (const Vector3& point : Lattice(size.traps, half))
        traps.push_back(CellAt(point));
}

std::size_t CountOf(ComponentType type)
{
    return EntityQuery(EntityWorldManager::GetEntityManager(), QueryDescription{.all = {type}}).Count();
}

Match::Match(const MatchSize& asked, MatchServer server, const MatchFields& fields, MatchWalks walks)
    : m_Size(asked.Fits(fields.apart ? fields.count : 1) ? asked : MatchSize{}), m_Ground(m_Size, fields),
      m_World(SampleContent(m_Size, m_Ground)), m_Layout(m_Size), m_Reports(std::make_shared<Reports>()),
      m_Server(AnswerHeartbeats(
          NetDataWrapper::Encode(NetDataWrapper::mc_HeartbeatID, ProtobufUtils::NullMessage), m_Reports)),
      m_Bullets(static_cast<std::size_t>(m_Size.bullets) * static_cast<std::size_t>(m_Ground.fields))
{
    const MatchSize& size = m_Size;
    m_Receiver = m_Driver->AddComponent<NetBytesReceiveManager>();
    m_Driver->AddComponent<DriverAssistant>();
    NetBytesReceiveManager::AddReceiver<FieldReceiver>();
    SynchronizationTimeManager::Initialize();
    const NetConnectorsSOData& connector = *DataSOManager::Get<NetConnectorsSOConfig>()->Get(mc_Connector);
    NetConnectorManager::Register(connector.id, connector.connectType, connector.minProtocol,
                                  connector.maxProtocol, connector.connectName);
    NetConnectorManager::Connect(mc_Connector, {"127.0.0.1", m_Server.Port(), true, false});

    // The sample server serves a field of its own.
    if (size.units == 0 || m_Ground.pitch <= 0 || (server == MatchServer::Sample && !m_Ground.sample))
        return;

    World& world = EntityWorldManager::GetWorld();
    world.GetOrCreateSystem<SteerDetectionSystem>();
    // The field lies on the ground and its depth comes from the view, as the sample's client has it. Steering
    // holds a step inside every range in turn, so that one range holds all the fields.
    StaticParamUtils::AdjustAxis(AxisPair::XZ);
    StaticParamUtils::AdjustIgnoreLayer(true);
    const Vector3 farthest = m_Ground.Place(Vector3(0.0f), m_Ground.fields - 1);
    SteerManager::AddDetection(
        SampleField::mc_FieldRange,
        {RangeType::Box, 0.0f, 0.5f * farthest,
         Vector3(2.0f * m_Layout.half + farthest.x, mc_FieldHeight, 2.0f * m_Layout.half + farthest.z)});
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    FieldMatch::Prepare(entities);
    const std::size_t units = m_Layout.starts.size();
    for (int field = 0; field < m_Ground.fields; ++field)
    {
        for (std::size_t unit = 0; unit < units; ++unit)
        {
            const auto uniqueID =
                static_cast<std::uint32_t>(units * static_cast<std::size_t>(field) + unit + 1);
            // A stacked crowd stands on its point from the start, as one that the server sent there stands
            // once it has arrived: what is timed is the stack, not its gathering, which takes 10,000 units
            // far longer than a row can settle.
            const bool stacked = walks == MatchWalks::Stacked && uniqueID != FieldLayout::mc_PlayerID;
            BornUnit(entities, uniqueID,
                     m_Ground.Place(stacked ? mc_StackPoint : m_Layout.starts[unit], field));
        }
    }
    BornFlags(m_Layout, m_Ground);
    BornFish(entities, m_Layout, m_Ground);
    LoadTables();
    if (!AwaitArtAndConnection())
        return;
    Ref<Mesh> mesh;
    Ref<Material> material;
    MeshManager::Get(FieldArt::mc_UnitMesh, mesh);
    MaterialManager::Get(FieldArt::mc_UnitMaterial, material);
    FieldArt::BakeUnitAnimations(*mesh, *material);
    if (server == MatchServer::Scripted)
    {
        m_Snapshots = m_Ground.fields == 1 ? Snapshots(size.units, SnapshotEntries(size.units))
                                           : FieldSnapshots(size.units, m_Ground);
        m_Syncs = UnitSyncs(m_Layout, m_Ground, walks);
        for (const NetBytes& message : JoinMessages(size, m_Layout, m_Ground))
            NetBytesReceiveManager::AddNetBytes(mc_Connector, message);
        m_Ready = Load(size, m_Ground.fields);
    }
    else
    {
        // The client joins as opening the field does, by asking for the time.
        m_Feed = std::make_unique<FieldFeed>(FieldFeed::Settings{.units = size.units});
        m_Feed->Connected(
            1, [this](FieldFeed::Frame frame) { m_Served.push_back(MakeNetBytes(std::move(frame))); });
        m_Feed->Received(1, *NetDataWrapper::Encode(msg::ID_SyncServerTime_C2S, ProtobufUtils::NullMessage));
        // Then asks for its bullets' ids, as the sample's client does once it reports to the server.
        FieldMatch::Connected();
        Serve();
        m_Ready = Load(ServedSize(size, *m_Feed), 1);
    }
    // The first bullets' lives are spread over one bullet's life, so that about as many run out and are made
    // up for in every frame. The pool makes them in the frame's playback.
    for (std::size_t bullet = 1; bullet <= m_Bullets; ++bullet)
        Borrow(mc_BulletLife * static_cast<float>(bullet) / static_cast<float>(m_Bullets));
    MainLoop::Step(mc_MatchStep);
}

Match::~Match()
{
    FieldMatch::Exit();
    // The effect pool's templates would outlive the world.
    EntityEffectPool::ClearTemplates();
    DrawManager::Exit();
    NetBytesReceiveManager::RemoveReceiver<FieldReceiver>();
    SynchronizationTimeManager::Exit();
    NetConnectorManager::Exit();
    DestroyNow(m_Driver);
}

void Match::Frame()
{
    // A size that did not fit has nothing to play.
    if (m_Size.units == 0)
        return;
    ++m_Frame;
    const auto index = static_cast<std::size_t>(m_Frame);
    m_Camera.Follow(m_Frame);
    // What the client reported goes to the sample server, where one serves the match; the recorded frames
    // have no use for it.
    std::vector<NetBytes> reports;
    {
        const std::scoped_lock lock(m_Reports->lock);
        reports.swap(m_Reports->frames);
    }
    if (m_Feed)
    {
        for (const NetBytes& report : reports)
            m_Feed->Received(1, *report);
        m_Feed->Tick(m_Frame * static_cast<double>(mc_MatchStep));
        Serve();
    }
    else
    {
        NetBytesReceiveManager::AddNetBytes(mc_Connector, m_Snapshots[index % m_Snapshots.size()]);
        NetBytesReceiveManager::AddNetBytes(mc_Connector, m_Syncs[index % m_Syncs.size()]);
    }
    Fire(m_Bullets, mc_BulletLife);
    MainLoop::Step(mc_MatchStep);
}

/// Hands what the sample server sent to the receive manager, as the connector would.
void Match::Serve()
{
    for (NetBytes& frame : std::exchange(m_Served, {}))
        NetBytesReceiveManager::AddNetBytes(mc_Connector, std::move(frame));
}

/// Sends bullets on their way from points all over the field in turn, each for `life` seconds, until `count`
/// are in flight: those that struck something or ran out of time are made up for.
void Match::Fire(std::size_t count, float life)
{
    const std::size_t flying = CountOf(ComponentType::Of<BulletParamComponent>());
    m_Fired = count > flying ? count - flying : 0;
    for (std::size_t fired = 0; fired < m_Fired; ++fired)
        Borrow(life);
}

/// Sends one bullet on its way from the next point, for `life` seconds. The fields take their turns point by
/// point, so that those made up for in a frame are shared out among them alike.
void Match::Borrow(float life)
{
    const BulletSOData& row = *DataSOManager::Get<BulletSOConfig>()->Get(FieldContent::mc_TurretBullet);
    const auto fields = static_cast<std::size_t>(m_Ground.fields);
    const std::size_t next = m_NextMuzzle++ % (m_Layout.muzzles.size() * fields);
    const std::size_t muzzle = next / fields;
    EntityBulletPool::BorrowBullets(
        {.influence = static_cast<std::uint8_t>(muzzle % 2 + 1),
         .bulletCount = 1,
         .bulletID = row.id,
         .duration = life,
         .scale = 1.0f,
         .position = m_Ground.Place(m_Layout.muzzles[muzzle], static_cast<int>(next % fields)),
         .rotation = m_Layout.headings[muzzle]},
        row);
}

} // namespace Orvane::Bench
