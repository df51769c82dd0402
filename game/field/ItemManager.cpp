#include "game/field/ItemManager.h"

#include "engine/ecs/Query.h"
#include "engine/scene/FrameTime.h"
#include "game/core/lifecycle/EntityRemoveSystem.h"
#include "game/field/ItemSystems.h"
#include "game/field/ItemTag.h"
#include "game/ground/LifecycleTags.h"
#include "kernel/core/collections/ListHeap.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/log/RepeatedError.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "kernel/world/ecs/EntityWorldManager.h"

#include <algorithm>
#include <fmt/format.h>
#include <mutex>
#include <vector>

namespace Orvane
{

using namespace Engine;

namespace
{

struct ItemState
{
    int current = 0;
    int limit = ItemManager::mc_DefaultLimit;
    /// Written and read under `locker`, since messages are queued from any thread.
    float time = 0.0f;
    std::mutex locker;
    ListHeap<ItemManager::BornElement> heap{AscendingBy(&ItemManager::BornElement::bornTime)};
    ItemManager::Creator creator;
    PendingCreations pending;
};

ItemState& State()
{
    static ItemState state;
    return state;
}

bool HasItems(const msg::CreateItems_S2C* message)
{
    return message && message->items_size() > 0;
}

} // namespace

void ItemManager::SetCreator(Creator creator)
{
    State().creator = std::move(creator);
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
        if (!IsLimit())
            AddItems(element.bornParam.get());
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
    const std::lock_guard lock(state.locker);
    state.heap.Push(BornElement{.bornTime = state.time + bornTime, .bornParam = std::move(copy)});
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
    if (state.creator)
    {
        // The newest word on an id wins also over a creation under it that still waits to be made.
        int superseded = 0;
        const std::vector<PendingCreations::Ticket> tickets =
            state.pending.AnnounceEach(message->items(), superseded);
        Decrease(superseded);
        state.creator(*message, tickets);
    }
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
    // An item still waiting to be made is not made.
    const bool cancelled = State().pending.Cancel(uniqueID);
    if (const ItemManageSystem* const system = EntityWorldManager::TryGetSystem<ItemManageSystem>())
        system->RemoveItem(uniqueID);
    else if (!cancelled)
        return;
    Decrease(1);
}

void ItemManager::FlickerItem(std::uint32_t uniqueID)
{
    if (uniqueID == 0)
        return;
    if (const ItemManageSystem* const system = EntityWorldManager::TryGetSystem<ItemManageSystem>())
        system->FlickerItem(uniqueID);
}

} // namespace Orvane
