#pragma once

#include "engine/base/Action.h"
#include "engine/base/DateTime.h"
#include "game/data/KnapsackItemSOConfig.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Orvane
{

/// Something that a knapsack slot can hold. The action hooks belong to the game-logic module.
class IKnapsackItem
{
public:
    virtual ~IKnapsackItem() = default;

    virtual KnapsackItemType ItemType() const = 0;
    /// The item's row in the knapsack item table.
    virtual int ItemID() const = 0;
    /// How many of it one slot may hold.
    virtual int MaxStack() const = 0;

    /// Whether `other` may join a stack of this item; never a null one.
    virtual bool CanStack(const IKnapsackItem* other) const = 0;
    virtual void UIClickItem() = 0;
    virtual void ClickItem() = 0;
    virtual void UseItem() = 0;
    virtual void AttachItem() = 0;
    virtual void DetachItem() = 0;
};

/// An item whose kind and stack limit come from its row of the knapsack item table; a Tool of one until the
/// row is known. The row is read when the table arrives, which may be after the constructor has returned;
/// an item destroyed before then is left alone.
class KnapsackItemBase : public IKnapsackItem
{
public:
    KnapsackItemBase() = default;
    explicit KnapsackItemBase(int itemID) { Signature(itemID); }
    KnapsackItemBase(const KnapsackItemBase&) = delete;
    KnapsackItemBase& operator=(const KnapsackItemBase&) = delete;

    /// Ids below 1 are refused with an error, and the item keeps its defaults.
    void Signature(int itemID);

    KnapsackItemType ItemType() const override { return m_ItemType; }
    int ItemID() const override { return m_ItemID; }
    int MaxStack() const override { return m_MaxStack; }

    /// Items of one id stack.
    bool CanStack(const IKnapsackItem* other) const override { return other && other->ItemID() == m_ItemID; }
    void UIClickItem() override {}
    void ClickItem() override {}
    void UseItem() override {}
    void AttachItem() override {}
    void DetachItem() override {}

protected:
    KnapsackItemType m_ItemType = KnapsackItemType::Tool;
    int m_ItemID = -1;
    int m_MaxStack = 1;

private:
    std::shared_ptr<char> m_Life = std::make_shared<char>();
};

/// One slot of the knapsack: a stack of one item. The id given with the last add belongs to the slot; it is
/// kept when the slot empties and stays behind in a swap.
class KnapsackSlot
{
public:
    explicit KnapsackSlot(int slotIndex) : m_SlotIndex(slotIndex) {}

    int amount = 0;
    /// Null while the slot is empty.
    std::shared_ptr<IKnapsackItem> item;
    Engine::DateTime storedTime;
    std::int64_t id = 0;

    int SlotIndex() const { return m_SlotIndex; }
    bool IsEmpty() const { return item == nullptr; }

    /// An empty slot takes any item; a full one only what its item stacks with, below its limit.
    bool CanAddItem(const IKnapsackItem* kItem) const;
    /// Adds all of `count` or nothing; the new item object replaces the held one.
    bool AddItem(std::shared_ptr<IKnapsackItem> kItem, std::int64_t itemId, int count);
    /// Sets the amount of a held item, past its limit if need be; a count below 1 changes nothing.
    void SetItem(int count);
    /// The new amount, 0 once emptied, or, when more was asked than there was, the part that was missing.
    /// A count of 0 or less changes nothing and is the result.
    int RemoveItem(int count, bool& isEmpty);
    /// Exchanges item, amount and time with `slot`, and the type registrations with them.
    void SwopSlot(KnapsackSlot* slot);

private:
    friend class KnapsackManager;

    std::string ItemName() const;

    int m_SlotIndex;
    /// The type under which the slot is listed while it holds an item.
    KnapsackItemType m_RegisteredType = KnapsackItemType::None;
};

/// The local player's inventory: a fixed row of slots and an index of the occupied ones by item type. Every
/// change is announced at once on the event bus ("KnapsackEvent.AddItem", "KnapsackEvent.RemoveItem",
/// "KnapsackEvent.SwopSlot"), after the slots have changed. Main thread only.
class KnapsackManager
{
public:
    using SlotFunc = Engine::Action<KnapsackSlot*>;

    KnapsackManager() = delete;

    /// Makes the number of slots that the UI settings name, once they arrive; a number below 1 changes
    /// nothing.
    static void Initialize();
    static void Exit();

    /// Over a copy of the list, so that `func` may change the knapsack.
    static void ForEach(const SlotFunc& func);
    static void ForEach(KnapsackItemType itemType, const SlotFunc& func);

    static void RegisterSlot(KnapsackItemType itemType, KnapsackSlot* slot);
    static void UnregisterSlot(KnapsackItemType itemType, KnapsackSlot* slot);

    static void SwopSlot(int slotA, int slotB);
    static bool AddItem(std::int64_t id, int slotId, std::shared_ptr<IKnapsackItem> item, int count);
    /// Null for an index outside the slots.
    static KnapsackSlot* GetItem(int slotIndex);
    static void SetItem(int slotIndex, int itemId, int count);
    /// True only when the slot is empty afterwards.
    static bool RemoveItem(int slot, int count);

    static int SlotCount() { return static_cast<int>(ms_Slots.size()); }
    /// The slots listed under a type, in registration order.
    static std::vector<KnapsackSlot*> SlotsOf(KnapsackItemType itemType);

private:
    static void ReplaceSlots(int count);

    static inline std::vector<std::unique_ptr<KnapsackSlot>> ms_Slots;
    static inline std::map<KnapsackItemType, std::vector<KnapsackSlot*>> ms_Items;
};

} // namespace Orvane
