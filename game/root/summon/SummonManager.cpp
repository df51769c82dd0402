/*
 * Turns records into entities in three steps: it looks up table rows, packs their values into
 * cells or closures, and hands these to EntityNoDrawCreator, which runs the closures on the
 * entities. Flags, minecarts and wandering monsters come as plain spans; items, traps and
 * buildings come as messages with tickets, so that an entry can be withdrawn while it waits. A
 * table callback may run late, so what it needs is copied first. A bad record is skipped and the
 * rest of its batch goes on, but a missing table stops the batch.
 */
#include "game/root/summon/SummonManager.h"

#include "engine/ecs/Transforms.h"
#include "engine/math/Matrix.h"
#include "engine/math/Rotation.h"
#include "game/buildings/BuildingEffectManager.h"
#include "game/buildings/BuildingManager.h"
#include "game/bullets/BulletManager.h"
#include "game/combat/DamageManager.h"
#include "game/combat/DieManager.h"
#include "game/combat/FlickerManager.h"
#include "game/combat/HealthManager.h"
#include "game/combat/HitManager.h"
#include "game/core/elements/PlayerSelfDatabase.h"
#include "game/core/elements/StateControl.h"
#include "game/core/identity/IdentifyManager.h"
#include "game/core/lifecycle/ReleaseManager.h"
#include "game/core/physics/StatefulUtils.h"
#include "game/data/MapObjectTables.h"
#include "game/data/SceneMapTables.h"
#include "game/draw/render/DrawParamManager.h"
#include "game/draw/systems/AnimSystems.h"
#include "game/draw/systems/DrawMeshSystem.h"
#include "game/draw/systems/DrawTinySystems.h"
#include "game/draw/ui/UIEntityManager.h"
#include "game/effects/EffectManager.h"
#include "game/field/ItemManager.h"
#include "game/field/ItemTag.h"
#include "game/field/MinimapSystems.h"
#include "game/grid/GridManager.h"
#include "game/grid/PathManager.h"
#include "game/ground/AimTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/buildings/GarrisonSlots.h"
#include "game/ground/input/InputComponents.h"
#include "game/influence/InfluenceUtils.h"
#include "game/movement/MoveManager.h"
#include "game/movement/SpeedManager.h"
#include "game/root/creators/Attributes.h"
#include "game/root/creators/CreatorPlacement.h"
#include "game/root/creators/EntityNoDrawCreator.h"
#include "game/sync/EntitySendSystem.h"
#include "game/sync/EntityTransformManager.h"
#include "game/targets/TargetManager.h"
#include "game/tool/ToolComponents.h"
#include "game/traps/TrapComponents.h"
#include "game/traps/TrapManager.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/log/RepeatedError.h"
#include "kernel/core/render/ShaderUtils.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/GlobalSOConfig.h"
#include "kernel/data/tables/UIGlobalSOConfig.h"
#include "kernel/net/proto/KernelMsg.pb.h"

#include <fmt/format.h>
#include <memory>
#include <vector>

namespace Orvane
{

using namespace Engine;

namespace
{

// The real part comes first in this constructor, whereas MakeQuaternion, used for building
// rotations below, is given it last.
const Quaternion identity(1.0f, 0.0f, 0.0f, 0.0f);

/// The collider of a table row, at `scale`, in the layers of `team`.
template <class TRow>
StatefulUtils::ColliderParam RowCollider(const TRow& row, float scale, const CollisionFilter& filter)
{
    // Radius and size are both handed over whatever the mode is, so the mode decides which of them
    // counts. The rotation is the identity, since a row has no turn of its own for the collider.
    return {.mode = row.colliderMode,
            .scale = scale,
            .radius = row.sphereRadius,
            .size = row.cubeSize,
            .center = row.colliderCenter,
            .rotation = identity,
            .filter = filter};
}

/// The row at position `level` - 1 of `levels`, or null when there is none.
template <class TConfig>
auto LevelRow(const TConfig& table, const std::vector<int>& levels, std::int32_t level)
    -> decltype(table.Get(0))
{
    // Levels count from 1. With levels {11, 12, 13}, level 2 reads index 1 and looks up row 12,
    // while levels 0 and 4 give null. The test for less than 1 has to come first, because a
    // negative level cast to an unsigned size would become a huge number.
    if (level < 1 || static_cast<std::size_t>(level) > levels.size())
        return nullptr;
    // The list holds row ids and not rows, so the lookup can still give null for a level that is
    // in range.
    return table.Get(levels[static_cast<std::size_t>(level) - 1]);
}

/// What every creation of a minecart or a wandering monster reads from the global tables; false when a
/// table or its row is missing, in which case nothing is made.
struct CommonValues
{
    // Seconds or not, the value is passed on as it stands in checkTransformInterval, and goes to
    // EntityTransformManager::BornTeam.
    float interval = 0.0f;
    // Goes to UIEntityManager::Born as the interval of the unit's interface.
    float uiTime = 0.0f;
};

// Looks the tables up anew for each batch, so a change in their values reaches the next batch but
// not the units already composed, which carry their own copy.
bool ReadCommonValues(CommonValues& values)
{
    const GlobalSOConfig* const global = DataSOManager::Get<GlobalSOConfig>();
    const UIGlobalSOConfig* const ui = DataSOManager::Get<UIGlobalSOConfig>();
    // The table and its common row can each be missing; both cases end as a null row, so one test
    // below covers them.
    const GlobalSOData* const globalRow = global ? global->Common() : nullptr;
    const UIGlobalSOData* const uiRow = ui ? ui->Common() : nullptr;
    if (!globalRow || !uiRow)
        return false;
    // Written after both rows are known to exist, so a caller's values stay untouched when the
    // result is false.
    values = {.interval = globalRow->checkTransformInterval, .uiTime = uiRow->uiUpdateInterval};
    return true;
}

// Gives the options of a unit without sounds or effects of its own: the ids are -1, the mark for
// none, and the knock-back defence is the one value that the caller chooses.
DamageManager::OptionParameter NoOptions(float knockDef)
{
    return {.accelAudioID = -1,
            .decelAudioID = -1,
            .dizzAudioID = -1,
            .knockAudioID = -1,
            .sustainAudioID = -1,
            .accelEffectID = -1,
            .decelEffectID = -1,
            .dizzEffectID = -1,
            .sustainEffectID = -1,
            .dizzDef = 1.0f,
            .knockDef = knockDef,
            .effectPos = Vector3(0.0f)};
}

/// What minecarts and wandering monsters share: a unit that moves, can be targeted and hit, is drawn with a
/// bar, collides as its team, dies and deals damage, and is sent to the server as its owner's.
struct MovingUnit
{
    // MovingUnitOf fills these blocks once, and the Born methods are const and just read them. The
    // struct is copied into the creation closures, so it should keep holding plain values and no
    // pointers into the tables.
    SpeedManager::Parameter speed;
    DrawParamManager::Parameter draw;
    AnimManager::Parameter anim;
    HealthManager::Parameter health;
    StatefulUtils::ColliderParam collider;
    DieManager::Parameter die;
    DamageManager::Parameter damage;
    // Kept apart from the damage block because it travels through BornOptions and not through
    // DamageManager::Born.
    float knockDef = 1.0f;
    std::uint32_t uniqueID = 0;
    // The owner is needed by BornTeam, while the unique id is used by the interface and by the
    // spawn cell.
    std::uint32_t ownerID = 0;
    Vector3 position{0.0f};
    // The same scale was used for the collider, and is given to the spawn cell and to BornTeam, so
    // body, picture and synced transform agree in size.
    float scale = 1.0f;

