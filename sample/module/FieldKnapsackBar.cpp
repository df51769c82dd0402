/*
 * Builds one button per knapsack slot by copying a template, then redraws single slots as knapsack
 * events name them. Each redraw reads the slot's present content from `KnapsackManager` instead of
 * trusting the event's details, so repeated events do no harm. The number of slots is read once,
 * in `Build`, and later events for a slot outside it are ignored.
 */
#include "sample/module/FieldKnapsackBar.h"

#include "engine/ui/Control.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/knapsack/KnapsackManager.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"
#include "kernel/ui/UIUtils.h"
#include "sample/module/FieldKnapsack.h"

#include <fmt/format.h>

namespace Orvane
{

using namespace Engine;

std::string FieldKnapsackBar::IconOf(int slot) const
{
    return slot >= 0 && static_cast<std::size_t>(slot) < m_Slots.size() ? m_Slots[slot].iconName : "";
}

std::string FieldKnapsackBar::CountOf(int slot) const
{
    if (slot < 0 || static_cast<std::size_t>(slot) >= m_Slots.size() || !m_Slots[slot].count)
        return "";
    return m_Slots[slot].count->Text();
}

void FieldKnapsackBar::OnCreate()
{
    Build();
    EventDispatcher::AddEventListener(Events::KnapsackEvent::AddItem,
                                      Action<int>(this, &FieldKnapsackBar::OnAddItem));
    EventDispatcher::AddEventListener(Events::KnapsackEvent::RemoveItem,
                                      Action<int, bool>(this, &FieldKnapsackBar::OnRemoveItem));
    EventDispatcher::AddEventListener(Events::KnapsackEvent::SwopSlot,
                                      Action<int, int>(this, &FieldKnapsackBar::OnSwopSlot));
}

// Mirrors `OnCreate` pair by pair: a listener added there but not removed here would leave the
// dispatcher holding a call into a destroyed bar.
void FieldKnapsackBar::OnDestroy()
{
    EventDispatcher::RemoveEventListener(Events::KnapsackEvent::AddItem,
                                         Action<int>(this, &FieldKnapsackBar::OnAddItem));
    EventDispatcher::RemoveEventListener(Events::KnapsackEvent::RemoveItem,
                                         Action<int, bool>(this, &FieldKnapsackBar::OnRemoveItem));
    EventDispatcher::RemoveEventListener(Events::KnapsackEvent::SwopSlot,
                                         Action<int, int>(this, &FieldKnapsackBar::OnSwopSlot));
}

void FieldKnapsackBar::Build()
{
    if (!m_Slot)
        return LogManager::Error("FieldKnapsackBar has no slot to copy!");
    // The template only serves for copying, so it stays hidden and each copy is switched on by
    // itself.
    m_Slot->SetActive(false);
    const int count = KnapsackManager::SlotCount();
    const Ref<Transform> row = m_Slot->GetTransform().Parent();
    m_Slots.reserve(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index)
    {
        const Ref<SceneObject> object = Instantiate(m_Slot, row);
        object->SetName(fmt::format("Slot{0}", index));
        object->SetActive(true);
        // Centres the row on the middle of its anchor: four slots at a spacing of 76 stand at
        // -114, -38, 38 and 114. The height comes from the template.
        const float offset =
            (static_cast<float>(index) - static_cast<float>(count - 1) / 2.0f) * mc_SlotSpacing;
        if (const Ref<UiRect> rect = object->GetComponent<UiRect>())
            rect->SetAnchoredPosition(Vector2(offset, rect->AnchoredPosition().y));
        // The index is captured by value, since the loop variable is gone by the time of a click.
        if (const Ref<Button> button = object->GetComponent<Button>())
            button->onClick.Add(Action<>([index] { FieldKnapsack::Use(index); }));
        const Ref<Transform> icon = object->GetTransform().Find("Icon");
        const Ref<Transform> amount = object->GetTransform().Find("Count");
        // Hidden until an item is shown in it.
        if (icon)
            icon->Owner().SetActive(false);
        // A copy without an icon or a count keeps a null reference, and `Refresh` skips that part.
        m_Slots.push_back({.object = object,
                           .icon = icon ? icon->Owner().GetComponent<Image>() : nullptr,
                           .count = amount ? amount->Owner().GetComponent<TextLabel>() : nullptr});
        // Shows what the knapsack already holds, for which no event will come any more.
        Refresh(index);
    }
}

void FieldKnapsackBar::Refresh(int slot)
{
    if (slot < 0 || static_cast<std::size_t>(slot) >= m_Slots.size())
        return;
    Slot& shown = m_Slots[static_cast<std::size_t>(slot)];
    const KnapsackSlot* const held = KnapsackManager::GetItem(slot);
    const KnapsackItemSOConfig* const table = DataSOManager::Get<KnapsackItemSOConfig>();
    // Null for an empty slot, a table that is not loaded or an unknown row; all three show as an
    // empty slot.
    const KnapsackItemSOData* const row =
        held && !held->IsEmpty() && table ? table->Get(held->item->ItemID()) : nullptr;
    const std::string iconName = row ? row->itemIcon : "";
    // Set before the icon check below, because a stack that grows from 2 to 3 keeps its icon and
    // would otherwise keep its old number. A single item shows no number.
    if (shown.count)
        shown.count->SetText(row && held->amount > 1 ? std::to_string(held->amount) : "");
    if (!shown.icon || iconName == shown.iconName)
        return;
    // Remembered so that the sprite is loaded only when the name changes; `IconOf` reports this
    // name.
    shown.iconName = iconName;
    shown.icon->Owner().SetActive(!iconName.empty());
    if (!iconName.empty())
        UIUtils::LoadImageSprite(shown.icon, iconName);
}

void FieldKnapsackBar::OnAddItem(int slot)
{
    Refresh(slot);
}

// The flag is not needed, as `Refresh` finds out for itself whether the slot still holds
// something.
void FieldKnapsackBar::OnRemoveItem(int slot, bool /*isEmpty*/)
{
    Refresh(slot);
}

void FieldKnapsackBar::OnSwopSlot(int slotA, int slotB)
{
    Refresh(slotA);
    Refresh(slotB);
}

} // namespace Orvane
