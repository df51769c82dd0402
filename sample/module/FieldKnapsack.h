#pragma once

#include "engine/ecs/Query.h"
#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/field/ItemTag.h"
#include "game/ground/DieTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/InPlay.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "game/knapsack/KnapsackManager.h"

#include <cstdint>
#include <memory>

namespace msg
{
class CreateItems_S2C;
}

namespace Orvane
{

/// The player's knapsack in the match, with as many slots as the UI settings name: made when the field
/// opens and emptied when it closes. The player picks up the items that the server lays out by walking onto
/// them, each as the knapsack item that the match names for it, and uses a slot's item from the slot bar,
/// which spends one of it. Main thread only.
class FieldKnapsack
{
public:
    /// How near over the ground the player must come to an item to pick it up.
    static constexpr float mc_PickUpReach = 0.9f;
    /// The health that one herb gives back.
    static constexpr std::int32_t mc_HerbHeal = 60;

    FieldKnapsack() = delete;

    /// Makes the slots, once the tables are there, and picks up from then on.
    static void Open();
    /// Shows the slot bar over the field, once the slots are made; it goes with `Close`.
    static void ShowBar();
    static void Close();

    /// Remembers what the server's new items are, so that a pick-up knows what it took.
    static void Offer(const msg::CreateItems_S2C& message);

    /// Takes the laid-out item `uniqueID` off the field and into the knapsack, when it is one that the
    /// player can carry and there is room for it; the item stays where it lies otherwise.
    static bool PickUp(std::uint32_t uniqueID);

    /// Puts one of the knapsack item `itemID` into the first slot that stacks it, or else the first empty
    /// one, under the id `id`; false when it has no row or there is no room.
    static bool Add(std::int32_t itemID, std::int64_t id);

    /// Uses the item in the slot and spends one of it; an empty slot does nothing.
    static void Use(int slot);

    /// The knapsack item that a field item is carried as; 0 for one that is not carried.
    static std::int32_t CarriedAs(std::int32_t fieldItemID);
};

/// Picks up, for the local player, the items that it stands on.
class FieldPickUpSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

private:
    void OnUpdate() override;

    Engine::Query<const ItemTag, const UniqueIDComponent, const Engine::LocalTransform, InPlay> m_Query{
        *this, Engine::Required};
};

} // namespace Orvane
