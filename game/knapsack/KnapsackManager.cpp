/*
 * Keeps a fixed row of slots, each with one stack of items, and an index from item type to the
 * slots that hold it. `KnapsackManager` owns the slots, checks slot numbers and sends events after
 * a change, while `KnapsackSlot` applies the stacking rules and calls back into the manager to
 * keep the index right. A filled slot stands in the index once, under the type in its
 * `m_RegisteredType`. The slots are made when the configuration arrives, so slot numbers are
 * refused until then.
 */
#include "game/knapsack/KnapsackManager.h"

#include "kernel/core/log/LogManager.h"
#include "kernel/core/runtime/Utils.h"
#include "kernel/core/time/DateTimeUtils.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/UIGlobalSOConfig.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"

#include <boost/core/demangle.hpp>
#include <fmt/format.h>

#include <typeinfo>

namespace Orvane
{

using namespace Engine;

void KnapsackItemBase::Signature(int itemID)
{
    if (itemID < 1)
    {
        LogManager::Error(fmt::format("The knapsack itemID is invalid: {}", itemID));
        return;
    }
    m_ItemID = itemID;
    // The row may arrive after the item is gone. The weak pointer tells the callback so before it
    // touches `this`, and must be checked first.
    const std::weak_ptr<char> life = m_Life;
    DataSOManager::AsyncGet<KnapsackItemSOConfig>([this, life](const KnapsackItemSOConfig& config) {
        if (life.expired())
            return;
        // The id is read when the row arrives, so after a second call to `Signature` an earlier
        // callback also looks up the newer id. Until then the type and the stack limit keep their
        // former values.
        const KnapsackItemSOData* row = config.Get(m_ItemID);
        if (!row)
        {
            LogManager::Error(
                fmt::format("No data can be found in the knapsack item soConfig: {}", m_ItemID));
            return;
        }
        m_ItemType = row->itemType;
        m_MaxStack = row->maxStack;
    });
}

std::string KnapsackSlot::ItemName() const
{
    if (!item)
        return {};
    // The name comes from the item's dynamic type without its namespaces, so `Orvane::Sword` gives
    // `Sword`.
    const std::string name = boost::core::demangle(typeid(*item).name());
    const std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

bool KnapsackSlot::CanAddItem(const IKnapsackItem* kItem) const
{
    if (!kItem)
        return false;
    if (IsEmpty())
        return true;
    // This only tells whether there is room for at least one more; `AddItem` checks the full
    // count.
    return item->CanStack(kItem) && amount < item->MaxStack();
}

// Adds the whole count or nothing: with 7 held and a limit of 10, adding 3 works and adding 4
// changes nothing.
bool KnapsackSlot::AddItem(std::shared_ptr<IKnapsackItem> kItem, std::int64_t itemId, int count)
{
    if (!kItem || count <= 0 || !CanAddItem(kItem.get()))
        return false;
    // In 64 bits, so that a huge count cannot wrap round to a sum that fits.
    if (static_cast<std::int64_t>(amount) + count > kItem->MaxStack())
        return false;
    // This comes before the item and the amount are set, while the slot still counts as empty.
    // Registering again for a later addition would list the slot twice.
    if (IsEmpty())
        KnapsackManager::RegisterSlot(kItem->ItemType(), this);
    // When stacking, the incoming object replaces the held one, and the stored time below is
    // renewed as well.
    item = std::move(kItem);
    id = itemId;
    amount += count;
    storedTime = DateTimeUtils::CurrentDateTime();
    LogManager::Debug(fmt::format("KnapsackSlot( {} ) add item: {} a={} t={}", m_SlotIndex, ItemName(),
                                  amount, storedTime.ToString()));
    return true;
}

void KnapsackSlot::SetItem(int count)
{
    if (count < 1 || IsEmpty())
        return;
    // Replaces the amount and does not add to it. The item stays, so the index needs no change.
    amount = count;
    LogManager::Debug(fmt::format("KnapsackSlot( {} ) set item: {} a={} t={}", m_SlotIndex, item->ItemID(),
                                  amount, storedTime.ToString()));
}

// The meaning of the result depends on `isEmpty`. From a stack of 5, removing 3 returns the 2 that
// are left, with `isEmpty` false; removing 8 empties the slot and returns the 3 that were missing,
// with `isEmpty` true.
int KnapsackSlot::RemoveItem(int count, bool& isEmpty)
{
    isEmpty = false;
    if (count <= 0 || IsEmpty())
        return count;
    if (count < amount)
    {
        amount -= count;
        LogManager::Debug(
            fmt::format("KnapsackSlot( {} ) remove item: {} a={}", m_SlotIndex, ItemName(), amount));
        return amount;
    }
    const int missing = count - amount;
    // The type noted at registration finds the right list even if the item's own type has changed
    // since, as it can when its row arrives late.
    KnapsackManager::UnregisterSlot(m_RegisteredType, this);
    amount = 0;
    item = nullptr;
    isEmpty = true;
    LogManager::Debug(fmt::format("KnapsackSlot( {} ) remove item and is empty slot", m_SlotIndex));
    return missing;
}

void KnapsackSlot::SwopSlot(KnapsackSlot* slot)
{
    if (!slot || slot == this || (IsEmpty() && slot->IsEmpty()))
        return;
    // Both slots leave the index before the contents move and join it again afterwards, under the
    // type of what they then hold. A slot that ends up empty stays out of it.
    if (!IsEmpty())
        KnapsackManager::UnregisterSlot(m_RegisteredType, this);
    if (!slot->IsEmpty())
        KnapsackManager::UnregisterSlot(slot->m_RegisteredType, slot);
    std::swap(item, slot->item);
    std::swap(amount, slot->amount);
    std::swap(storedTime, slot->storedTime);
    if (!IsEmpty())
        KnapsackManager::RegisterSlot(item->ItemType(), this);
    if (!slot->IsEmpty())
        KnapsackManager::RegisterSlot(slot->item->ItemType(), slot);
    LogManager::Debug(fmt::format("KnapsackSlot( {} ) swop slot: {}", m_SlotIndex, slot->m_SlotIndex));
}

void KnapsackManager::Initialize()
{
    // The slots are replaced only when the row exists and asks for at least one slot; otherwise
    // they stay as they are.
    DataSOManager::AsyncGet<UIGlobalSOConfig>([](const UIGlobalSOConfig& config) {
        const UIGlobalSOData* common = config.Common();
        if (!common || common->knapsackSlots < 1)
            return;
        ReplaceSlots(common->knapsackSlots);
    });
}

void KnapsackManager::ReplaceSlots(int count)
{
    // The index lists point into the slots that go, so they go with them.
    ms_Items.clear();
    ms_Slots.clear();
    // Each slot is allocated on its own, so the plain pointers in the index do not depend on where
    // the vector keeps its elements. A slot's index equals its position, which the lookups by
    // number rely on.
    ms_Slots.reserve(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index)
        ms_Slots.push_back(std::make_unique<KnapsackSlot>(index));
}

void KnapsackManager::Exit()
{
    ms_Items.clear();
    ms_Slots.clear();
}

void KnapsackManager::ForEach(const SlotFunc& func)
{
    if (!func)
        return;
    // The copy holds plain pointers and no ownership, so `func` may change what the slots contain
    // but must not replace or clear the slots themselves.
    std::vector<KnapsackSlot*> slots;
    slots.reserve(ms_Slots.size());
    for (const std::unique_ptr<KnapsackSlot>& slot : ms_Slots)
        slots.push_back(slot.get());
    for (KnapsackSlot* slot : slots)
        func(slot);
}

void KnapsackManager::ForEach(KnapsackItemType itemType, const SlotFunc& func)
{
    if (!func)
        return;
    // A copy is walked because `func` may add, remove or swap items, which changes the list for
    // this type. The lookup leaves an empty list behind for a type not seen before, whereas
    // `SlotsOf` adds nothing.
    const std::vector<KnapsackSlot*> slots = ms_Items[itemType];
    for (KnapsackSlot* slot : slots)
        func(slot);
}

std::vector<KnapsackSlot*> KnapsackManager::SlotsOf(KnapsackItemType itemType)
{
    const auto found = ms_Items.find(itemType);
    return found == ms_Items.end() ? std::vector<KnapsackSlot*>{} : found->second;
}

void KnapsackManager::RegisterSlot(KnapsackItemType itemType, KnapsackSlot* slot)
{
    if (!slot)
        return;
    ms_Items[itemType].push_back(slot);
    // The slot remembers its list here, so that later removals need not ask the item.
    slot->m_RegisteredType = itemType;
}

void KnapsackManager::UnregisterSlot(KnapsackItemType itemType, KnapsackSlot* slot)
{
    if (!slot)
        return;
    const auto found = ms_Items.find(itemType);
    if (found == ms_Items.end())
        return;
    Utils::ListSwapRemove(found->second, slot);
}

void KnapsackManager::SwopSlot(int slotA, int slotB)
{
    if (slotA == slotB || slotA < 0 || slotB < 0 || slotA >= SlotCount() || slotB >= SlotCount())
        return;
    ms_Slots[static_cast<std::size_t>(slotA)]->SwopSlot(ms_Slots[static_cast<std::size_t>(slotB)].get());
    // The event follows the swap, so listeners find the new contents.
    EventDispatcher::TriggerEvent(Events::KnapsackEvent::SwopSlot, slotA, slotB);
}

bool KnapsackManager::AddItem(std::int64_t id, int slotId, std::shared_ptr<IKnapsackItem> item, int count)
{
    if (!item || count <= 0 || slotId < 0 || slotId >= SlotCount())
        return false;
    if (!ms_Slots[static_cast<std::size_t>(slotId)]->AddItem(std::move(item), id, count))
        return false;
    // Refused additions have returned by now, so listeners hear only of real ones.
    EventDispatcher::TriggerEvent(Events::KnapsackEvent::AddItem, slotId);
    return true;
}

// The slot stays owned by the manager, and the pointer ends with `Exit` or a replacement of the
// slots.
KnapsackSlot* KnapsackManager::GetItem(int slotIndex)
{
    return slotIndex >= 0 && slotIndex < SlotCount() ? ms_Slots[static_cast<std::size_t>(slotIndex)].get()
                                                     : nullptr;
}

void KnapsackManager::SetItem(int slotIndex, int itemId, int count)
{
    KnapsackSlot* const slot = GetItem(slotIndex);
    if (!slot || slot->IsEmpty())
        return;
    // The id guards against setting the amount of a different item that has since taken the slot.
    if (slot->item->ItemID() == itemId)
        slot->SetItem(count);
    EventDispatcher::TriggerEvent(Events::KnapsackEvent::AddItem, slotIndex);
}

// True means that this call emptied the slot. A refused call and a partial removal both return
// false, and a count above the amount held empties the slot without reporting the shortfall.
bool KnapsackManager::RemoveItem(int slot, int count)
{
    KnapsackSlot* const found = GetItem(slot);
    if (count <= 0 || !found || found->IsEmpty())
        return false;
    bool isEmpty = false;
    found->RemoveItem(count, isEmpty);
    EventDispatcher::TriggerEvent(Events::KnapsackEvent::RemoveItem, slot, isEmpty);
    return isEmpty;
}

} // namespace Orvane
