/*
 * Equips entities with bullet units and sockets read from the config tables, and passes unit
 * changes and server reports on to BulletUnitSystem. The fill methods go through WithTable, which
 * either writes into the caller's command buffer or waits for the table and writes to the entity
 * manager, so their data may arrive after the call has returned. The born methods need no table
 * and write straight away.
 */
#include "game/bullets/BulletManager.h"

#include "game/bullets/BulletUnitSystems.h"
#include "game/bullets/BulletUnitUtils.h"
#include "game/data/BulletSOConfig.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/log/RepeatedError.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "kernel/world/ecs/EntityWorldManager.h"

#include <fmt/format.h>

#include <cmath>

namespace Orvane
{

using namespace Engine;

namespace
{

/// Runs `fill` with the table: at once from the cache for a command buffer, whose caller plays it back
/// soon; for the entity manager when the table is loaded, and only while the entity still exists.
template <class Table, class Fill>
void WithTable(Engine::EntityWriterRef writer, Entity entity, Fill fill)
{
    // A command buffer cannot wait for a load, as it may have been played back by then. If the
    // table cannot be had now, nothing is filled.
    if (!writer.IsImmediate())
    {
        if (const Table* const table = DataSOManager::Get<Table>())
            fill(writer, *table);
        return;
    }
    // Captures the entity and the fill by value but not the writer: the callback may run after the
    // caller has returned, so it builds a new writer from the world that exists then.
    DataSOManager::AsyncGet<Table>([entity, fill](const Table& table) {
        if (!EntityWorldManager::Initialized())
            return;
        EntityManager& entities = EntityWorldManager::GetEntityManager();
        if (entities.Exists(entity))
            fill(Engine::EntityWriterRef(entities), table);
    });
}

const BulletUnitSOData* FindRow(const BulletUnitSOConfig& table, std::int32_t unitConfigID)
{
    const BulletUnitSOData* const row = table.Get(unitConfigID);
    if (!row)
        LogManager::Error(fmt::format("The bullet unit config cannot be found: {}", unitConfigID));
    return row;
}

/// The recipe of the unit tables: once the table is there, gives the entity the buffer of `Element` with the
/// unit of each valid step of the row, when the row has steps, and then runs `fill` with the row. A missing
/// row is logged and fills nothing; a step without a unit id is logged and left out, and so are cells without
/// a bullet.
template <class Element, class Fill>
void WithUnitRow(Engine::EntityWriterRef writer, Entity entity, std::int32_t rowID, Fill fill)
{
    // The inner lambda copies its captures too, because it may be kept until the table is loaded.
    WithTable<BulletUnitSOConfig>(
        writer, entity,
        [entity, rowID, fill](Engine::EntityWriterRef target, const BulletUnitSOConfig& table) {
            const BulletUnitSOData* const row = FindRow(table, rowID);
            if (!row)
                return;
            // A row without steps adds no buffer, so queries that require it pass the entity by;
            // fill still runs and can add the other components.
            if (!row->units.empty())
            {
                // The buffer has to be there before the appends below can go into it.
                target.Add<Element>(entity);
                for (const BulletUnitModule& module : row->units)
                {
                    if (module.unitID < 1)
                    {
                        LogManager::Error(fmt::format("The unit id is invalid: {}", rowID));
                        // Skips just this step; the valid steps of the row keep their order and
                        // close up, so an index into the buffer can differ from the one in the
                        // row.
                        continue;
                    }
                    target.Append(entity, Element{BulletUnitUtils::MakeUnit<decltype(Element::unit)>(
                                              module, rowID, true)});
                }
            }
            fill(target, *row);
        });
}

} // namespace

// Units, sockets and sync buffer are filled independently: a missing unit row does not keep the
// entity from getting its sockets, and the sync buffer is written at once even while the tables
// are still loading.
void BulletManager::FillUnit(Engine::EntityWriterRef writer, Entity entity, const UnitParameter& parameter)
{
    WithUnitRow<BulletUnitBufElement>(
        writer, entity, parameter.unitConfigID,
        [entity, parameter](Engine::EntityWriterRef target, const BulletUnitSOData& row) {
            // Without the component the entity gets its unit list only, with none of the state or
            // tags below.
            if (!parameter.addComponent)
                return;
            target.Add(entity, BulletUnitComponent{.self = parameter.self,
                                                   .sending = false,
                                                   .influence = parameter.influence,
                                                   .endAnimID = row.endAnimID,
                                                   .ownerID = parameter.ownerID,
                                                   .step = BulletUnitStep::Idle,
                                                   .currentIndex = 0,
                                                   .endAnimTime = row.endAnimTime,
                                                   .time = 0.0f,
                                                   .unitSpeed = row.unitSpeed,
                                                   .turnSpeed = row.turnSpeed});
            // Both fields start with the same row, which marks the list as up to date: no
            // adjustment is pending.
            target.Add(entity, BulletUnitControlComponent{parameter.unitConfigID, parameter.unitConfigID});
            target.Add(entity, BulletTargetComponent{});
            target.Add<BulletUnitTag, BulletUnitResetTag, BulletUnitAdjustTag>(entity);
            // The tags are added first and then switched off, since a state can only be set on a
            // tag that is there. Requests later just switch them on.
            target.SetEnabled<BulletUnitTag>(entity, false);
            target.SetEnabled<BulletUnitResetTag>(entity, false);
            target.SetEnabled<BulletUnitAdjustTag>(entity, false);
        });
    FillSocket(writer, entity, parameter.socketConfigID);
    if (parameter.addSyncBuf)
        writer.Add<BulletSyncBufElement>(entity);
}

// Follows the same path as FillUnit but adds no control component, target or tags, so the list has
// no adjust or reset request to answer.
void BulletManager::FillAutoUnit(Engine::EntityWriterRef writer, Entity entity,
                                 const UnitParameter& parameter)
{
    WithUnitRow<BulletAutoUnitBufElement>(
        writer, entity, parameter.unitConfigID,
        [entity, parameter](Engine::EntityWriterRef target, const BulletUnitSOData& row) {
            // An entity without this component does not match the query of BulletAutoUnitSystem.
            // With addSyncBuf set instead, it can still fire through the reports that
            // BulletAutoUnitSyncSystem replays.
            if (parameter.addComponent)
                target.Add(entity, BulletAutoComponent{.self = parameter.self,
                                                       .influence = parameter.influence,
                                                       .ownerID = parameter.ownerID,
                                                       .step = BulletUnitStep::Idle,
                                                       .currentIndex = 0,
                                                       .time = 0.0f,
                                                       .unitSpeed = row.unitSpeed});
        });
    FillSocket(writer, entity, parameter.socketConfigID);
    if (parameter.addSyncBuf)
        writer.Add<BulletSyncBufElement>(entity);
}

// Fills no sockets. If the row is missing, the control component and the tags are left out as
// well, because they are added in the callback that runs only with a row.
void BulletManager::FillBehaviorUnit(Engine::EntityWriterRef writer, Entity entity, std::int32_t unitID)
{
    if (unitID < 1 || entity == Entity{})
        return;
    WithUnitRow<BehaviorUnitBufElement>(
        writer, entity, unitID, [entity, unitID](Engine::EntityWriterRef target, const BulletUnitSOData&) {
            target.Add(entity, BulletUnitControlComponent{unitID, unitID});
            target.Add<BulletUnitResetTag, BulletUnitAdjustTag>(entity);
            target.SetEnabled<BulletUnitResetTag>(entity, false);
            target.SetEnabled<BulletUnitAdjustTag>(entity, false);
        });
}

// An id below 1 means no sockets and is passed over without a log entry; an id that the table
// lacks is logged. A row without positions adds no buffer.
void BulletManager::FillSocket(Engine::EntityWriterRef writer, Entity entity, std::int32_t socketID)
{
    if (socketID < 1 || entity == Entity{})
        return;
    WithTable<BulletSocketSOConfig>(
        writer, entity,
        [entity, socketID](Engine::EntityWriterRef target, const BulletSocketSOConfig& table) {
            const BulletSocketSOData* const row = table.Get(socketID);
            if (!row)
            {
                LogManager::Error(fmt::format("The bullet socket config cannot be found: {}", socketID));
                return;
            }
            if (row->offsetPos.empty())
                return;
            target.Add<BulletSocketBufElement>(entity);
            for (std::size_t index = 0; index < row->offsetPos.size(); ++index)
            {
                // The rotation list may be shorter than the position list. With three positions
                // and one rotation, sockets 1 and 2 get the identity; a zero rotation gets it too,
                // without going through the sines and cosines.
                const bool turned =
                    index < row->relativeRot.size() && row->relativeRot[index] != Vector3(0.0f);
                target.Append(entity, BulletSocketBufElement{row->offsetPos[index],
                                                             turned ? EulerRotation(row->relativeRot[index])
                                                                    : Quaternion(1.0f, 0.0f, 0.0f, 0.0f)});
            }
        });
}

// Prepares an entity whose row is not known yet: an empty list and -1 in both control fields. Any
// row id from 1 up differs from -1, so the first adjustment fills the list.
void BulletManager::BornBehaviorUnit(Engine::EntityWriterRef writer, Entity entity)
{
    writer.Add<BehaviorUnitBufElement>(entity);
    writer.Add(entity, BulletUnitControlComponent{-1, -1});
    writer.Add<BulletUnitResetTag, BulletUnitAdjustTag>(entity);
    writer.SetEnabled<BulletUnitResetTag>(entity, false);
    writer.SetEnabled<BulletUnitAdjustTag>(entity, false);
}

// Takes the angles in degrees and stores them as a quaternion.
void BulletManager::BornSocket(Engine::EntityWriterRef writer, Entity entity, const Vector3& eulerAngle)
{
    writer.Add(entity, BulletSocketComponent{EulerRotation(eulerAngle)});
}

void BulletManager::AdjustUnit(Entity entity, std::int32_t unitID)
{
    if (unitID < 1 || entity == Entity{})
        return;
    // Without the system, for instance when there is no world, the request is dropped and not kept
    // for later.
    if (BulletUnitSystem* const system = EntityWorldManager::TryGetSystem<BulletUnitSystem>())
        system->AdjustUnit(entity, unitID);
}

void BulletManager::SyncBulletUnits(const msg::SyncBulletUnits_S2C* units)
{
    if (!units || units->units().empty())
    {
        static RepeatedError invalid;
        invalid.Write("Sync bullet units parameter is invalid!");
        return;
    }
    BulletUnitSystem* const system = EntityWorldManager::TryGetSystem<BulletUnitSystem>();
    if (!system)
        return;
    for (const msg::NetMsgBulletUnit& unit : units->units())
    {
        // Protobuf reads an unset number as 0, so this also drops entries whose id, unit or
        // influence was never filled in. The other entries of the message still go through.
        if (unit.uniqueid() == 0 || unit.unitid() <= 0 || unit.influence() <= 0)
            continue;
        system->SyncUnit(unit.ownerid(), unit.uniqueid(), unit.unitid(),
                         static_cast<std::uint8_t>(unit.influence()),
                         Vector3(unit.posx(), unit.posy(), unit.posz()));
    }
}

// Builds the product Y * X * Z of the three axis rotations, so a vector is turned about z first,
// then x, then y. The order matters: another one gives a different result as soon as two angles
// are not zero.
Quaternion BulletManager::EulerRotation(const Vector3& degrees)
{
    // Converts degrees to radians and halves them, as a quaternion holds the sine and cosine of
    // half the angle. For (0, 90, 0) the half angle is 45 degrees, which gives w = y = 0.7071 and
    // x = z = 0.
    const Vector3 half = degrees * 0.017453292f * 0.5f;
    const Vector3 s(std::sin(half.x), std::sin(half.y), std::sin(half.z));
    const Vector3 c(std::cos(half.x), std::cos(half.y), std::cos(half.z));
    // The constructor takes w first, then x, y and z, as the identity (1, 0, 0, 0) in FillSocket
    // shows.
    return Quaternion(c.x * c.y * c.z + s.x * s.y * s.z, s.x * c.y * c.z + s.y * s.z * c.x,
                      s.y * c.x * c.z - s.x * s.z * c.y, s.z * c.x * c.y - s.x * s.y * c.z);
}

} // namespace Orvane
