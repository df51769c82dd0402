/*
 * Runs the mine mode's factory and the life of its minecarts. Initialize makes the factory from
 * its table row, which sets the centre and born radius that later place minecarts. Server messages
 * then pass through AddMinecarts, which checks them, settles the ids with the pending-creation
 * record and hands the batch to the installed creator, or through RemoveMinecarts, which asks that
 * record for their destruction. The factory handle, centre, radius, creator and record are static
 * state shared by these calls, so the order of the calls matters.
 */
#include "game/field/MineManager.h"

#include "engine/base/AtLoad.h"
#include "engine/base/DateTime.h"
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/Query.h"
#include "engine/ecs/Transforms.h"
#include "engine/math/Random.h"
#include "game/core/access/EntityCommonSystem.h"
#include "game/core/lifecycle/BaseManager.h"
#include "game/core/lifecycle/EntityRemoveSystem.h"
#include "game/core/lifecycle/PendingCreations.h"
#include "game/core/lifecycle/RemovalRequests.h"
#include "game/data/MapObjectTables.h"
#include "game/data/MineMapTables.h"
#include "game/field/MineGrid.h"
#include "game/field/MinecartSystem.h"
#include "game/ground/DrawComponents.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/InfluenceComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/grid/GridComponents.h"
#include "kernel/core/ids/UniqueIdentifyManager.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/log/RepeatedError.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "kernel/world/ecs/EntityWorldManager.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace Orvane
{

using namespace Engine;

namespace
{

/// The world while it is initialised, else null.
World* LiveWorld()
{
    return EntityWorldManager::Initialized() ? &EntityWorldManager::GetWorld() : nullptr;
}

} // namespace

using MinesAndMinecarts = Query<Any<MineComponent, MinecartComponent>, Without<RemoveTag>>;

namespace
{

// Minecarts already marked with RemoveTag are left out, so one on its way out does not count as
// standing under its id.
const QueryDescription& MinecartsDescription()
{
    return Query<Any<const MinecartComponent>, Without<RemoveTag>>::Description();
}

/// Minecarts are made at once, so that none waits; the record takes the server's last word on each id.
PendingCreations& Minecarts()
{
    // Built on the first call, so it is ready whichever static initialiser or caller asks for it
    // first.
    static PendingCreations minecarts{
        "minecarts", RemovalRequests<MinecartRemoveBufElement>::ForKind<&MinecartsDescription>()};
    return minecarts;
}

/// Lists the record among the kinds as soon as the library is loaded.
const AtLoad recorded{[] { Minecarts(); }};

} // namespace

void MineManager::Initialize()
{
    CreateFactory();
}

void MineManager::Exit()
{
    // Clear leaves the factory alone; the next step then drops its handle, which lets a later
    // Initialize make a new one.
    Clear();
    DestroyFactory();
}

void MineManager::Clear()
{
    // Without an initialised world there is no entity to release, so calling this early or late
    // does nothing.
    if (!EntityWorldManager::Initialized())
        return;
    EntityRemoveManager::Release(MinesAndMinecarts::Description());
}

void MineManager::Perch()
{
    // CreateFactory makes nothing when it cannot get the factory table, so loading has to be
    // started ahead of Initialize.
    DataSOManager::Perch<MineFactorySOConfig>();
    DataSOManager::Perch<MinecartSOConfig>();
    DataSOManager::Perch<MineSOConfig>();
    DataSOManager::Perch<MO1001SOConfig>();
}

Vector3 MineManager::MinecartPosition()
{
    Xorshift random(static_cast<std::uint32_t>(DateTime::Now().Ticks()));
    Vector3 v(random.NextFloat() - 0.5f, random.NextFloat() - 0.5f, random.NextFloat() - 0.5f);
    const float lengthSq = v.x * v.x + v.y * v.y + v.z * v.z;
    // A vector too short to normalise becomes zero, which puts the minecart at the centre instead
    // of dividing by zero.
    v = lengthSq > std::numeric_limits<float>::min() ? v * (1.0f / std::sqrt(lengthSq)) : Vector3(0.0f);
    // The direction has length 1 in three dimensions and its y is then dropped, so points fall
    // inside the circle and not just on its rim. With a radius of 10, (0.6, 0.64, 0.48) gives
    // offsets of 6 and 4.8, about 7.7 from the centre.
    return {ms_Center.x + v.x * ms_BornRadius, ms_Center.y, ms_Center.z + v.z * ms_BornRadius};
}

void MineManager::FactorySwitch(bool stop)
{
    // Before the factory exists or after Exit the handle is null and the switch is ignored.
    if (ms_CoreFactory)
        EntityCommonSystem::SetComponentEnabled<MineStopTag>(ms_CoreFactory, stop);
}

void MineManager::BornMine(EntityWriterRef writer, Entity entity, const MineParameter& parameter)
{
    writer.Add(entity, MineComponent{.oreType = parameter.oreType,
                                     .oreLimit = parameter.oreLimit,
                                     .oreRemain = parameter.oreRemain});
    // The tag is added switched off, so the mine starts out free for MineFindSystem to hand out,
    // and locking it later is a mere switch.
    writer.Add<MineLockTag>(entity);
    writer.SetEnabled<MineLockTag>(entity, false);
}

void MineManager::BornMinecart(EntityWriterRef writer, Entity entity, const MinecartParameter& parameter)
{
    // The parameter's radius is plain and is squared here; the minecart starts with an empty load.
    writer.Add(entity, MinecartComponent{.level = parameter.level,
                                         .currentCapacity = 0,
                                         .limitCapacity = parameter.limitCapacity,
                                         .miningRate = parameter.miningRate,
                                         .miningRadiusSq = parameter.miningRadius * parameter.miningRadius,
                                         .miningAccumulator = 0.0f,
                                         .owner = parameter.owner});
    // Added switched off: a new minecart does not look for a mine until the tag is switched on.
    writer.Add<MineFindTag>(entity);
    writer.SetEnabled<MineFindTag>(entity, false);
}

void MineManager::AdjustMinecart(std::uint8_t influence, std::int32_t level)
{
    if (level <= 0)
        return;
    // Without a world system to take the request the upgrade is lost, not stored.
    if (MinecartSystem* const system = EntityWorldManager::TryGetSystem<MinecartSystem>())
        system->AdjustMinecart(influence, level);
}

void MineManager::RemoveMinecart(std::uint32_t uniqueID)
{
    if (uniqueID == 0)
        return;
    if (MinecartSystem* const system = EntityWorldManager::TryGetSystem<MinecartSystem>())
        system->RemoveMinecart(uniqueID);
}

void MineManager::RemoveMinecart(const IdentifyManager::Identify& minecart)
{
    // Goes straight to the entity and needs neither the mailbox nor a unique id; a null entity is
    // ignored.
    if (minecart.entity)
        EntityRemoveManager::Remove(minecart.entity);
}

namespace
{

MineManager::Creator& MinecartCreator()
{
    // Empty until SetCreator installs one. Being local to the function, it exists even when
    // SetCreator is called during static initialisation.
    static MineManager::Creator creator;
    return creator;
}

} // namespace

MineManager::Creator MineManager::SetCreator(Creator creator)
{
    return std::exchange(MinecartCreator(), std::move(creator));
}

std::vector<MineManager::Minecart> MineManager::AddMinecarts(const msg::CreateMinecarts_S2C* minecarts)
{
    std::vector<Minecart> records;
    if (!minecarts || minecarts->minecarts_size() == 0)
    {
        // Static so that one reporter sees all the repeats of this error across calls.
        static RepeatedError invalid;
        invalid.Write("Add minecarts parameter is invalid!");
        return records;
    }
    for (const msg::NetMsgMinecart& entry : minecarts->minecarts())
    {
        // A bad entry is skipped by itself; the rest of the batch still goes through.
        if (entry.uniqueid() == 0 || entry.level() <= 0)
        {
            static RepeatedError invalidEntry;
            invalidEntry.Write("Add minecarts parameter is invalid: " + std::to_string(entry.uniqueid()));
            continue;
        }
        const Vector3 position =
            entry.has_position() ? Vector3(entry.position().x(), entry.position().y(), entry.position().z())
                                 : MinecartPosition();
        // Just the low byte of the team number is kept, so 257 would become 1. The owner is the
        // factory as it stands now, which is null if none has been made.
        records.push_back({.influence = static_cast<std::uint8_t>(entry.influence() & 0xFFu),
                           .ownerID = entry.ownerid(),
                           .uniqueID = entry.uniqueid(),
                           .level = entry.level(),
                           .owner = ms_CoreFactory,
                           .position = position});
        // Raised before the minecart is made, so a listener gets the ids but cannot yet count on
        // finding the new entity.
        EventDispatcher::TriggerEvent(Events::MineEvent::AddMinecart, entry.ownerid(), entry.uniqueid());
    }
    if (records.empty())
        return records;
    // A minecart made again under an id that one still stands under takes its place.
    std::vector<std::uint32_t> ids;
    ids.reserve(records.size());
    for (const Minecart& record : records)
        ids.push_back(record.uniqueID);
    // Must come before the creator, so that the record deals with what stands under these ids
    // while the new minecarts do not exist yet.
    Minecarts().MakeNow(ids);
    // Without a creator no entity is made, though the events were raised and the records are still
    // returned.
    if (MinecartCreator())
        MinecartCreator()(records);
    return records;
}

void MineManager::RemoveMinecarts(const msg::DestroyMinecarts_S2C* minecarts)
{
    if (!minecarts || minecarts->minecarts_size() == 0)
    {
        static RepeatedError invalid;
        invalid.Write("Remove minecarts parameter is invalid!");
        return;
    }
    // Leaves before the events too, so nothing is announced when there is no minecart system.
    if (EntityWorldManager::TryGetSystem<MinecartSystem>() == nullptr)
        return;
    // The minecarts that stand now go by their entities, and not those that the server makes again under
    // their ids next.
    Minecarts().Destroy(PendingCreations::IdsOf(minecarts->minecarts()));
    // Runs over the message and not over the minecarts found, so an id under which none stood is
    // announced as well.
    for (const msg::NetMsgRemovedMinecart& entry : minecarts->minecarts())
        EventDispatcher::TriggerEvent(Events::MineEvent::RemoveMinecart, entry.ownerid(), entry.uniqueid());
}

Entity MineManager::StandingMinecart(std::uint32_t uniqueID)
{
    if (uniqueID == 0 || !EntityWorldManager::Initialized())
        return {};
    // The id is passed as a span of one that points at the parameter. Should several stand under
    // it, the first one listed is returned.
    const std::vector<EntityRemoveManager::Standing> standing =
        RemovalRequests<MinecartRemoveBufElement>::StandingUnder(EntityWorldManager::GetEntityManager(),
                                                                 MinecartsDescription(), {&uniqueID, 1});
    return standing.empty() ? Entity{} : standing.front().entity;
}

bool MineManager::GetComponent(const EntityManager& entities, Entity entity, MinecartComponent& component)
{
    // The null entity is not looked up. The output is written in either case, so no old value
    // survives a failed lookup.
    const MinecartComponent* const found = entity ? entities.Find<MinecartComponent>(entity) : nullptr;
    component = found ? *found : MinecartComponent{};
    return found != nullptr;
}

void MineManager::CreateFactory()
{
    // A second Initialize without an Exit in between keeps the existing factory.
    if (ms_CoreFactory)
        return;
    const MineFactorySOConfig* const table = DataSOManager::Get<MineFactorySOConfig>();
    const MineFactorySOData* const row = table ? table->Common() : nullptr;
    // This and the world check come before any static is changed, so a failed attempt leaves no
    // trace and Initialize can be called again.
    if (!row)
        return;
    World* const world = LiveWorld();
    if (!world)
        return;
    EntityManager& entities = world->Entities();
    ms_BornRadius = row->bornRadius;
    // The row gives a grid cell, not a position: with an origin of 0 and a cell size of 2, cell 3
    // has its centre at 2 * 3 + 1 = 7. It needs the grid settings in place by now, else default
    // ones are used.
    ms_Center = MineGrid::CellCenter(entities, row->gridPos);

    const Entity factory = entities.Create();
    BaseManager::Born(entities, factory);
    BaseManager::BornTransform(entities, factory, ms_Center, Quaternion(1.0f, 0.0f, 0.0f, 0.0f), row->scale);
    entities.Add(factory, UniqueIDComponent{UniqueIdentifyManager::GenerateID()});
    entities.Add(factory, InfluenceTag{row->influence});
    entities.Add(factory, DrawComponent{row->drawID});
    entities.Add(factory, DrawCheckComponent{.draw = false, .boundSize = Vector3(1.0f)});
    entities.Add(factory, DrawMeshComponent{});
    // The footprint claims its cells with the tag switched on here, and the dirty mark that
    // follows has the grid redrawn with them.
    MineGrid::BornOccupier(entities, factory, row->occupation);
    MineGrid::Dirty(entities);
    // Present from the start but off, so the factory runs and FactorySwitch has a tag to switch.
    entities.Add<MineStopTag>(factory);
    entities.SetEnabled<MineStopTag>(factory, false);
    // Stored last, once the entity has all its components; from here on the guard at the top stops
    // a second factory.
    ms_CoreFactory = factory;
}

} // namespace Orvane