    /// Movement, target and hit: what comes first.
    void BornMover(const CommandBuffer& commands, Entity entity) const
    {
        // MovingCell calls this before the caller's own step, so the components of movement,
        // target and hit are asked for before path, mind or weapons are added.
        SpeedManager::Born(commands, entity, speed);
        MoveManager::Born(commands, entity);
        TargetManager::Born(commands, entity);
        TargetManager::BornTag(commands, entity);
        HitManager::Born(commands, entity, 1.0f);
    }

    /// Look, health, body, death and damage.
    void BornBody(const CommandBuffer& commands, Entity entity) const
    {
        // Called from the closures of CreateMinecarts and CreateGadabouts, and not by MovingCell
        // itself, because the two kinds put different components before and after the body.
        DrawParamManager::Born(commands, entity, draw);
        AnimManager::Born(commands, entity, anim);
        HealthManager::Born(commands, entity, health);
        // The collider already carries the layers of the unit's team, worked out in MovingUnitOf.
        StatefulUtils::CollisionDest(commands, entity, collider, 0);
        DieManager::Born(commands, entity, die);
        DamageManager::Born(commands, entity, damage);
        // The options are built here from knockDef: a minecart passes 1, a wandering monster the
        // value of its level row.
        DamageManager::BornOptions(commands, entity, NoOptions(knockDef));
        StatesManager::Born(commands, entity, 0);
    }

    /// Its interface, its place among the owner's units and its health reports: what comes last.
    void BornPresence(const CommandBuffer& commands, Entity entity, const CommonValues& common) const
    {
        UIEntityManager::Born(commands, entity, {.uniqueID = uniqueID, .interval = common.uiTime});
        // Position, identity rotation and scale repeat what the spawn cell gets in MovingCell.
        // Change them in both places together, or the synced transform starts out different from
        // the entity's own.
        EntityTransformManager::BornTeam(commands, entity, ownerID, common.interval, position, identity,
                                         scale);
        HealthManager::BornSend(commands, entity);
    }
};

/// The moving unit of `record`: its speeds, look and health from the row of its level, its animation, body
/// and death from the row of its kind (one row may be both), its damage and knock-back as the caller gives
/// them. A kind without an animation index, a shadow or a death effect, and a level without healing, have
/// none.
template <class Record, class Level, class Kind>
MovingUnit MovingUnitOf(const Record& record, const Level& level, const Kind& kind,
                        const DamageManager::Parameter& damage, float knockDef)
{
    // Taken from the level row and not from the kind, so a monster can grow with its level.
    const float scale = level.scale;
    // Starts with the values that hold for a kind without extras, which the checks below then
    // replace: animation index 0, no shadow, no healing and no death effect. Animation 0 serves as
    // idle and revive, 1 as move and 2 as death. The removal time is slightly shorter than the
    // death animation: a dieAnimTime of 1.25 gives 1.2. The origin time is taken now, when the
    // record is composed, and not when the entity is made.
    MovingUnit unit{.speed = {.moveSpeed = level.moveSpeed, .turnSpeed = level.turnSpeed},
                    .draw = {.animIndex = 0,
                             .animSpeed = kind.animSpeed,
                             .originTime = ShaderUtils::CurrentTime(),
                             .drawID = level.redDrawID,
                             .shadowDrawID = -1,
                             .shadowOffset = Vector3(0.0f),
                             .boundSize = Vector3(1.0f)},
                    .anim = {.idleAnimID = 0,
                             .moveAnimID = 1,
                             .switchInterval = kind.switchInterval,
                             .position = record.position},
                    .health = {.fullShow = 0,
                               .limit = level.health,
                               .heal = 0,
                               .barID = level.barDrawID,
                               .barColor = 0,
                               .offsetY = level.figureOffsetY,
                               .offsetBar = level.healthBarOffset},
                    .collider = RowCollider(kind, scale, StatefulUtils::ConvertTeamFilter(record.influence)),
                    .die = {.dieEffectID = -1,
                            .deathAnimID = 2,
                            .reviveAnimID = 0,
                            .removeTime = kind.dieAnimTime - 0.05f},
                    .damage = damage,
                    .knockDef = knockDef,
                    .uniqueID = record.uniqueID,
                    .ownerID = record.ownerID,
                    .position = record.position,
                    .scale = scale};
    // Decided at compile time for the row type. A type without the field keeps the default and its
    // branch is not compiled, so a renamed field would not fail to build but would quietly fall
    // back to 0. The three checks below work alike.
    if constexpr (requires { kind.animIndex; })
        unit.draw.animIndex = kind.animIndex;
    // The id alone is probed, so a kind that has shadowDrawID must have shadowOffset too, or the
    // code does not compile.
    if constexpr (requires { kind.shadowDrawID; })
    {
        unit.draw.shadowDrawID = kind.shadowDrawID;
        unit.draw.shadowOffset = kind.shadowOffset;
    }
    // Looked for in the level row, since healing grows with the level, while the other three
    // checks look in the row of the kind.
    if constexpr (requires { level.healthHeal; })
        unit.health.heal = level.healthHeal;
    // GadaboutSOData has this field, so a wandering monster's death effect reaches DieManager
    // here, besides the EffectManager block that CreateGadabouts fills.
    if constexpr (requires { kind.effectDieID; })
        unit.die.dieEffectID = kind.effectDieID;
    return unit;
}

/// The spawn cell of `unit` of team `influence`, drawn as `drawID`: the entity is born a mover, then as
/// `born` says (its body among that), then present to the interface, its owner and the server.
template <class Born>
EntityNoDrawCreator::SpawnCell MovingCell(std::uint8_t influence, std::int32_t drawID, const MovingUnit& unit,
                                          const CommonValues& common, Born born)
{
    // The unit's id, scale and position are given to the cell as well as kept in the closure, so
    // both describe the same unit. The closure holds copies of the unit, the common values and the
    // caller's step, and so does not depend on the loop that composed it.
    return {.influence = influence,
            .drawID = drawID,
            .uniqueID = unit.uniqueID,
            .scale = unit.scale,
            .position = unit.position,
            .rotation = identity,
            .cellFunc = [unit, common, born](const CommandBuffer& commands, Entity entity) {
                unit.BornMover(commands, entity);
                // The caller's step sits in the middle because it adds the body, which is expected
                // after the mover and before the interface and health reports.
                born(commands, entity);
                unit.BornPresence(commands, entity, common);
            }};
}

/// The tickets of a queued creation message, one per entry in its order, in the ledger of their kind. An
/// entry is composed only while its ticket is the newest of its id, and made only if it still is when its
/// turn in the creator's queue comes; a refused entry gives its ticket back, so that no record stays behind.
class Tickets
{
public:
    // The span belongs to the caller, while a table callback or a queued cell may use the tickets
    // later, so they are copied here. Copies of a Tickets object then share the one vector, which
    // makes capturing it by value cheap.
    Tickets(PendingCreations& (*ledger)(), std::span<const PendingCreations::Ticket> tickets)
        : m_Ledger(ledger), m_Tickets(std::make_shared<const std::vector<PendingCreations::Ticket>>(
                                tickets.begin(), tickets.end()))
    {
    }

