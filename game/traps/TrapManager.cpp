/*
 * Keeps the shared bookkeeping of traps: the callback that makes them, the creations still waiting
 * and a running count. Add and remove messages pass through the pending record, which settles what
 * happens to traps under the same ids, and then adjust the count. The count follows these messages
 * and is not read from the world, so a new path that adds or removes traps has to adjust it as
 * well. Triggers and status changes are handed on to the trap system and are dropped while there
 * is none.
 */
#include "game/traps/TrapManager.h"

#include "engine/base/AtLoad.h"
#include "engine/ecs/Query.h"
#include "game/core/lifecycle/EntityRemoveSystem.h"
#include "game/core/lifecycle/RemovalRequests.h"
#include "game/ground/LifecycleTags.h"
#include "game/traps/TrapBufElements.h"
#include "game/traps/TrapSystems.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/log/RepeatedError.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "kernel/world/ecs/EntityWorldManager.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Orvane
{

using namespace Engine;

namespace
{

struct TrapState
{
    TrapManager::Creator creator;
    PendingCreations pending{"traps",
                             RemovalRequests<TrapRemoveBufElement>::ForKind<&TrapManager::Description>()};
    int current = 0;
};

TrapState& State()
{
    // Built on first use, so it is ready even when other load-time code calls in before this
    // file's own statics are set up.
    static TrapState state;
    return state;
}

/// Lists the record among the kinds as soon as the library is loaded.
const AtLoad recorded{[] { State(); }};

} // namespace

TrapManager::Creator TrapManager::SetCreator(Creator creator)
{
    // Hands back the previous creator, so that a caller can restore it later.
    return std::exchange(State().creator, std::move(creator));
}

PendingCreations& TrapManager::Pending()
{
    return State().pending;
}

const QueryDescription& TrapManager::Description()
{
    // Either component is enough, which takes in traps that carry the tag alone. Those already
    // switched to removal are left out.
    return Query<Any<const TrapComponent, const TrapTag>, Without<RemoveTag>>::Description();
}

void TrapManager::Clear()
{
    // Waiting creations are dropped even without a world; the entities can be released only when
    // one exists. The creator stays set.
    State().pending.Clear();
    if (EntityWorldManager::Initialized())
        EntityRemoveManager::Release(Description());
    State().current = 0;
}

int TrapManager::TrapCount()
{
    return State().current;
}

void TrapManager::Increase(int count)
{
    // A negative count is accepted, and the total still stops at 0.
    State().current = std::max(0, State().current + count);
}

void TrapManager::Decrease(int count)
{
    // With 2 counted, taking away 5 leaves 0 and not -3, so later additions count up from 0.
    State().current = std::max(0, State().current - count);
}

void TrapManager::AddTraps(const msg::CreateTraps_S2C* traps)
{
    if (!traps || traps->traps_size() == 0)
    {
        // Static, so that repeated bad calls share one error object.
        static RepeatedError invalid;
        invalid.Write("Add traps parameter is invalid!");
        return;
    }
    // A trap made again under an id that one still stands under takes its place, and the newest word on an
    // id wins also over a creation under it that still waits to be made.
    const std::vector<std::uint32_t> ids = PendingCreations::IdsOf(traps->traps());
    TrapState& state = State();
    // Comes before the creator runs, because the creator needs the tickets issued here.
    const PendingCreations::Created created =
        state.creator ? state.pending.Create(ids) : state.pending.MakeNow(ids);
    // Traps that give way leave the count before the new ones enter it. From 10, a message of 3
    // that replaces one standing trap and supersedes one waiting gives 10 - 2 + 3 = 11.
    Decrease(static_cast<int>(created.replaced.size()) + created.superseded);
    if (state.creator)
        state.creator(*traps, created.tickets);
    Increase(traps->traps_size());
}

void TrapManager::RemoveTraps(const msg::DestroyTraps_S2C* traps)
{
    if (!traps || traps->traps_size() == 0)
    {
        static RepeatedError invalid;
        invalid.Write("Remove traps parameter is invalid!");
        return;
    }
    // The traps that stand now go by their entities, and not those that the server makes again under their
    // ids next; a trap still waiting to be made is not made.
    const std::vector<std::uint32_t> ids(traps->traps().begin(), traps->traps().end());
    State().pending.Destroy(ids);
    // Goes by the length of the message, as the increase in AddTraps does.
    Decrease(traps->traps_size());
}

void TrapManager::RemoveTrap(std::uint32_t uniqueID)
{
    if (uniqueID == 0)
        return;
    // The system serves here just as a sign that traps are running; without it neither the pending
    // record nor the count changes.
    if (EntityWorldManager::TryGetSystem<TrapSystem>() != nullptr)
    {
        State().pending.Destroy({&uniqueID, 1});
        Decrease(1);
    }
}

void TrapManager::TriggerTrap(std::int32_t trapConfigID, std::uint32_t trapUniqueID,
                              std::uint32_t targetUniqueID)
{
    // An id of 0 stands for none, so an incomplete trigger ends here and never reaches the system.
    if (trapConfigID <= 0 || trapUniqueID == 0 || targetUniqueID == 0)
        return;
    if (const TrapSystem* const system = EntityWorldManager::TryGetSystem<TrapSystem>())
        system->TriggerTrap(trapConfigID, trapUniqueID, targetUniqueID);
}

void TrapManager::ChangeTargetStatus(std::uint32_t uniqueID, std::uint8_t influence, TrapTargetStatus status)
{
    if (uniqueID == 0)
        return;
    if (const TrapSystem* const system = EntityWorldManager::TryGetSystem<TrapSystem>())
        system->ChangeTargetStatus(uniqueID, influence, status);
}

void TrapManager::Born(EntityWriterRef writer, Entity entity, const Parameter& parameter)
{
    // The values are copied unchecked. The caller must pass the entity's own unique id, since
    // TrapComponent promises that the two are equal.
    writer.Add(entity, TrapComponent{.ownerID = parameter.ownerID,
                                     .uniqueID = parameter.uniqueID,
                                     .configID = parameter.configID,
                                     .triggerMode = parameter.triggerMode,
                                     .solveMode = parameter.solveMode,
                                     .triggerRadius = parameter.triggerRadius,
                                     .solveRadius = parameter.solveRadius,
                                     .triggerDuration = parameter.triggerDuration,
                                     .restartInterval = parameter.restartInterval});
}

} // namespace Orvane
