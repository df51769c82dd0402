#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

#include <string>
#include <vector>

namespace Orvane::Engine
{
class Image;
class TextLabel;
} // namespace Orvane::Engine

namespace Orvane
{

/// The field's slot bar: a button for each slot of the knapsack, side by side, with the icon of the item it
/// holds and, for a stack, its amount. It follows the knapsack only through the knapsack's events. A click
/// on a slot uses its item. The template's slot, with an "Icon" image and a "Count" label, is copied for
/// each slot; the bar has as many slots as the knapsack has when it is made.
class FieldKnapsackBar final : public Engine::Component
{
public:
    /// From the middle of one slot to the next.
    static constexpr float mc_SlotSpacing = 76.0f;

    /// The slot widgets, in slot order.
    std::size_t SlotCount() const { return m_Slots.size(); }
    /// What a slot shows: its icon's name, empty while it holds nothing, and its amount's text.
    std::string IconOf(int slot) const;
    std::string CountOf(int slot) const;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    struct Slot
    {
        Engine::Ref<Engine::SceneObject> object;
        Engine::Ref<Engine::Image> icon;
        Engine::Ref<Engine::TextLabel> count;
        std::string iconName;
    };

    void Build();
    void Refresh(int slot);
    void OnAddItem(int slot);
    void OnRemoveItem(int slot, bool isEmpty);
    void OnSwopSlot(int slotA, int slotB);

    Engine::Ref<Engine::SceneObject> m_Slot;
    std::vector<Slot> m_Slots;

    ORVANE_TYPE(FieldKnapsackBar, Component, m_Slot)
};

} // namespace Orvane
