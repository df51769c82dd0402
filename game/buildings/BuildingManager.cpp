/*
 * Carries out creation and destruction messages for buildings and keeps their count in step. A
 * delayed message waits in a heap ordered by due time until the tick pops it; an immediate one
 * skips the heap. Both ways settle with the pending creations which entries are wanted, clear the
 * effects and panels of buildings being replaced, and then call the creator, if one is installed,
 * to compose the entities. The clock and the heap share one lock because messages may be queued
 * from any thread; the count and the creator are used without it.
 */
#include "game/buildings/BuildingManager.h"

#include "engine/base/AtLoad.h"
#include "engine/ecs/Query.h"
#include "engine/scene/FrameTime.h"
#include "game/buildings/BuildingEffectManager.h"
#include "game/buildings/BuildingSystems.h"
#include "game/bullets/BulletManager.h"
#include "game/combat/HealthZeroKinds.h"
#include "game/core/access/EntityCommonSystem.h"
#include "game/core/elements/PlayerSelfDatabase.h"
#include "game/core/lifecycle/EntityRemoveSystem.h"
#include "game/core/lifecycle/RemovalRequests.h"
#include "game/grid/GridRangeManager.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/buildings/BuildingBufElements.h"
#include "game/ground/buildings/GarrisonSlots.h"
#include "game/movement/MoveManager.h"
#include "game/targets/TargetManager.h"
#include "kernel/core/collections/ListHeap.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/log/RepeatedError.h"
#include "kernel/core/pools/ListPool.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "kernel/world/ecs/EntityWorldManager.h"

#include <algorithm>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

