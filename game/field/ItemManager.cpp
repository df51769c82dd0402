#include "game/field/ItemManager.h"

#include "engine/base/AtLoad.h"
#include "engine/ecs/Query.h"
#include "engine/scene/FrameTime.h"
#include "game/core/lifecycle/EntityRemoveSystem.h"
#include "game/core/lifecycle/RemovalRequests.h"
#include "game/field/ItemSystems.h"
#include "game/field/ItemTag.h"
#include "game/ground/DieTag.h"
#include "game/ground/LifecycleTags.h"
#include "kernel/core/collections/ListHeap.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/log/RepeatedError.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "kernel/world/ecs/EntityWorldManager.h"

#include <algorithm>
#include <fmt/format.h>
#include <mutex>
#include <utility>
#include <vector>

namespace Orvane
{

using namespace Engine;

namespace
{

/// The items that a removal may take: a dying item leaves by its own path.
const QueryDescription& RemovableItems()
{
    return Query<Any<const ItemTag>, Without<RemoveTag, DieTag>>::Description();
}

struct ItemState
{
    int current = 0;
    int limit = ItemManager::mc_DefaultLimit;
    /// Written and read under `locker`, since messages are queued from any thread.
    float time = 0.0f;
    std::mutex locker;
    ListHeap<ItemManager::BornElement> heap{AscendingBy(&ItemManager::BornElement::bornTime)};
    ItemManager::Creator creator;
    PendingCreations pending{"items", RemovalRequests<ItemRemoveBufElement>::ForKind<&RemovableItems>()};
};

ItemState& State()
{
    static ItemState state;
    return state;
}

/// Lists the record among the kinds as soon as the library is loaded.
const AtLoad recorded{[] { State(); }};

bool HasItems(const msg::CreateItems_S2C* message)
{
    return message && message->items_size() > 0;
}

} // namespace

ItemManager::Creator ItemManager::SetCreator(Creator creator)
{
    return std::exchange(State().creator, std::move(creator));
}

PendingCreations& ItemManager::Pending()
{
    return State().pending;
}

const QueryDescription& ItemManager::Description()
{
    return Query<Any<const ItemTag>, Without<RemoveTag>>::Description();
}

void ItemManager::Clear()
{
    ClearHeap();
    State().pending.Clear();
    if (EntityWorldManager::Initialized())
        EntityRemoveManager::Release(Description());
    ItemState& state = State();
    state.current = 0;
    const std::lock_guard lock(state.locker);
    state.time = 0.0f;
}

void ItemManager::ClearHeap()
{
    ItemState& state = State();
    const std::lock_guard lock(state.locker);
    state.heap.Clear();
}

void ItemManager::Tick()
{
    HandleQueue(FrameTime::Delta());
}

void ItemManager::HandleQueue(float deltaTime)
{
    {
        ItemState& state = State();
        const std::lock_guard lock(state.locker);
        state.time += deltaTime;
    }
    HandleBornHeap();
}

void ItemManager::HandleBornHeap()
{
    ItemState& state = State();
    std::vector<BornElement> due;
    {
        const std::lock_guard lock(state.locker);
        while (state.heap.Count() > 0 && state.heap[0].bornTime <= state.time)
            due.push_back(state.heap.Pop());
    }
    // Created outside the lock: a creator may queue more.
    for (const BornElement& element : due)
    {
        Decrease(element.superseded);
        const std::vector<std::uint32_t> ids = PendingCreations::IdsOf(element.bornParam->items());
        if (IsLimit() || !state.creator)
        {
            state.pending.GiveBack(ids, element.tickets);
            if (!IsLimit())
                AddItems(element.bornParam.get());
            continue;
        }
        // Only the entries that are still the server's last word on their ids are made.
        const PendingCreations::Due wanted = state.pending.Hand(ids, element.tickets);
        if (wanted.count == 0)
            continue;
        Decrease(static_cast<int>(wanted.replaced.size()));
        state.creator(*element.bornParam, element.tickets);
        Increase(wanted.count);
    }
}

float ItemManager::Time()
{
    ItemState& state = State();
    const std::lock_guard lock(state.locker);
    return state.time;
}

void ItemManager::AddQueue(float bornTime, const msg::CreateItems_S2C* message)
{
    if (!HasItems(message))
    {
        LogManager::Error("Add queue parameter is invalid!", true);
        return;
    }
    auto copy = std::make_shared<const msg::CreateItems_S2C>(*message);
    ItemState& state = State();
    // The creations wait on the clock under tickets, so that a removal in the meantime cancels them.
    PendingCreations::Created queued = state.pending.Queue(PendingCreations::IdsOf(message->items()));
    const std::lock_guard lock(state.locker);
    state.heap.Push(BornElement{.bornTime = state.time + bornTime,
                                .bornParam = std::move(copy),
                                .tickets = std::move(queued.tickets),
                                .superseded = queued.superseded});
}

void ItemManager::AddItems(const msg::CreateItems_S2C* message)
{
    if (!HasItems(message))
    {
        static RepeatedError invalid;
        invalid.Write("Add items parameter is invalid!");
        return;
    }
    ItemState& state = State();
    // An item made again under an id that one still lies under takes its place, and the newest word on an
    // id wins also over a creation under it that still waits to be made.
    const std::vector<std::uint32_t> ids = PendingCreations::IdsOf(message->items());
    const PendingCreations::Created created =
        state.creator ? state.pending.Create(ids) : state.pending.MakeNow(ids);
    Decrease(static_cast<int>(created.replaced.size()) + created.superseded);
    if (state.creator)
        state.creator(*message, created.tickets);
    Increase(message->items_size());
}

void ItemManager::SetItemLimit(int limit)
{
    if (limit > 0)
        State().limit = limit;
}

int ItemManager::ItemLimit()
{
    return State().limit;
}

int ItemManager::ItemCount()
{
    return State().current;
}

void ItemManager::Increase(int count)
{
    if (count < 0)
    {
        LogManager::Error(fmt::format("Item count to add is negative: {}", count));
        return;
    }
    State().current += count;
}

void ItemManager::Decrease(int count)
{
    if (count < 0)
    {
        LogManager::Error(fmt::format("Item count to take off is negative: {}", count));
        return;
    }
    State().current = std::max(0, State().current - count);
}

void ItemManager::RemoveItem(std::uint32_t uniqueID)
{
    if (uniqueID == 0)
        return;
    if (EntityWorldManager::TryGetSystem<ItemManageSystem>() == nullptr &&
        !State().pending.IsWaiting(uniqueID))
        return;
    // An item still waiting to be made is not made; one that lies goes by its entity, and not one that the
    // server makes again under its id next. Nothing was counted yet for an item that only waited on the
    // clock.
    Decrease(1 - State().pending.Destroy({&uniqueID, 1}).uncounted);
}

std::vector<std::uint32_t> ItemManager::Waiting()
{
    return State().pending.Waiting();
}

void ItemManager::FlickerItem(std::uint32_t uniqueID)
{
    if (uniqueID == 0)
        return;
    if (const ItemManageSystem* const system = EntityWorldManager::TryGetSystem<ItemManageSystem>())
        system->FlickerItem(uniqueID);
}

} // namespace Orvane