    /// Whether the entry still is to be made. An entry without a ticket always is.
    bool Stands(int index, std::uint32_t uniqueID) const
    {
        const PendingCreations::Ticket* const ticket = At(index);
        // Just looks: the ticket stays in the ledger, so the claim before creation can still
        // succeed. The answer can change between this check and that claim, which is why both are
        // made.
        return ticket == nullptr || m_Ledger().IsNewest(uniqueID, *ticket);
    }

    /// The entry is not made after all.
    void Refuse(int index, std::uint32_t uniqueID) const
    {
        // Uses the same Claim as a creation does and ignores the result. Whether the ticket was
        // still the newest does not matter here, since nothing is made either way.
        if (const PendingCreations::Ticket* const ticket = At(index))
            m_Ledger().Claim(uniqueID, *ticket);
    }

    // The ids must be in the order of the message, because a position picks the ticket that is
    // given back. Ids beyond the last ticket are passed over by Refuse.
    void RefuseAll(std::span<const std::uint32_t> uniqueIDs) const
    {
        for (std::size_t index = 0; index < uniqueIDs.size(); ++index)
            Refuse(static_cast<int>(index), uniqueIDs[index]);
    }

    /// The claim that the creator makes right before it makes the entry's entity.
    EntityNoDrawCreator::WantedFunc Wanted(int index, std::uint32_t uniqueID) const
    {
        // The pointer is used within this call alone; the closure below takes a copy of the ticket
        // itself, so it does not need the shared vector to live on.
        const PendingCreations::Ticket* const ticket = At(index);
        // Without a ticket there is nothing to claim, so an empty function is returned and not one
        // that answers false.
        if (ticket == nullptr)
            return {};
        // The ledger is asked when the function runs, so a newer ticket taken while the cell was
        // queued makes the claim fail, and the older entry is not made.
        return [ledger = m_Ledger, uniqueID, ticket = *ticket] { return ledger().Claim(uniqueID, ticket); };
    }

private:
    // Gives a pointer into the shared vector, valid as long as some copy of this object lives.
    // Null stands for an entry without a ticket, which the callers treat as a normal case.
    const PendingCreations::Ticket* At(int index) const
    {
        // The sign is tested before the cast, since -1 would turn into the largest size. With two
        // tickets, indices 0 and 1 are found, and 2 gives null.
        return index >= 0 && static_cast<std::size_t>(index) < m_Tickets->size()
                   ? &(*m_Tickets)[static_cast<std::size_t>(index)]
                   : nullptr;
    }

