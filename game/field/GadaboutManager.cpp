/*
 * Brings gadabouts into and out of the world on the server's messages. A creation message is
 * checked record by record, the accepted ids are reported to the Monsters record, and the batch
 * then goes to the installed creator. A destruction message goes to the same record. Single
 * removals bypass it: by id they go through GadaboutRemoveSystem, by entity straight to
 * EntityRemoveManager.
 */
#include "game/field/GadaboutManager.h"

#include "engine/base/AtLoad.h"
#include "engine/ecs/Query.h"
#include "game/core/lifecycle/EntityRemoveSystem.h"
#include "game/core/lifecycle/PendingCreations.h"
#include "game/core/lifecycle/RemovalRequests.h"
#include "game/data/MapObjectTables.h"
#include "game/field/MapObjectRemoveSystems.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/field/GadaboutComponents.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/log/RepeatedError.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "kernel/world/ecs/EntityWorldManager.h"

#include <algorithm>
#include <fmt/format.h>
#include <limits>
#include <utility>
#include <vector>

namespace Orvane
{

using namespace Engine;

namespace
{

// The function-local static is constructed on first use, so the creator can be installed even
// during static construction.
GadaboutManager::Creator& GadaboutCreator()
{
    static GadaboutManager::Creator creator;
    return creator;
}

/// Unique ids travel as signed 32-bit values elsewhere on the wire; one beyond that range is a fault.
constexpr std::uint32_t mc_MaxUniqueID = std::numeric_limits<std::int32_t>::max();

/// Monsters are made at once, so that none waits; the record takes the server's last word on each id.
PendingCreations& Monsters()
{
    static PendingCreations monsters{
        "monsters", RemovalRequests<GadaboutRemoveBufElement>::ForKind<&GadaboutManager::Description>()};
    return monsters;
}

/// Lists the record among the kinds as soon as the library is loaded.
const AtLoad recorded{[] { Monsters(); }};

} // namespace

GadaboutManager::Creator GadaboutManager::SetCreator(Creator creator)
{
    return std::exchange(GadaboutCreator(), std::move(creator));
}

const QueryDescription& GadaboutManager::Description()
{
    return Query<Any<const GadaboutStateComponent>, Without<RemoveTag>>::Description();
}

void GadaboutManager::Clear()
{
    if (!EntityWorldManager::Initialized())
        return;
    EntityRemoveManager::Release(Description());
}

void GadaboutManager::Perch()
{
    DataSOManager::Perch<GadaboutSOConfig>();
    DataSOManager::Perch<GadaboutLevelSOConfig>();
}

void GadaboutManager::Born(EntityWriterRef writer, Entity entity, const Parameter& parameter)
{
    // The distances are stored squared, so 5 becomes 25, and whoever reads these fields must
    // compare them with a squared distance.
    writer.Add(entity, GadaboutStateComponent{.ignoreDistSq = parameter.ignoreDist * parameter.ignoreDist,
                                              .chaseDistSq = parameter.chaseDist * parameter.chaseDist,
                                              .attackDistSq = parameter.attackDist * parameter.attackDist});
}

void GadaboutManager::AddGadabouts(const msg::CreateGadabouts_S2C* message)
{
    if (!message || message->gadabouts_size() == 0)
    {
        // Static, so that the object lasts from one call to the next and can know of earlier
        // errors.
        static RepeatedError invalid;
        invalid.Write("Add gadabouts parameter is invalid!");
        return;
    }
    std::vector<Gadabout> gadabouts;
    gadabouts.reserve(static_cast<std::size_t>(message->gadabouts_size()));
    for (const msg::NetMsgGadabout& record : message->gadabouts())
    {
        // Only accepted records are searched, so the first valid record of an id wins, while a
        // refused one does not block a later valid record with the same id. The scan is linear for
        // each record, which makes the cost grow with the square of the batch size.
        const bool duplicate = std::ranges::any_of(
            gadabouts, [&](const Gadabout& taken) { return taken.uniqueID == record.uniqueid(); });
        // The position must be tested for presence, because protobuf returns a default message
        // with zero coordinates for an absent one, and the gadabout would appear at the origin.
        // Ids above 2147483647 are refused because they do not fit a signed 32-bit value.
        if (record.uniqueid() == 0 || record.uniqueid() > mc_MaxUniqueID || record.configid() <= 0 ||
            record.level() <= 0 || !record.has_position() || duplicate)
        {
            static RepeatedError invalidRecord;
            invalidRecord.Write(fmt::format("Add gadabouts parameter is invalid: {}", record.uniqueid()));
            // A refused record costs only itself; the rest of the message is still used.
            continue;
        }
        gadabouts.push_back(Gadabout{
            .influence = static_cast<std::uint8_t>(record.influence() & 0xFFu),
            .ownerID = record.ownerid(),
            .uniqueID = record.uniqueid(),
            .configID = record.configid(),
            .level = record.level(),
            .position = Vector3(record.position().x(), record.position().y(), record.position().z())});
    }
    if (gadabouts.empty())
        return;
    // A gadabout made again under an id that one still stands under takes its place.
    std::vector<std::uint32_t> ids;
    ids.reserve(gadabouts.size());
    for (const Gadabout& gadabout : gadabouts)
        ids.push_back(gadabout.uniqueID);
    // The record is told before the creator runs. At this point a gadabout found under one of the
    // ids can only be an earlier one, whereas after the creator's call the new one could be found
    // too.
    Monsters().MakeNow(ids);
    if (GadaboutCreator())
        GadaboutCreator()(gadabouts);
}

void GadaboutManager::RemoveGadabouts(const msg::DestroyGadabouts_S2C* message)
{
    if (!message || message->gadabouts_size() == 0)
    {
        static RepeatedError invalid;
        invalid.Write("Remove gadabouts parameter is invalid!");
        return;
    }
    // Without the remove system the call ends before the Monsters record hears of the ids, so the
    // record does not change either.
    if (EntityWorldManager::TryGetSystem<GadaboutRemoveSystem>() == nullptr)
        return;
    // The monsters that stand now go by their entities, and not those that the server makes again under
    // their ids next.
    const std::vector<std::uint32_t> ids(message->gadabouts().begin(), message->gadabouts().end());
    Monsters().Destroy(ids);
}

void GadaboutManager::RemoveGadabout(std::uint32_t uniqueID)
{
    if (uniqueID == 0)
        return;
    // Unlike the message path, this does not tell the Monsters record; it only hands the id to the
    // system, if there is one.
    if (const GadaboutRemoveSystem* const system = EntityWorldManager::TryGetSystem<GadaboutRemoveSystem>())
        system->RemoveGadabout(uniqueID);
}

void GadaboutManager::RemoveGadabout(const IdentifyManager::Identify& identify)
{
    // The caller already holds the entity, so no unique id is looked up. An identify without an
    // entity is ignored.
    if (identify.entity)
        EntityRemoveManager::Remove(identify.entity);
}

} // namespace Orvane