namespace Orvane
{

using namespace Engine;

namespace
{

const HealthZeroKind<BuildingComponent> buildingHealthZero{&BuildingManager::RemoveBuilding};

struct ManagerState
{
    int current = 0;
    /// The manager's clock; written and read under `locker`, since queueing may come from any thread.
    float time = 0.0f;
    std::mutex locker;
    ListHeap<BuildingManager::BornElement> heap{AscendingBy(&BuildingManager::BornElement::bornTime)};
    BuildingManager::Creator creator;
    PendingCreations pending{
        "buildings", RemovalRequests<BuildingRemoveBufElement>::ForKind<&BuildingManager::Description>()};
};

// Built at the first call, so that static objects can use it while the library loads, as
// `recorded` does.
ManagerState& State()
{
    static ManagerState state;
    return state;
}

// Sends the same closing event as an owner leaving the range, with owner 0 and the origin, since
// no owner takes part here.
void ClosePanel(std::uint32_t uniqueID)
{
    EventDispatcher::TriggerEvent(Events::BuildingEvent::OwnerPanel, false, uniqueID, std::uint32_t{0},
                                  Vector3(0.0f));
}

/// The buildings that went to make room for new ones under their ids: their panels close and their effects
/// go back; the count of them.
int Replaced(std::span<const std::uint32_t> replaced)
{
    for (const std::uint32_t uniqueID : replaced)
    {
        BuildingEffectManager::RemoveEffect(uniqueID);
        ClosePanel(uniqueID);
    }
    return static_cast<int>(replaced.size());
}

/// Lists the record among the kinds as soon as the library is loaded.
const AtLoad recorded{[] { State(); }};

} // namespace

BuildingManager::Creator BuildingManager::SetCreator(Creator creator)
{
    return std::exchange(State().creator, std::move(creator));
}

PendingCreations& BuildingManager::Pending()
{
    return State().pending;
}

const QueryDescription& BuildingManager::Description()
{
    return Query<Any<const BuildingComponent>, Without<RemoveTag>>::Description();
}

void BuildingManager::Exit()
{
    BuildingEffectManager::Exit();
    Clear();
}

void BuildingManager::Clear()
{
    ManagerState& state = State();
    {
        // Due times are measured on this clock, so heap and clock are reset together: an element
        // due at 12 that outlived the reset to 0 would wait another 12 seconds.
        const std::scoped_lock lock(state.locker);
        state.heap.Clear();
        state.time = 0.0f;
    }
    state.pending.Clear();
    if (EntityWorldManager::Initialized())
        EntityRemoveManager::Release(Description());
    state.current = 0;
}

int BuildingManager::BuildingCount()
{
    return State().current;
}

void BuildingManager::Increase(int count)
{
    State().current += count;
}

void BuildingManager::Decrease(int count)
{
    ManagerState& state = State();
    // With 2 counted, a decrease by 5 leaves 0 and not -3.
    state.current = std::max(0, state.current - count);
}

void BuildingManager::AddQueue(const msg::CreateBuildings_S2C* message, float delay)
{
    if (message == nullptr || message->buildings_size() == 0)
    {
        LogManager::Error("Add buildings queue parameter is invalid!");
        return;
    }
    // The queued element outlives this call, so it holds its own copy of the message; copying
    // before the lock is taken keeps other threads from waiting on it.
    auto copy = std::make_shared<const msg::CreateBuildings_S2C>(*message);
    ManagerState& state = State();
    // The creations wait on the clock under tickets, so that a removal in the meantime cancels them.
    PendingCreations::Created queued = state.pending.Queue(PendingCreations::IdsOf(message->buildings()));
    const std::scoped_lock lock(state.locker);
    // At clock 10 a delay of 2.5 makes the message due at the first tick that brings the clock to
    // 12.5 or later; a delay of 0 means the next tick. The superseded number travels along because
    // the count is not guarded by the lock: `Tick` takes it off.
    state.heap.Push(BornElement{.bornTime = state.time + delay,
                                .bornParam = std::move(copy),
                                .tickets = std::move(queued.tickets),
                                .superseded = queued.superseded});
}

void BuildingManager::Tick()
{
    ManagerState& state = State();
    ScratchList<BornElement> due;
    {
        // Due elements are only popped under the lock; a creator that queued another message while
        // it was held would wait on a lock of its own thread.
        const std::scoped_lock lock(state.locker);
        state.time += FrameTime::Delta();
        while (state.heap.Count() > 0 && state.heap[0].bornTime <= state.time)
            due->push_back(state.heap.Pop());
    }
    // Creation reaches the world and the pools, so it runs outside the lock. Of each message only the entries
    // that no later word on their ids has withdrawn or made again are made.
    for (const BornElement& element : *due)
    {
        Decrease(element.superseded);
        const std::vector<std::uint32_t> ids = PendingCreations::IdsOf(element.bornParam->buildings());
        if (!state.creator)
        {
            // Without a creator nobody claims the tickets, so they go back first and
            // `AddBuildings` then enters the same ids anew.
            state.pending.GiveBack(ids, element.tickets);
            AddBuildings(element.bornParam.get());
            continue;
        }
        // The creator gets the whole message with every ticket, and its claims fail for the
        // withdrawn entries. Of three entries with one withdrawn, `wanted.count` is 2 and the
        // count rises by 2.
        const PendingCreations::Due wanted = state.pending.Hand(ids, element.tickets);
        if (wanted.count == 0)
            continue;
        // The old effects must go before the creator runs: they are kept by building id, so
        // clearing them afterwards could take the new building's effect, and a new one is refused
        // while the old is still entered.
        Decrease(Replaced(wanted.replaced));
        state.creator(*element.bornParam, element.tickets);
        Increase(wanted.count);
    }
    due->clear();
}

void BuildingManager::AddBuildings(const msg::CreateBuildings_S2C* message)
{
    if (message == nullptr || message->buildings_size() == 0)
    {
        static RepeatedError invalid;
        invalid.Write("Add buildings parameter is invalid!");
        return;
    }
    // A building made again under an id that one still stands under takes its place: the server's word is
    // the newer, also over a creation under it that still waits to be made.
    ManagerState& state = State();
    const std::vector<std::uint32_t> ids = PendingCreations::IdsOf(message->buildings());
    const PendingCreations::Created created =
        state.creator ? state.pending.Create(ids) : state.pending.MakeNow(ids);
    // With 10 counted, a message of three that replaces one standing building and supersedes one
    // counted creation lowers the count to 8 and then raises it to 11. Entries are counted here,
    // as they are handed over, and not when their entities appear.
    Decrease(Replaced(created.replaced) + created.superseded);
    if (state.creator)
        state.creator(*message, created.tickets);
    Increase(message->buildings_size());
}

// The pending creations take the ids first, to remove what stands and cancel what waits; effects
// and panels follow. Of five entries, two of which only waited on the clock, the count falls by 3.
void BuildingManager::RemoveBuildings(const msg::DestroyBuildings_S2C* message)
{
    if (message == nullptr || message->buildings_size() == 0)
    {
        static RepeatedError invalid;
        invalid.Write("Remove buildings parameter is invalid!");
        return;
    }
    // The buildings that stand now go by their entities, and not those that the server makes again under
    // their ids next; a building still waiting to be made is not made.
    const std::vector<std::uint32_t> ids(message->buildings().begin(), message->buildings().end());
    const PendingCreations::Withdrawn withdrawn = State().pending.Destroy(ids);
    if (EntityWorldManager::TryGetSystem<BuildingSystem>() != nullptr)
    {
        for (const std::uint32_t uniqueID : ids)
        {
            BuildingEffectManager::RemoveEffect(uniqueID);
            ClosePanel(uniqueID);
        }
    }
    // Nothing was counted yet for a building that only waited on the clock.
    Decrease(message->buildings_size() - withdrawn.uncounted);
}

void BuildingManager::RemoveBuilding(const IdentifyManager::Identify& building)
{
    BuildingEffectManager::RemoveEffect(building.uniqueID);
    if (building.uniqueID == 0)
        return;
    const BuildingSystem* const system = EntityWorldManager::TryGetSystem<BuildingSystem>();
    if (system == nullptr)
        return;
    system->RemoveBuilding(building.uniqueID);
    ClosePanel(building.uniqueID);
    Decrease(1);
    // `Born` adds a range for a building of the local player, so the ranges are marked dirty once
    // a building goes.
    GridRangeManager::Dirty();
}

void BuildingManager::Behaviors(const msg::SyncBuildingBehaviors_S2C* message)
{
    if (message == nullptr || message->behaviors_size() == 0)
    {
        static RepeatedError invalid;
        invalid.Write("Sync building behavior parameter is invalid!");
        return;
    }
    if (EntityWorldManager::TryGetSystem<BuildingSystem>() == nullptr)
        return;
    // `Behavior` skips an entry with an id or level it refuses, or with a target it cannot find,
    // on its own; the rest still run, in message order.
    for (const msg::NetMsgBuildingBehavior& behavior : message->behaviors())
    {
        Behavior(behavior.eventtype(), behavior.buildingconfigid(), behavior.buildinglevel(),
                 behavior.buildinguniqueid(), behavior.targetuniqueid());
    }
}

void BuildingManager::Behavior(std::int32_t eventType, std::int32_t buildingConfigID,
                               std::int32_t buildingLevel, std::uint32_t buildingUniqueID,
                               std::uint32_t targetUniqueID)
{
    if (buildingConfigID <= 0 || buildingLevel <= 0 || buildingUniqueID == 0 || targetUniqueID == 0)
        return;
    const BuildingSystem* const system = EntityWorldManager::TryGetSystem<BuildingSystem>();
    if (system == nullptr)
        return;
    Entity entity;
    Vector3 position{0.0f};
    // The message names the target only by its id; entity and position are looked up here, and an
    // event for a target not found is dropped.
    if (!EntityCommonSystem::QueryEntity(targetUniqueID, entity, position))
        return;
    system->Behavior(static_cast<BuildingEventType>(eventType), buildingConfigID, buildingLevel,
                     buildingUniqueID, targetUniqueID, entity, position);
}

void BuildingManager::Born(EntityWriterRef writer, Entity entity, const Parameter& parameter)
{
    const bool isPlayer = PlayerSelfDatabase::IsPlayer(parameter.ownerID);
    TargetManager::BornLayer(writer, entity, parameter.selfLayer);
    writer.Add<BuildingTargetBufElement>(entity);
    writer.Add(entity, BuildingComponent{.ownerID = parameter.ownerID,
                                         .uniqueID = parameter.uniqueID,
                                         .configID = parameter.configID,
                                         .level = parameter.level,
                                         .classify = parameter.classify,
                                         .occupation = parameter.occupation,
                                         .triggerMode = parameter.triggerMode,
                                         .targetLayers = parameter.targetLayers,
                                         .viewRadius = parameter.viewRadius,
                                         .viewBlind = parameter.viewBlind,
                                         .ownerRadius = parameter.ownerRadius});

    // Both rows are needed: an attacking building with unit 12 and socket 0 gets no bullet unit.
    if (parameter.behavior == BuildingBehavior::Attack && parameter.unitID >= 1 && parameter.socketID >= 1)
    {
        BulletManager::UnitParameter unit{.influence = parameter.influence,
                                          .ownerID = parameter.ownerID,
                                          .unitConfigID = parameter.unitID,
                                          .socketConfigID = parameter.socketID};
        bool known = true;
        // In a local battle the unit gets the component whoever owns it. In a networked one the
        // local player's unit gets the component and is marked `self`, while another owner's gets
        // the sync buffer instead. Any other mode gives no unit at all.
        switch (parameter.battleMode)
        {
        case BuildingBattleMode::Local:
            unit.addComponent = true;
            break;
        case BuildingBattleMode::Network:
            unit.addComponent = isPlayer;
            unit.addSyncBuf = !isPlayer;
            unit.self = isPlayer;
            break;
        default:
            known = false;
            break;
        }
        // An automatic turret also gets the swing movement; a targeting one gets the unit alone,
        // and any other attack mode neither.
        if (known && parameter.attackMode == BuildingAttackMode::Auto)
        {
            BulletManager::FillAutoUnit(writer, entity, unit);
            MoveManager::BornSwing(writer, entity, parameter.baseRot, parameter.swingSpeed,
                                   parameter.swingAngle);
        }
        else if (known && parameter.attackMode == BuildingAttackMode::Target)
        {
            BulletManager::FillUnit(writer, entity, unit);
        }
    }

    if (isPlayer)
        GridRangeManager::AddRange(parameter.gridPos);
}

void BuildingManager::Reset(Entity entity)
{
    EntityCommonSystem::ClearBufferElement<BuildingTargetBufElement>(entity);
}

void BuildingManager::BornGarrison(EntityWriterRef writer, Entity entity, const GarrisonParameter& parameter)
{
    BuildingGarrisonComponent garrison{.guard = true, .garrisonLimit = parameter.garrisonLimit};
    // The slots are filled in before the component goes to the writer, so that it is added
    // complete with guard, limit and slots.
    CopyGarrisonSlots(parameter, garrison);
    writer.Add(entity, garrison);
}

} // namespace Orvane