    // A function and not a reference, so the ledger is fetched again at each use. It also lets one
    // class serve the items, traps and buildings, whose managers each have their own Pending.
    PendingCreations& (*m_Ledger)();
    std::shared_ptr<const std::vector<PendingCreations::Ticket>> m_Tickets;
};

// Holds the part of an item's creation that is the same for all items. What depends on the row,
// such as collider, minimap mark and flicker, is in the cell function of CreateItems.
const EntityNoDrawCreator::EntitiesFunc& ItemsBatch()
{
    // Built on first use and shared by later requests. That works because the closure captures
    // nothing, so it must stay free of values from a single message.
    static const EntityNoDrawCreator::EntitiesFunc batch = [](const CommandBuffer& commands,
                                                              std::span<const Entity> entities) {
        for (const Entity entity : entities)
        {
            HitManager::Born(commands, entity, 1.0f);
            commands.Add<ItemTag>(entity);
            commands.Add<AimTag>(entity);
            DrawParamManager::BornCheck(commands, entity, 1.0f);
            EntitySendManager::Born(commands, entity);
        }
    };
    return batch;
}

// Holds the grid part of a trap's creation, which does not depend on the row: a trap takes a
// single cell. Buildings differ, and pass the occupation of their row from their cell function.
const EntityNoDrawCreator::EntitiesFunc& TrapsBatch()
{
    static const EntityNoDrawCreator::EntitiesFunc batch = [](const CommandBuffer& commands,
                                                              std::span<const Entity> entities) {
        for (const Entity entity : entities)
        {
            GridManager::Born(commands, entity, GridOccupation::Single, true);
            // Follows the grid registration, so that the grid is marked as changed once the new
            // occupant has been asked for.
            GridManager::GridDirty();
        }
    };
    return batch;
}

// Holds what buildings have in common whatever their row says. Health itself is added by the cell
// function in CreateBuildings, while its reports to the server are set up here.
const EntityNoDrawCreator::EntitiesFunc& BuildingsBatch()
{
    static const EntityNoDrawCreator::EntitiesFunc batch = [](const CommandBuffer& commands,
                                                              std::span<const Entity> entities) {
        for (const Entity entity : entities)
        {
            DrawParamManager::BornCheck(commands, entity, 1.0f);
            // The mesh offset that goes with this component depends on the footprint, and is
            // therefore set in the cell function.
            commands.Add<DrawMeshComponent>(entity);
            HitManager::Born(commands, entity, 1.0f);
            HealthManager::BornSend(commands, entity);
        }
    };
    return batch;
}

/// The level row of a building record, after the checks and with the messages that all buildings share;
/// null when the record is refused.
const BuildingLevelSOData* CheckedLevel(const BuildingSOConfig& table, const BuildingLevelSOConfig& levels,
                                        std::int32_t buildingID, std::int32_t buildingLevel,
                                        const BuildingSOData*& row)
{
    // A building level below 1 is refused here along with an unknown id, and is reported by the
    // same message. After this test the level is at least 1, which the cast and the subtraction
    // below rely on.
    row = buildingID >= 1 && buildingLevel >= 1 ? table.Get(buildingID) : nullptr;
    if (!row)
    {
        // Static, so that repeats of this message share one RepeatedError over all calls. The
        // other messages have an object of their own.
        static RepeatedError unknown;
        unknown.Write(fmt::format("The config cannot be found in the buildingSO: {}", buildingID));
        return nullptr;
    }
    if (static_cast<std::size_t>(buildingLevel) > row->levels.size())
    {
        static RepeatedError badLevel;
        badLevel.Write(
            fmt::format("The building level parameter is invalid: {} ->level {}", buildingID, buildingLevel));
        // The out parameter already holds the building's row at this point, so callers have to
        // test the returned level and not the row.
        return nullptr;
    }
    // Building levels count from 1 as well: with levels {101, 102}, building level 2 gives id 102,
    // and 3 was refused above.
    const std::int32_t levelID = row->levels[static_cast<std::size_t>(buildingLevel) - 1];
    const BuildingLevelSOData* const level = levels.Get(levelID);
    if (!level)
        LogManager::Error(fmt::format("The config cannot be found in the buildingLevelSO: {}", levelID),
                          true);
    // Null when the level row is missing, after the error was logged. When it is not null, the
    // building's row is set too, so callers can use both.
    return level;
}

/// A 64-bit user id is used by its low 32 bits; the server may keep other data above them.
std::uint32_t OwnerOf(std::int64_t userID)
{
    // The cast keeps the value modulo 2 to the power of 32: a user id of 4294967303 gives 7.
    return static_cast<std::uint32_t>(userID);
}

} // namespace

// Hands each manager a closure that forwards to the matching method here, so the managers need not
// know this class. CreateToolBuilding is not among them, as it has no creator slot in this list.
void SummonManager::Initialize()
{
    FlagManager::SetCreator([](std::span<const FlagManager::Flag> flags) { CreateFlags(flags); });
    GadaboutManager::SetCreator(
        [](std::span<const GadaboutManager::Gadabout> gadabouts) { CreateGadabouts(gadabouts); });
    ItemManager::SetCreator(
        [](const msg::CreateItems_S2C& message, std::span<const PendingCreations::Ticket> tickets) {
            // The address of a reference, so the null test in CreateItems does not come into play
            // on this route. Traps and buildings are forwarded the same way.
            CreateItems(&message, tickets);
        });
    MineManager::SetCreator(
        [](std::span<const MineManager::Minecart> minecarts) { CreateMinecarts(minecarts); });
    TrapManager::SetCreator(
        [](const msg::CreateTraps_S2C& message, std::span<const PendingCreations::Ticket> tickets) {
            CreateTraps(&message, tickets);
        });
    BuildingManager::SetCreator(
        [](const msg::CreateBuildings_S2C& message, std::span<const PendingCreations::Ticket> tickets) {
            CreateBuildings(&message, tickets);
        });
}

// Flags take a shorter way than the other kinds: they have no spawn cells and no tickets, and one
// closure fills the entire batch from a single common row.
void SummonManager::CreateFlags(std::span<const FlagManager::Flag> flags)
{
    if (flags.empty())
        return;
    // The span may be gone when the table callback or the entity closure runs, so the flags are
    // copied. The shared pointer lets both closures use the one copy.
    auto records = std::make_shared<const std::vector<FlagManager::Flag>>(flags.begin(), flags.end());
    DataSOManager::AsyncGet<FlagSOConfig>([records](const FlagSOConfig& table) {
        const FlagSOData* const row = table.Common();
        // Without the common row no flag is made, and nothing is logged.
        if (!row)
            return;
        // Both team looks are passed on, and DrawInfluenceManager gets the choice together with
        // the influence tag set below.
        const DrawInfluenceManager::Parameter draw{
            .redDrawID = row->redDrawID, .blueDrawID = row->blueDrawID, .boundSize = Vector3(1.0f)};
        const float radius = row->occupyRadius;
        EntityNoDrawCreator::CreateSimpleEntities(
            static_cast<int>(records->size()),
            [records, draw, radius](const CommandBuffer& commands, std::span<const Entity> entities) {
                // Entities and records are matched by position. Both lengths bound the loop, so a
                // shorter list on either side ends it without reading past the end.
                for (std::size_t index = 0; index < entities.size() && index < records->size(); ++index)
                {
                    const Entity entity = entities[index];
                    const FlagManager::Flag& flag = (*records)[index];
                    ReleaseManager::Born(commands, entity);
                    InfluenceUtils::BornTag(commands, entity, flag.influence);
                    commands.Add(entity, UniqueIDComponent{flag.uniqueID});
                    // Written by hand because these entities are made without a cell that would
                    // carry a position. Flags keep their natural size and are not turned.
                    commands.Add(entity, LocalToWorld{TRS(flag.position, identity, Vector3(1.0f))});
                    DrawInfluenceManager::Born(commands, entity, draw);
                    FlagManager::Born(commands, entity, {.ownerID = flag.ownerID, .radius = radius});
                    // A flag occupies one grid cell, and the change is announced right after it.
                    GridManager::Born(commands, entity, GridOccupation::Single, true);
                    GridManager::GridDirty();
                }
            });
    });
}

// Makes its entities from tables that are at hand, without a callback, so the records are read
// directly from the span. They carry no tickets, so a skipped record leaves nothing to give back.
void SummonManager::CreateMinecarts(std::span<const MineManager::Minecart> minecarts)
{
    if (minecarts.empty())
        return;
    CommonValues common;
    const MinecartSOConfig* const table = DataSOManager::Get<MinecartSOConfig>();
    // The common values and the minecart table are needed for the whole batch, so if one is
    // missing no minecart is made.
    if (!ReadCommonValues(common) || !table)
        return;
    std::vector<EntityNoDrawCreator::SpawnCell> cells;
    cells.reserve(minecarts.size());
    for (const MineManager::Minecart& record : minecarts)
    {
        // The level itself is the row id here, unlike monsters and buildings, whose level is a
        // position in a list of ids.
        const MinecartSOData* const row = record.level >= 1 ? table->Get(record.level) : nullptr;
        if (!row)
            continue;
        // Half the mining radius, used for the path and for the move target alike, so the cart
        // stops well inside the reach of its ore. A radius of 4 gives 2.
        const float reachedDist = row->miningRadius * 0.5f;
        const MineManager::MinecartParameter minecart{.level = record.level,
                                                      .limitCapacity = row->oreCapacity,
                                                      .miningRate = row->miningRate,
                                                      .miningRadius = row->miningRadius,
                                                      .owner = record.owner};
        // The row is passed twice because one minecart row holds both the level values and the
        // kind values. Damage is given no known origin and no class, and the knock-back defence is
        // 1.
        const MovingUnit unit = MovingUnitOf(
            record, *row, *row,
            {.origin = DamageOrigin::Unknown, .configID = record.level, .classifyID = -1, .critDamage = 1.0f},
            1.0f);
        const PathManager::Parameter path{
            .addMove = 1, .turn = 1, .findMode = row->pathFindMode, .reachedDistance = reachedDist};
        const std::int32_t level = record.level;
        // The closure captures values copied out of the row and the record, not the row pointer,
        // so it does not depend on the table when it runs.
        cells.push_back(MovingCell(record.influence, row->redDrawID, unit, common,
                                   [=](const CommandBuffer& commands, Entity entity) {
                                       IdentifyManager::Born(commands, entity, level);
                                       MineManager::BornMinecart(commands, entity, minecart);
                                       unit.BornBody(commands, entity);
                                       PathManager::Born(commands, entity, path);
                                       MoveManager::BornTarget(commands, entity, reachedDist, true, false);
                                   }));
    }
    // If every record was skipped, there is no request to the creator at all. The empty second
    // argument means that minecarts have no shared batch step.
    if (!cells.empty())
        EntityNoDrawCreator::CreateEntities(cells, {});
}

// Works like CreateMinecarts but with two tables, one row for the kind of monster and one for its
// level. Monsters also get an attribute, an effect, a mind, weapons and a search for targets.
void SummonManager::CreateGadabouts(std::span<const GadaboutManager::Gadabout> gadabouts)
{
    if (gadabouts.empty())
        return;
    CommonValues common;
    const GadaboutSOConfig* const table = DataSOManager::Get<GadaboutSOConfig>();
    const GadaboutLevelSOConfig* const levels = DataSOManager::Get<GadaboutLevelSOConfig>();
    if (!ReadCommonValues(common) || !table || !levels)
        return;
    std::vector<EntityNoDrawCreator::SpawnCell> cells;
    cells.reserve(gadabouts.size());
    for (const GadaboutManager::Gadabout& record : gadabouts)
    {
        const GadaboutSOData* const monster = record.configID >= 1 ? table->Get(record.configID) : nullptr;
        // The kind is looked up first because its row holds the list of level ids. An unknown kind
        // or a level outside that list ends as null, and the monster is skipped without a message.
        const GadaboutLevelSOData* const level =
            monster ? LevelRow(*levels, monster->levels, record.level) : nullptr;
        if (!level)
            continue;
        // Whether this client's player owns the monster, which decides below how its weapons are
        // set up.
        const bool isSelf = PlayerSelfDatabase::IsPlayer(record.ownerID);
        // Level and kind are separate rows here. The damage values come from the level, and the
        // class from the kind.
        const MovingUnit body = MovingUnitOf(record, *level, *monster,
                                             {.origin = DamageOrigin::Gadabout,
                                              .configID = record.configID,
                                              .classifyID = monster->classifyID,
                                              .atk = level->damageAtk,
                                              .def = level->damageDef,
                                              .increase = level->damageIncrease,
                                              .reduce = level->damageReduce,
                                              .crit = level->damageCrit,
                                              .critDef = level->damageCritDef,
                                              .critDamage = level->damageCritDamage},
                                             level->knockDef);
        const GadaboutManager::Parameter mind{
            .ignoreDist = level->ignoreDist, .chaseDist = level->chaseDist, .attackDist = level->attackDist};
        // The two add flags are opposites: an own monster gets the component, and another player's
        // gets the sync buffer, so a monster has exactly one of them.
        const BulletManager::UnitParameter unit{.addComponent = isSelf,
                                                .addSyncBuf = !isSelf,
                                                .self = isSelf,
                                                .influence = record.influence,
                                                .ownerID = record.ownerID,
                                                .unitConfigID = level->unitID,
                                                .socketConfigID = monster->socketID};
        const EffectManager::Parameter effect{.dieID = monster->effectDieID,
                                              .dieOffset = monster->effectDieOffset};
        // The path counts as reached at the attack distance, so the monster need not walk up to
        // the target itself.
        const PathManager::Parameter path{
            .addMove = 1, .turn = 1, .findMode = monster->pathFindMode, .reachedDistance = level->attackDist};
        // Copied into locals so that the closure below holds numbers and not pointers to the rows.
        const std::int32_t classifyID = monster->classifyID;
        const std::uint8_t attributeID = monster->attributeID;
        const float chaseDist = level->chaseDist;
        cells.push_back(MovingCell(record.influence, level->redDrawID, body, common,
                                   [=](const CommandBuffer& commands, Entity entity) {
                                       IdentifyManager::Born(commands, entity, classifyID);
                                       AttributeManager::Born(commands, entity, attributeID);
                                       EffectManager::Born(commands, entity, effect);
                                       body.BornBody(commands, entity);
                                       // The mind follows the body, and the chase distance given
                                       // to it is also the search radius of BornFind below, so
                                       // keep the two equal.
                                       GadaboutManager::Born(commands, entity, mind);
                                       BulletManager::FillUnit(commands, entity, unit);
                                       PathManager::Born(commands, entity, path);
                                       PathManager::BornRandom(commands, entity);
                                       TargetManager::BornFind(commands, entity, chaseDist);
                                   }));
    }
    if (!cells.empty())
        EntityNoDrawCreator::CreateEntities(cells, {});
}

// Places items around their nodes with random numbers seeded by the message, so the same message
// and tables lead to the same places. Whoever changes the loop must keep the number and order of
// the draws per item.
void SummonManager::CreateItems(const msg::CreateItems_S2C* parameter,
                                std::span<const PendingCreations::Ticket> tickets)
{
    if (!parameter || parameter->items_size() == 0)
        return;
    // Made before the first check that can fail, so that every later way out can give the tickets
    // back.
    const Tickets waiting(&ItemManager::Pending, tickets);
    const ItemNodeSOConfig* const nodes = DataSOManager::Get<ItemNodeSOConfig>();
    const GlobalSOConfig* const global = DataSOManager::Get<GlobalSOConfig>();
    const GlobalSOData* const globalRow = global ? global->Common() : nullptr;
    // Checked before the message is copied. The whole batch is refused here, since no entry can be
    // placed without nodes and radius.
    if (!nodes || !globalRow)
    {
        waiting.RefuseAll(PendingCreations::IdsOf(parameter->items()));
        return;
    }
    const float radius = globalRow->blockRandomRadius;
    auto message = std::make_shared<const msg::CreateItems_S2C>(*parameter);
    DataSOManager::AsyncGet<ItemSOConfig>([message, radius, waiting](const ItemSOConfig& table) {
        // Fetched again and not captured from above, because the callback may run later and a kept
        // pointer might no longer hold. If the table is gone by then, the tickets are given back
        // here too.
        const ItemNodeSOConfig* const nodeTable = DataSOManager::Get<ItemNodeSOConfig>();
        if (!nodeTable)
        {
            waiting.RefuseAll(PendingCreations::IdsOf(message->items()));
            return;
        }
        auto cells = std::make_shared<std::vector<EntityNoDrawCreator::Cell>>();
        cells->reserve(static_cast<std::size_t>(message->items_size()));
        // One generator serves the whole message, so an item's numbers depend on how many were
        // drawn for the items before it.
        CreatorPlacement::XorShift random(message->seed());
        for (int index = 0; index < message->items_size(); ++index)
        {
            const msg::NetMsgItem& item = message->items(index);
            // The item id and node id must be positive and the unique id not 0. The lookup is
            // skipped otherwise, and the null row then also skips the node lookup.
            const ItemSOData* const row = item.itemid() > 0 && item.uniqueid() != 0 && item.nodeid() > 0
                                              ? table.Get(item.itemid())
                                              : nullptr;
            const ItemNodeSOData* const node = row ? nodeTable->Get(item.nodeid()) : nullptr;
            // An invalid item draws no random numbers. Its validity depends on the message and the
            // tables alone, so the sequence stays the same wherever these are the same.
            if (!node)
            {
                static RepeatedError invalid;
                invalid.Write(fmt::format("Item parameter is invalid: {} config={} node={}", item.uniqueid(),
                                          item.itemid(), item.nodeid()));
                waiting.Refuse(index, item.uniqueid());
                continue;
            }
            // Keeps the low eight bits of the field: 257 would give team 1.
            const auto team = static_cast<std::uint8_t>(item.influence() & 0xFF);
            const StatefulUtils::ColliderParam collider =
                RowCollider(*row, 1.0f, StatefulUtils::ConvertTeamFilter(team));
            const std::int32_t minimapID = row->minimapID;
            const bool flicker = row->flicker;
            // Picks a point in the range by its share. With a range of 2 to 6, a draw of 0.25
            // gives 2 + 0.25 * 4 = 3. The number is drawn even when the row does not flicker, so
            // that the sequence does not hang on that flag.
            const float prepareTime =
                row->prepareRange.x + random.Next() * (row->prepareRange.y - row->prepareRange.x);
            const float backTime = row->backRange.x + random.Next() * (row->backRange.y - row->backRange.x);
            const FlickerManager::Parameter flickerParameter{
                .prepareTime = prepareTime, .backTime = backTime, .recoverTime = row->recoverTime};
            // The last draw for an item, after the prepare and back times. Swapping these would
            // move the items that a given seed produces.
            const Vector3 direction = random.Direction();
            // Drawn above also for an item withdrawn meanwhile, so that the others keep their places.
            if (!waiting.Stands(index, item.uniqueid()))
                continue;
            // The offset is applied in the ground plane and the height stays that of the node. A
            // node at x 10, z 5 with direction x 0.6, z 0.8 and radius 2 gives x 11.2, z 6.6.
            const Vector3 position(node->itemPos.x + direction.x * radius, node->itemPos.y,
                                   node->itemPos.z + direction.z * radius);
            // Team 1 gets the red look and other values the blue one. The claim is attached to the
            // cell, so an item withdrawn while it is queued is still dropped.
            cells->push_back({.mode = InfluenceMode::Tag,
                              .flags = InfluenceFlag::None,
                              .team = team,
                              .drawID = team == 1 ? row->redDrawID : row->blueDrawID,
                              .uniqueID = item.uniqueid(),
                              .scale = 1.0f,
                              .position = position,
                              .rotation = FromEuler(node->eulerAngles),
                              .cellFunc =
                                  [=](const CommandBuffer& commands, Entity entity) {
                                      StatefulUtils::CollisionDest(commands, entity, collider, 0);
                                      EntityMinimapManager::Born(commands, entity, minimapID);
                                      if (flicker)
                                          FlickerManager::Born(commands, entity, flickerParameter);
                                  },
                              .wanted = waiting.Wanted(index, item.uniqueid())});
        }
        // The vector is shared with the creator's queue, which takes its turn later, so it must
        // not be changed after this call.
        if (!cells->empty())
            EntityNoDrawCreator::AddRequest(cells, ItemsBatch());
    });
}

// Needs just the trap table, so there is no check to fail before the callback. Entries are refused
// one by one inside it.
void SummonManager::CreateTraps(const msg::CreateTraps_S2C* parameter,
                                std::span<const PendingCreations::Ticket> tickets)
{
    if (!parameter || parameter->traps_size() == 0)
        return;
    const Tickets waiting(&TrapManager::Pending, tickets);
    auto message = std::make_shared<const msg::CreateTraps_S2C>(*parameter);
    DataSOManager::AsyncGet<TrapSOConfig>([message, waiting](const TrapSOConfig& table) {
        auto cells = std::make_shared<std::vector<EntityNoDrawCreator::Cell>>();
        cells->reserve(static_cast<std::size_t>(message->traps_size()));
        for (int index = 0; index < message->traps_size(); ++index)
        {
            const msg::NetMsgTrap& trap = message->traps(index);
            // Can come first here, since traps draw no random numbers that a skipped entry would
            // have to use up. Nothing is refused, because the ticket is no longer the newest.
            if (!waiting.Stands(index, trap.uniqueid()))
                continue;
            const TrapSOData* const row = table.Get(trap.trapid());
            if (!row)
            {
                static RepeatedError unknown;
                unknown.Write(fmt::format("The config cannot be found in the trapSO: {}", trap.trapid()));
                waiting.Refuse(index, trap.uniqueid());
                continue;
            }
            // An unset position would read as cell 0, 0, and the trap would appear there without a
            // sign of the mistake, so it is refused.
            if (!trap.has_gridpos())
            {
                static RepeatedError noCell;
                noCell.Write(fmt::format("The trap grid position is missing: {}", trap.uniqueid()));
                waiting.Refuse(index, trap.uniqueid());
                continue;
            }
            const TrapManager::Parameter record{.ownerID = OwnerOf(trap.userid()),
                                                .uniqueID = trap.uniqueid(),
                                                .configID = trap.trapid(),
                                                .state = static_cast<TrapStateStep>(trap.statestep()),
                                                .triggerMode = row->triggerMode,
                                                .solveMode = row->solveMode,
                                                .triggerRadius = row->triggerRadius,
                                                .solveRadius = row->solveRadius,
                                                .triggerDuration = row->triggerDuration,
                                                .restartInterval = row->restartInterval};
            // A status other than 0 leaves out TrapManager::Born: such a trap is marked and drawn,
            // but gets no trigger or solve values.
            const bool notSpy = trap.status() == 0;
            const DrawInfluenceManager::Parameter draw{
                .redDrawID = row->redDrawID, .blueDrawID = row->blueDrawID, .boundSize = Vector3(1.0f)};
            // The cell gives the centre in the plane, and the height then comes from the row.
            Vector3 position = GridManager::GridToWorldCenter({trap.gridpos().x(), trap.gridpos().y()});
            position.y = row->positionY;
            // The draw id is -1 because the look comes from DrawInfluenceManager in the cell
            // function, which is given both team ids.
            cells->push_back({.mode = InfluenceMode::Tag,
                              .flags = InfluenceFlag::None,
                              .team = static_cast<std::uint8_t>(trap.influence() & 0xFF),
                              .drawID = -1,
                              .uniqueID = trap.uniqueid(),
                              .scale = 1.0f,
                              .position = position,
                              .rotation = identity,
                              .cellFunc =
                                  [=](const CommandBuffer& commands, Entity entity) {
                                      // Every trap carries the mark, also one that does not act on this
                                      // client, so that removal and clearing find it.
                                      commands.Add<TrapTag>(entity);
                                      if (notSpy)
                                          TrapManager::Born(commands, entity, record);
                                      DrawInfluenceManager::Born(commands, entity, draw);
                                  },
                              .wanted = waiting.Wanted(index, trap.uniqueid())});
        }
        if (!cells->empty())
            EntityNoDrawCreator::AddRequest(cells, TrapsBatch());
    });
}

// Follows the pattern of CreateTraps, with a second table for the level. That table is checked
// before and inside the callback, and both times a failure gives back all tickets.
void SummonManager::CreateBuildings(const msg::CreateBuildings_S2C* parameter,
                                    std::span<const PendingCreations::Ticket> tickets)
{
    if (!parameter || parameter->buildings_size() == 0)
        return;
    const Tickets waiting(&BuildingManager::Pending, tickets);
    const BuildingLevelSOConfig* const levels = DataSOManager::Get<BuildingLevelSOConfig>();
    if (!levels)
    {
        LogManager::Error("The buildingLevelSO cannot be loaded!", true);
        waiting.RefuseAll(PendingCreations::IdsOf(parameter->buildings()));
        return;
    }
    auto message = std::make_shared<const msg::CreateBuildings_S2C>(*parameter);
    DataSOManager::AsyncGet<BuildingSOConfig>([message, waiting](const BuildingSOConfig& table) {
        const BuildingLevelSOConfig* const levelTable = DataSOManager::Get<BuildingLevelSOConfig>();
        if (!levelTable)
        {
            waiting.RefuseAll(PendingCreations::IdsOf(message->buildings()));
            return;
        }
        auto cells = std::make_shared<std::vector<EntityNoDrawCreator::Cell>>();
        cells->reserve(static_cast<std::size_t>(message->buildings_size()));
        for (int index = 0; index < message->buildings_size(); ++index)
        {
            const msg::NetMsgBuilding& building = message->buildings(index);
            // Tested before the lookups, so a withdrawn building causes no error messages about
            // its row.
            if (!waiting.Stands(index, building.uniqueid()))
                continue;
            const std::int32_t buildingID = building.buildingid();
            const std::int32_t buildingLevel = building.buildinglevel();
            const BuildingSOData* row = nullptr;
            // Sets row as well. The code below uses row freely, which holds because a level that
            // is not null implies a row.
            const BuildingLevelSOData* const level =
                CheckedLevel(table, *levelTable, buildingID, buildingLevel, row);
            if (!level)
            {
                waiting.Refuse(index, building.uniqueid());
                continue;
            }
            if (!building.has_gridpos())
            {
                static RepeatedError noCell;
                noCell.Write(fmt::format("The building grid position is missing: {}", building.uniqueid()));
                waiting.Refuse(index, building.uniqueid());
                continue;
            }
            const std::uint32_t ownerID = OwnerOf(building.userid());
            const auto team = static_cast<std::uint8_t>(building.influence() & 0xFF);
            const Vector2Int gridPos(building.gridpos().x(), building.gridpos().y());
            // A missing rotation is the identity.
            const Quaternion rotation = building.has_rotation()
                                            ? MakeQuaternion(building.rotation().x(), building.rotation().y(),
                                                             building.rotation().z(), building.rotation().w())
                                            : identity;
            const bool addHint = row->hitHint;
            // A decline of 0 or less means that the building does not lose health by itself, and
            // the decline step is then left out.
            const bool addDecline = row->declineValue > 0;
            const std::int32_t classifyID = buildingID;
            const std::uint8_t attributeID = row->attributeID;
            const GridOccupation occupation = row->grid;
            // The scale comes from the level, so the collider matches the size of the cell, which
            // uses the same value.
            const StatefulUtils::ColliderParam collider =
                RowCollider(*row, level->scale, StatefulUtils::ConvertTeamFilter(team));
            // The bar takes the colour of the team here, whereas minecarts and monsters are given
            // 0.
            const HealthManager::Parameter health{.fullShow = 0,
                                                  .limit = level->health,
                                                  .heal = level->healthHeal,
                                                  .barID = level->barDrawID,
                                                  .barColor = InfluenceUtils::ColorRGB(team),
                                                  .offsetY = level->figureOffsetY,
                                                  .offsetBar = level->healthBarOffset};
            const HealthManager::DeclineParameter decline{.decline = row->declineValue,
                                                          .interval = row->declineInterval};
            // The class field carries the building's level, not a class from the table, and
            // IdentifyManager gets the building id as its class. Code that reads either has to
            // know the difference.
            const DamageManager::Parameter damage{.origin = DamageOrigin::Building,
                                                  .configID = buildingID,
                                                  .classifyID = buildingLevel,
                                                  .atk = level->damageAtk,
                                                  .def = level->damageDef,
                                                  .critDamage = 1.0f};
            // Collects what BuildingManager needs, with the starting rotation as baseRot. The cell
            // uses the same rotation, so the building stands as its base says.
            const BuildingManager::Parameter record{.influence = team,
                                                    .ownerID = ownerID,
                                                    .uniqueID = building.uniqueid(),
                                                    .configID = buildingID,
                                                    .unitID = level->unitID,
                                                    .socketID = row->socketID,
                                                    .level = buildingLevel,
                                                    .gridPos = gridPos,
                                                    .classify = row->classify,
                                                    .occupation = occupation,
                                                    .triggerMode = row->triggerMode,
                                                    .attackMode = row->attackMode,
                                                    .battleMode = row->battleMode,
                                                    .behavior = row->behavior,
                                                    .selfLayer = row->buildinglayer,
                                                    .targetLayers =
                                                        TargetUtils::ConvertLayer(row->targetLayers),
                                                    .viewRadius = row->viewRadius,
                                                    .viewBlind = row->viewBlind,
                                                    .ownerRadius = row->ownerRadius,
                                                    .swingSpeed = row->swingSpeed,
                                                    .swingAngle = row->swingAngle,
                                                    .baseRot = rotation};
            // Depends on the footprint and the cell size, and moves the mesh, while the entity's
            // own position stays on the centre of its grid cell.
            const Vector3 drawOffset =
                DrawMeshManager::FootprintOffset(occupation, GridManager::Grid().cellSize);
            Vector3 position = GridManager::GridToWorldCenter(gridPos);
            position.y = level->positionY;
            cells->push_back({.mode = InfluenceMode::Tag,
                              .flags = InfluenceFlag::None,
                              .team = team,
                              .drawID = level->redDrawID,
                              .uniqueID = building.uniqueid(),
                              .scale = level->scale,
                              .position = position,
                              .rotation = rotation,
                              .cellFunc =
                                  [=](const CommandBuffer& commands, Entity entity) {
                                      IdentifyManager::Born(commands, entity, classifyID);
                                      TargetManager::BornTag(commands, entity);
                                      AttributeManager::Born(commands, entity, attributeID);
                                      StatefulUtils::CollisionDest(commands, entity, collider, 0);
                                      BuildingManager::Born(commands, entity, record);
                                      // The occupation is registered here and not in
                                      // BuildingsBatch because it differs by row. GridDirty
                                      // follows it in the same closure.
                                      GridManager::Born(commands, entity, occupation, true);
                                      DrawMeshManager::BornOffset(commands, entity, drawOffset);
                                      GridManager::GridDirty();
                                      HealthManager::Born(commands, entity, health);
                                      if (addDecline)
                                          HealthManager::BornDecline(commands, entity, decline);
                                      // The hint is bound to the owner, so it is given the owner's
                                      // id and not the team.
                                      if (addHint)
                                          HitManager::BornHint(commands, entity, ownerID);
                                      DamageManager::Born(commands, entity, damage);
                                  },
                              .wanted = waiting.Wanted(index, building.uniqueid())});
            // An effect id of 0 or less means none. The effect is keyed by the building's unique
            // id and gets the same position and rotation as the cell.
            if (row->buildingEffectID > 0)
                BuildingEffectManager::AddEffect(building.uniqueid(), row->buildingEffectID, position,
                                                 rotation);
        }
        if (!cells->empty())
            EntityNoDrawCreator::AddRequest(cells, BuildingsBatch());
    });
}

// Makes buildings for the tool from its own records. They carry no tickets, belong to team 0 and
// have neither health nor damage, but take their look, size and footprint from the same rows as
// real buildings.
void SummonManager::CreateToolBuilding(
    std::span<const std::shared_ptr<ToolBuildingDatabase::Building>> buildings)
{
    if (buildings.empty())
        return;
    const BuildingLevelSOConfig* const levels = DataSOManager::Get<BuildingLevelSOConfig>();
    if (!levels)
    {
        LogManager::Error("The buildingLevelSO cannot be loaded!", true);
        return;
    }
    // Copies the records and not the shared pointers, so later changes to the tool's objects do
    // not reach the callback. Null pointers are dropped on the way.
    std::vector<ToolBuildingDatabase::Building> records;
    records.reserve(buildings.size());
    for (const std::shared_ptr<ToolBuildingDatabase::Building>& building : buildings)
    {
        if (building)
            records.push_back(*building);
    }
    DataSOManager::AsyncGet<BuildingSOConfig>([records = std::move(records)](const BuildingSOConfig& table) {
        const BuildingLevelSOConfig* const levelTable = DataSOManager::Get<BuildingLevelSOConfig>();
        if (!levelTable)
            return;
        auto cells = std::make_shared<std::vector<EntityNoDrawCreator::Cell>>();
        cells->reserve(records.size());
        for (const ToolBuildingDatabase::Building& record : records)
        {
            const BuildingSOData* row = nullptr;
            // Applies the same checks and messages as for the server's buildings; a refused record
            // is left out and the others go on.
            const BuildingLevelSOData* const level =
                CheckedLevel(table, *levelTable, record.buildingID, record.buildingLevel, row);
            if (!level)
                continue;
            const bool addGarrison = row->behavior == BuildingBehavior::Garrison;
            const DrawMeshManager::Parameter draw{
                .drawID = level->redDrawID,
                .boundSize = Vector3(1.0f),
                .offset = DrawMeshManager::FootprintOffset(row->grid, GridManager::Grid().cellSize)};
            // Neutral layers, in place of the team filter that CreateBuildings uses.
            const StatefulUtils::ColliderParam collider =
                RowCollider(*row, level->scale, StatefulUtils::Neutrality);
            const ToolBuildingComponent tool{.uniqueID = record.uniqueID,
                                             .configID = record.buildingID,
                                             .level = record.buildingLevel,
                                             .occupation = row->grid};
            // Filled for each building, as the closure captures it anyway, but added as a
            // component just for those whose behaviour is Garrison.
            ToolGarrisonComponent garrison;
            CopyGarrisonSlots(record, garrison);
            Vector3 position = GridManager::GridToWorldCenter(record.gridPos);
            position.y = level->positionY;
            // No claim is attached, since there is no ticket to check, and the rotation is the
            // identity.
            cells->push_back({.mode = InfluenceMode::Tag,
                              .flags = InfluenceFlag::None,
                              .team = 0,
                              .drawID = level->redDrawID,
                              .uniqueID = record.uniqueID,
                              .scale = level->scale,
                              .position = position,
                              .rotation = identity,
                              .cellFunc = [=](const CommandBuffer& commands, Entity entity) {
                                  DrawMeshManager::Born(commands, entity, draw);
                                  StatefulUtils::CollisionDest(commands, entity, collider, 1);
                                  GridManager::Born(commands, entity, tool.occupation, true);
                                  GridManager::GridDirty();
                                  // Marks the entity for clicks, and the tool component added next
                                  // carries the id, level and footprint of the building.
                                  commands.Add<ClickTag>(entity);
                                  commands.Add(entity, tool);
                                  if (addGarrison)
                                      commands.Add(entity, garrison);
                              }});
        }
        if (!cells->empty())
            EntityNoDrawCreator::AddRequest(cells, {});
    });
}

} // namespace Orvane
