/*
 * Keeps the items that the server lays out in a map from unique id to item row, and turns each
 * into a usable knapsack item when the player walks onto it. `Open` must run first, since offers
 * and pick-ups do nothing until it has. Each update, the pick-up system measures which items the
 * player has reached and hands their ids to `PickUp`, which fills a slot through `Add` and only
 * then takes the item off the field. `Use` runs the item's own effect and then spends one. `Close`
 * resets the shared state, which also disowns a slot bar that is still loading.
 */
#include "sample/module/FieldKnapsack.h"

#include "engine/scene/SceneObject.h"
#include "game/bullets/BulletIdentifyManager.h"
#include "game/combat/HealthManager.h"
#include "game/core/access/EntityCommonSystem.h"
#include "game/core/elements/PlayerSelfDatabase.h"
#include "game/field/ItemManager.h"
#include "game/ground/GameGroups.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/UIGlobalSOConfig.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "kernel/ui/UIManager.h"
#include "kernel/world/ecs/EntityWorldManager.h"
#include "sample/module/FieldBlast.h"
#include "sample/module/FieldContent.h"

#include <map>

namespace Orvane
{

using namespace Engine;

namespace
{

using Sample::FieldContent;

constexpr std::string_view mc_BarTemplate = "UI/KnapsackBar.prefab";
constexpr int mc_Panel = 1;

struct State
{
    // Checked again in late callbacks and by the pick-up system, which can all still run after
    // `Close`.
    bool open = false;
    bool barLoading = false;
    Ref<SceneObject> bar;
    // Null until the first charge is used, then used again for later charges until `Close`.
    Ref<FieldBlast> blast;
    /// The field items that the server laid out and that may still lie there: unique id to item row.
    std::map<std::uint32_t, std::int32_t> offered;
};

State& KnapsackState()
{
    static State state;
    return state;
}

// Null both for an unknown row and while the table is not loaded, so `Add` refuses items until the
// table is there.
const KnapsackItemSOData* RowOf(std::int32_t itemID)
{
    const KnapsackItemSOConfig* const table = DataSOManager::Get<KnapsackItemSOConfig>();
    return table ? table->Get(itemID) : nullptr;
}

/// The local player, while it stands.
Entity StandingPlayer()
{
    const Entity player = PlayerSelfDatabase::GetEntity();
    const EntityManager& entities = EntityWorldManager::GetEntityManager();
    // A player that passes has a `LocalTransform`, so callers read its position without asking
    // again.
    if (!entities.Exists(player) || !entities.Has<LocalTransform>(player) ||
        entities.IsEnabled<DieTag>(player))
        return {};
    return player;
}

/// An item of the match's knapsack. Two of one row share a slot when the row's kind stacks.
class FieldItem : public KnapsackItemBase
{
public:
    explicit FieldItem(int itemID) : KnapsackItemBase(itemID) {}

    bool CanStack(const IKnapsackItem* other) const override
    {
        const KnapsackItemSOData* const row = RowOf(m_ItemID);
        return KnapsackItemBase::CanStack(other) && row && row->CanStack(row);
    }
};

/// Gives the player back some health; the field reports the player's health to the server as it changes.
class HerbItem final : public FieldItem
{
public:
    using FieldItem::FieldItem;

    void UseItem() override
    {
        const Entity player = StandingPlayer();
        if (!player)
            return;
        HealthManager::AdjustHealth(player, HealthAdjustType::Heal, FieldKnapsack::mc_HerbHeal);
    }
};

/// Goes off around the player and strikes the opponents near it.
class ChargeItem final : public FieldItem
{
public:
    using FieldItem::FieldItem;

    void UseItem() override
    {
        const Entity player = StandingPlayer();
        State& state = KnapsackState();
        if (!player || !state.open)
            return;
        if (!state.blast)
            state.blast = FieldBlast::Create();
        const Vector3 position = EntityWorldManager::GetEntityManager().Get<LocalTransform>(player).position;
        // Its hits are verified as a bullet's would be; without a granted id they land here alone.
        const std::uint32_t verifyID =
            BulletIdentifyManager::GetMaxID() != 0 ? BulletIdentifyManager::GenerateBulletID() : 0;
        state.blast->Fire(position, PlayerSelfDatabase::UserID(), PlayerSelfDatabase::Influence(), verifyID);
    }
};

// Makes the ids that `CarriedAs` gives out; a new carried kind needs a case in both switches, or
// `Add` turns it down and it stays on the field.
std::shared_ptr<IKnapsackItem> MakeItem(std::int32_t itemID)
{
    switch (itemID)
    {
    case FieldContent::mc_HerbItem:
        return std::make_shared<HerbItem>(itemID);
    case FieldContent::mc_ChargeItem:
        return std::make_shared<ChargeItem>(itemID);
    default:
        return nullptr;
    }
}

void LoadBar()
{
    State& state = KnapsackState();
    if (!state.open || state.bar || state.barLoading)
        return;
    state.barLoading = true;
    UIManager::ManualLoadUIAsync(mc_Panel, std::string(mc_BarTemplate), [](Ref<SceneObject> bar) {
        State& now = KnapsackState();
        // The bar is unwanted if the field closed meanwhile. If it closed and opened again with
        // two loads under way, the first bar to arrive is kept and clears the flag, so the second
        // is destroyed here.
        if (!now.open || !now.barLoading)
        {
            if (bar)
                Destroy(bar);
            return;
        }
        // Cleared before the null check, so that a failed load can be tried again by a later
        // `LoadBar`.
        now.barLoading = false;
        if (!bar)
            return LogManager::Error("FieldKnapsack could not load the slot bar!");
        bar->SetName("KnapsackBar");
        now.bar = bar;
    });
}

} // namespace

void FieldKnapsack::Open()
{
    State& state = KnapsackState();
    if (state.open)
        return;
    state.open = true;
    KnapsackManager::Initialize();
    // Items are made from their rows: the table comes before the first pick-up.
    DataSOManager::AsyncGet<KnapsackItemSOConfig>([](const KnapsackItemSOConfig&) {});
    // `Close` leaves this system in the world, where `PickUp` turns its calls down while the field
    // is closed; opening again finds the same system.
    EntityWorldManager::GetWorld().GetOrCreateSystem<FieldPickUpSystem>();
}

void FieldKnapsack::ShowBar()
{
    // The bar shows the slots, which the knapsack makes when the same table arrives, just before this.
    DataSOManager::AsyncGet<KnapsackItemSOConfig>([](const KnapsackItemSOConfig&) {
        DataSOManager::AsyncGet<UIGlobalSOConfig>([](const UIGlobalSOConfig&) { LoadBar(); });
    });
}

void FieldKnapsack::Close()
{
    State& state = KnapsackState();
    if (!state.open)
        return;
    if (state.bar)
        Destroy(state.bar);
    if (state.blast)
        Destroy(&state.blast->Owner());
    // Also clears `open` and `barLoading`, which is how a bar load still under way learns that it
    // is no longer wanted.
    state = {};
    KnapsackManager::Exit();
}

// Must run before the batch's items are created, but after the older ones are pruned: a new item
// has no entity yet, so pruning after the insertion would forget it at once.
void FieldKnapsack::Offer(const msg::CreateItems_S2C& message)
{
    State& state = KnapsackState();
    if (!state.open)
        return;
    // Items that no longer lie on the field are forgotten.
    std::erase_if(state.offered, [](const auto& entry) {
        Entity item;
        Vector3 position{0.0f};
        return !EntityCommonSystem::QueryEntity(entry.first, item, position);
    });
    for (const msg::NetMsgItem& item : message.items())
    {
        // Items without a unique id or a carried form are not remembered, so walking onto them
        // does nothing. A repeated id takes the row of the later item.
        if (item.uniqueid() != 0 && CarriedAs(item.itemid()) != 0)
            state.offered[item.uniqueid()] = item.itemid();
    }
}

bool FieldKnapsack::PickUp(std::uint32_t uniqueID)
{
    State& state = KnapsackState();
    const auto found = state.offered.find(uniqueID);
    // `Add` stands last because it changes the knapsack and needs a valid `found`. When it fails,
    // the item stays offered and is tried again on the next update that finds the player within
    // reach.
    if (!state.open || found == state.offered.end() || !Add(CarriedAs(found->second), uniqueID))
        return false;
    state.offered.erase(found);
    ItemManager::RemoveItem(uniqueID);
    return true;
}

bool FieldKnapsack::Add(std::int32_t itemID, std::int64_t id)
{
    if (!RowOf(itemID))
        return false;
    const std::shared_ptr<IKnapsackItem> item = MakeItem(itemID);
    if (!item)
        return false;
    // Slots already in use are tried first: with slot 0 empty and slot 1 holding a herb that still
    // takes another, a new herb goes to slot 1.
    for (int slot = 0; slot < KnapsackManager::SlotCount(); ++slot)
    {
        const KnapsackSlot* const held = KnapsackManager::GetItem(slot);
        if (!held->IsEmpty() && held->CanAddItem(item.get()) && KnapsackManager::AddItem(id, slot, item, 1))
            return true;
    }
    for (int slot = 0; slot < KnapsackManager::SlotCount(); ++slot)
    {
        if (KnapsackManager::GetItem(slot)->IsEmpty())
            return KnapsackManager::AddItem(id, slot, item, 1);
    }
    return false;
}

void FieldKnapsack::Use(int slot)
{
    const KnapsackSlot* const held = KnapsackManager::GetItem(slot);
    // The player is checked here as well as in the items, so that a fallen player does not spend
    // an item for nothing.
    if (!held || held->IsEmpty() || !StandingPlayer())
        return;
    // The item may change the knapsack while it is used.
    const std::shared_ptr<IKnapsackItem> item = held->item;
    item->UseItem();
    // One is spent whatever `UseItem` did, so a condition that is to keep the item has to be
    // checked before this point.
    KnapsackManager::RemoveItem(slot, 1);
}

std::int32_t FieldKnapsack::CarriedAs(std::int32_t fieldItemID)
{
    switch (fieldItemID)
    {
    case FieldContent::mc_HealItem:
        return FieldContent::mc_HerbItem;
    case FieldContent::mc_BlastItem:
        return FieldContent::mc_ChargeItem;
    default:
        return 0;
    }
}

void FieldPickUpSystem::OnUpdate()
{
    const Entity player = StandingPlayer();
    if (!player)
        return;
    const Vector3 at = Entities().Get<LocalTransform>(player).position;
    // Ids are gathered first and picked up after the loop, because `PickUp` removes items from the
    // field and the query is still walking them here.
    std::vector<std::uint32_t> reached;
    m_Query.ForEach([&](Entity, const UniqueIDComponent& id, const LocalTransform& transform) {
        const float x = transform.position.x - at.x;
        const float z = transform.position.z - at.z;
        // Compares squares to spare the root, and ignores height. With a reach of 0.9 the limit is
        // 0.81: an item 0.6 off on both axes (0.72) is taken, one 0.7 and 0.6 off (0.85) is not.
        if (x * x + z * z <= FieldKnapsack::mc_PickUpReach * FieldKnapsack::mc_PickUpReach)
            reached.push_back(id.identify);
    });
    for (const std::uint32_t uniqueID : reached)
        FieldKnapsack::PickUp(uniqueID);
}

} // namespace Orvane
