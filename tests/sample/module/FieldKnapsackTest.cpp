/*
 * Plays the match's knapsack from the field to the slots and out again, and the blast on its own.
 * An item is laid out as an entity together with the server's message about it, frames let the
 * player standing near pick it up, and `Use` spends it. The fixture writes the knapsack's events
 * down as text, so a test can compare what happened and in which order. The knapsack, the item
 * count and the player's data are reached through static calls, so a test opens the knapsack
 * before it makes the player and items, and the destructor closes it again.
 */
#include "sample/module/FieldKnapsack.h"
#include "sample/module/FieldBlast.h"
#include "sample/module/FieldItems.h"
#include "sample/module/FieldKnapsackBar.h"

#include "engine/base/Files.h"
#include "game/combat/HealthManager.h"
#include "game/combat/HealthSendBufElement.h"
#include "game/combat/HealthSystems.h"
#include "game/core/elements/PlayerSelfDatabase.h"
#include "game/core/lifecycle/BaseManager.h"
#include "game/data/KnapsackItemSOConfig.h"
#include "game/field/ItemManager.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/combat/HitComponents.h"
#include "kernel/data/tables/UIGlobalSOConfig.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "sample/module/FieldContent.h"
#include "tests/game/physics/PhysicsTest.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/UiTest.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace Orvane::Tests
{

using namespace Engine;
using Sample::FieldContent;

namespace
{

// Serves as both the user id and the unique id of the player, and as the owner that the blast's
// hits must carry.
constexpr std::uint32_t mc_Player = 1;
constexpr std::int32_t mc_Limit = 200;

/// The match's knapsack and blast on a small field, with the sample's own tables.
class FieldKnapsackTest : public PhysicsTest
{
protected:
    FieldKnapsackTest()
    {
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
        TestContent().AddFolder("SO/", ORVANE_SAMPLE_TABLES).Install(m_Content.Path());
        // Checks that the tables came through before a test opens the knapsack. These are not
        // fatal, as an ASSERT cannot be used in a constructor.
        EXPECT_NE(DataSOManager::Get<UIGlobalSOConfig>(), nullptr);
        EXPECT_NE(DataSOManager::Get<KnapsackItemSOConfig>(), nullptr);

        EventDispatcher::Initialize();
        // Both listeners only append a line, such as "add 0" or "remove 2 true", where the flag
        // says whether the slot is now empty. Events of both kinds share one list, which keeps
        // their order.
        EventDispatcher::AddEventListener(Events::KnapsackEvent::AddItem, Action<int>([this](int slot) {
                                              m_Events.push_back(fmt::format("add {}", slot));
                                          }));
        EventDispatcher::AddEventListener(Events::KnapsackEvent::RemoveItem,
                                          Action<int, bool>([this](int slot, bool empty) {
                                              m_Events.push_back(fmt::format("remove {} {}", slot, empty));
                                          }));
    }

    ~FieldKnapsackTest() override
    {
        // Runs while the base fixture's world still exists. The player's entity is then forgotten,
        // or the static data would go on naming an entity of a world that is gone.
        FieldKnapsack::Close();
        PlayerSelfDatabase::ResetEntity();
    }

    Entity Player(const Vector3& position)
    {
        const Entity player = Entities().Create(LocalTransform{.position = position}, LocalToWorld{});
        // Born with a limit alone; a test that needs a hurt player sets the current health itself.
        HealthManager::Born(Entities(), player, {.limit = mc_Limit});
        PlayerSelfDatabase::SyncUserID(mc_Player);
        PlayerSelfDatabase::SyncUniqueID(mc_Player);
        PlayerSelfDatabase::SyncInfluence(1);
        // The knapsack is not handed the player: this static record is where the test makes the
        // entity known.
        PlayerSelfDatabase::SyncEntity(player);
        return player;
    }

    /// A field item that the server laid out.
    Entity Item(std::uint32_t uniqueID, std::int32_t itemID, const Vector3& position)
    {
        // Stands in for the server's batch, with one item. The entity below carries the same
        // unique id, which is what ties the two together. Where the item lies comes from
        // `position`; the node id just fills the message.
        msg::CreateItems_S2C message;
        msg::NetMsgItem* item = message.add_items();
        item->set_uniqueid(uniqueID);
        item->set_itemid(itemID);
        item->set_nodeid(1);
        const Entity entity = Entities().Create(ItemTag{}, UniqueIDComponent{uniqueID});
        BaseManager::Born(Entities(), entity);
        BaseManager::BornTransform(Entities(), entity, position, Quaternion(1.0f, 0.0f, 0.0f, 0.0f), 1.0f);
        // Offered last, when the entity is there with its tag, id and place.
        FieldKnapsack::Offer(message);
        return entity;
    }

    /// An opponent's body, standing at `position` with `health` left.
    Entity Opponent(std::uint32_t uniqueID, const Vector3& position, std::int32_t health,
                    bool opponent = true)
    {
        const Entity body = Sphere(position + Vector3(0.0f, 0.5f, 0.0f), 0.5f);
        Entities().Add(body, UniqueIDComponent{uniqueID});
        if (opponent)
            Entities().Add<OpponentTag>(body);
        // Birth sets the limit, and the next line replaces the health, so a target can start with
        // 30 of 200. The blast deals by what is left, not by the limit.
        HealthManager::Born(Entities(), body, {.limit = mc_Limit});
        Entities().Set(body, HealthComponent{.current = health, .limit = mc_Limit});
        return body;
    }

    /// The damage of each hit that the entity took, in order.
    static std::vector<float> HitsOn(Entity entity)
    {
        std::vector<float> hits;
        // An entity without the buffer and one whose buffer is empty both give an empty list, so a
        // test need not tell "never hit" from "no hits left".
        if (const Buffer<HitBufElement>* const buffer = Entities().Find<HitBufElement>(entity))
        {
            for (const HitBufElement& hit : *buffer)
                hits.push_back(hit.data.paramData.atk);
        }
        return hits;
    }

    /// Whether the item still lies on the field, and is not on its way off.
    static bool OnField(Entity item)
    {
        // An item on its way off may still exist with its tag enabled or be gone already,
        // depending on the frame; both count as off. Existence is asked first, since the tag can
        // be read only from a living entity.
        return Entities().Exists(item) && !Entities().IsEnabled<RemoveTag>(item);
    }

    // Dereferences the lookup, so the index must be one of an open knapsack's slots.
    static const KnapsackSlot& Slot(int index) { return *KnapsackManager::GetItem(index); }

    // Empties the list as it returns it, so the next call shows just what happened since.
    std::vector<std::string> TakeEvents() { return std::exchange(m_Events, {}); }

    std::vector<std::string> m_Events;
    ConsoleCapture m_Console;
};

TEST_F(FieldKnapsackTest, PickedUpItemsFillSlotsAndUsingThemSpendsThem)
{
    // The match creates the dispatch that gives health back.
    m_World.GetOrCreateSystem<HealthDispatchSystem>();
    FieldKnapsack::Open();
    ASSERT_EQ(KnapsackManager::SlotCount(), DataSOManager::Get<UIGlobalSOConfig>()->Common()->knapsackSlots);
    // The numbers below rely on four slots, so a change of the table should stop the test here.
    ASSERT_EQ(KnapsackManager::SlotCount(), 4);

    const Entity player = Player(Vector3(0.0f));
    const Entity herb = Item(7001, FieldContent::mc_HealItem, {0.5f, 0.0f, 0.0f});
    const Entity charge = Item(7002, FieldContent::mc_BlastItem, {0.0f, 0.0f, -0.6f});
    const Entity far = Item(7003, FieldContent::mc_HealItem, {4.0f, 0.0f, 0.0f});
    Frame();
    Frame();
    // The items at 0.5 and 0.6 are in reach and the one at 4 is not. On the way in, an item of the
    // field becomes its counterpart in the knapsack: the heal item a herb, the blast item a
    // charge.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"add 0", "add 1"}));
    EXPECT_FALSE(OnField(herb));
    EXPECT_FALSE(OnField(charge));
    EXPECT_TRUE(OnField(far));
    EXPECT_EQ(Slot(0).item->ItemID(), FieldContent::mc_HerbItem);
    EXPECT_EQ(Slot(0).amount, 1);
    EXPECT_EQ(Slot(1).item->ItemID(), FieldContent::mc_ChargeItem);
    EXPECT_EQ(Slot(1).item->ItemType(), KnapsackItemType::Device);

    // Herbs stack; charges do not.
    LocalTransform moved = Entities().Get<LocalTransform>(far);
    // Brings the far herb to about 0.28 from the player, where it is in reach.
    moved.position = {0.2f, 0.0f, 0.2f};
    Entities().Set(far, moved);
    Item(7004, FieldContent::mc_BlastItem, {-0.3f, 0.0f, 0.0f});
    Frame();
    Frame();
    // The herb joins the one in slot 0. The charge finds one of its kind in slot 1 but does not
    // join it, so it takes the free slot 2.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"add 0", "add 2"}));
    EXPECT_EQ(Slot(0).amount, 2);
    EXPECT_EQ(Slot(2).item->ItemID(), FieldContent::mc_ChargeItem);

    // A herb heals the player; the field, not the knapsack, tells the server of the player's health as it
    // changes, so the heal is told once.
    Entities().Set(player, HealthComponent{.current = 100, .limit = mc_Limit});
    FieldKnapsack::Use(0);
    // Two herbs less one leaves one, so the slot is not empty yet and the flag is false.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"remove 0 false"}));
    EXPECT_EQ(Slot(0).amount, 1);
    // Read before the next frame, so a report written by `Use` itself would still be here. No
    // buffer at all is as good as an empty one.
    const Buffer<HealthSendBufElement>* reports = Entities().Singleton<HealthSendBufElement>();
    EXPECT_TRUE(reports == nullptr || reports->empty());
    // The slot changed at once, but the health is read after two frames, when the dispatch has
    // handled the heal.
    Frame();
    Frame();
    EXPECT_EQ(Entities().Get<HealthComponent>(player).current, 100 + FieldKnapsack::mc_HerbHeal);

    FieldKnapsack::Use(0);
    FieldKnapsack::Use(1);
    // Each use took the last piece of its slot, so both flags are true.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"remove 0 true", "remove 1 true"}));
    EXPECT_TRUE(Slot(0).IsEmpty());
    EXPECT_TRUE(Slot(1).IsEmpty());
    FieldKnapsack::Use(1);
    FieldKnapsack::Use(9);
    EXPECT_TRUE(TakeEvents().empty()) << "an empty slot and one past the end do nothing";
    EXPECT_EQ(m_Console.Errors(), std::vector<std::string>{});
}

TEST_F(FieldKnapsackTest, AFullKnapsackLeavesTheItemWhereItLiesAndAFallenPlayerUsesNothing)
{
    FieldKnapsack::Open();
    const Entity player = Player(Vector3(0.0f));
    for (int slot = 0; slot < KnapsackManager::SlotCount(); ++slot)
        ASSERT_TRUE(FieldKnapsack::Add(FieldContent::mc_ChargeItem, slot));
    // Charges do not stack, so the loop above gave each slot one and nothing is left for a fifth.
    EXPECT_FALSE(FieldKnapsack::Add(FieldContent::mc_ChargeItem, 9));
    EXPECT_FALSE(FieldKnapsack::Add(99, 9)) << "no such row";
    // Drops the events of filling up, so that the check below sees those of the field's herb
    // alone.
    TakeEvents();

    const Entity herb = Item(7101, FieldContent::mc_HealItem, {0.2f, 0.0f, 0.0f});
    Frame();
    Frame();
    EXPECT_TRUE(OnField(herb));
    EXPECT_TRUE(TakeEvents().empty());

    // Once a slot is free, the item still lying there is taken.
    FieldKnapsack::Use(2);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"remove 2 true"}));
    Frame();
    Frame();
    EXPECT_FALSE(OnField(herb));
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"add 2"}));

    // Slot 2 holds the herb just taken, so what stops this use is the tag and not an empty slot.
    Entities().Add<DieTag>(player);
    FieldKnapsack::Use(2);
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_EQ(Slot(2).amount, 1);
}

TEST_F(FieldKnapsackTest, ANewBatchOfItemsTakesTheLastOnesThatStillLieOffTheField)
{
    FieldKnapsack::Open();
    Player(Vector3(0.0f));
    // The count is static and may not start at zero, so the checks compare with this start.
    const int counted = ItemManager::ItemCount();
    const Entity taken = Item(7201, FieldContent::mc_HealItem, {0.2f, 0.0f, 0.0f});
    const Entity left = Item(7202, FieldContent::mc_HealItem, {4.0f, 0.0f, 0.0f});
    const Entity other = Item(7203, FieldContent::mc_BlastItem, {-4.0f, 0.0f, 0.0f});
    // `Item` lays an item out without counting it, so the three are counted here. The pick-up
    // takes one off, which leaves the start plus 2.
    ItemManager::Increase(3);
    Frame();
    Frame();
    ASSERT_FALSE(OnField(taken));
    ASSERT_TRUE(OnField(left));
    ASSERT_EQ(ItemManager::ItemCount(), counted + 2);

    msg::CreateItems_S2C next;
    for (const std::uint32_t uniqueID : {7204u, 7205u})
    {
        msg::NetMsgItem* item = next.add_items();
        item->set_uniqueid(uniqueID);
        item->set_itemid(FieldContent::mc_HealItem);
        item->set_nodeid(1);
    }
    // The two items still lying there are counted off and the two of the batch on: 2 - 2 + 2. If
    // the picked-up one were taken off again, the result would be the start plus 1.
    FieldItems::Replace(next);
    Frame();
    EXPECT_FALSE(OnField(left));
    EXPECT_FALSE(OnField(other));
    // The picked-up item is not counted off twice: the count is the new batch's.
    EXPECT_EQ(ItemManager::ItemCount(), counted + 2);
    // This "add 0" is from the first pick-up; items that the new batch clears away do not pass
    // through the knapsack.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"add 0"}));

    // The new batch's items are offered: one laid where the player stands is picked up.
    const Entity near = Item(7204, FieldContent::mc_HealItem, {0.1f, 0.0f, 0.1f});
    Frame();
    Frame();
    EXPECT_FALSE(OnField(near));
    EXPECT_EQ(Slot(0).amount, 2);
    EXPECT_EQ(m_Console.Errors(), std::vector<std::string>{});
}

TEST_F(FieldKnapsackTest, TheSlotBarShowsEachSlotAsTheKnapsackChangesAndAClickUsesItsItem)
{
    FieldKnapsack::Open();
    Player(Vector3(0.0f));
    const std::string prefab = Files::Read(ORVANE_SAMPLE_BAR);
    TypeOf<FieldKnapsackBar>();
    const Ref<SceneObject> canvas = CreateTestCanvas();
    const Ref<SceneObject> shown = Instantiate(Template(prefab), canvas->GetTransform());
    const Ref<FieldKnapsackBar> bar = shown->GetComponent<FieldKnapsackBar>();
    ASSERT_TRUE(bar);
    ASSERT_EQ(bar->SlotCount(), 4u);
    // Gives the icon, a bar and the count in one string. An empty slot is "|", and a single piece
    // shows its icon without a number.
    const auto shows = [&bar](int slot) { return bar->IconOf(slot) + "|" + bar->CountOf(slot); };
    EXPECT_EQ(shows(0), "|");

    // The second argument does not choose the slot: herbs added with 1 and 2 both end in slot 0,
    // and the charge added with 3 goes to slot 1.
    FieldKnapsack::Add(FieldContent::mc_HerbItem, 1);
    FieldKnapsack::Add(FieldContent::mc_HerbItem, 2);
    FieldKnapsack::Add(FieldContent::mc_ChargeItem, 3);
    // No frame has run since the items were added, so the bar must follow the changes as they
    // happen.
    EXPECT_EQ(shows(0), "UI/Field/Herb.png|2");
    EXPECT_EQ(shows(1), "UI/Field/Charge.png|");
    // Slot 3 was empty, so the swap leaves slot 1 empty.
    KnapsackManager::SwopSlot(1, 3);
    EXPECT_EQ(shows(1), "|");
    EXPECT_EQ(shows(3), "UI/Field/Charge.png|");

    StepFrames(2);
    // The first click takes the herbs from 2 to 1, so the number goes and the icon stays; the
    // second empties the slot.
    User::Click(SceneObject::Find("Slot0"));
    EXPECT_EQ(shows(0), "UI/Field/Herb.png|");
    User::Click(SceneObject::Find("Slot0"));
    EXPECT_EQ(shows(0), "|");
    EXPECT_TRUE(KnapsackManager::GetItem(0)->IsEmpty());
}

TEST_F(FieldKnapsackTest, ABlastSharesItsStrengthAmongTheOpponentsItReaches)
{
    using Expectation = ICollisionAssistor::ExtraParameter;
    // One body of a case. The flag is last and true by default, so a row names it just for a
    // team-mate.
    struct Target
    {
        float distance;
        std::int32_t health;
        bool opponent = true;
    };
    const Expectation assign{.expect = FieldBlast::mc_Strength, .minProb = 0, .probability = 1.0f};
    // Never more on one target than 60 % of what remains, nor less than 10.
    const Expectation share{.expect = FieldBlast::mc_Strength, .minProb = 10, .probability = 0.6f};
    // `expect` picks the assistor that deals the strength out, and `hits` holds one list per
    // target, in the order of `targets`. The expected shares fit a weight of 1 at the centre that
    // falls to 0.5 at 1.5 and stops at 0.25 towards the rim. Of 120, two targets at 0 and 1.5 thus
    // get 80 and 40. In the last case the weights 1, 0.5 and 0.25 give 68, 34 and 17 in whole
    // numbers: 68 is within 60 % of 120, 34 exceeds 60 % of the remaining 52, and 17 fits.
    const struct
    {
        const char* what;
        bool expect;
        Expectation expectation;
        std::vector<Target> targets;
        std::vector<std::vector<float>> hits;
    } cases[] = {
        {"one alone takes it all", false, assign, {{0.0f, 200}}, {{120.0f}}},
        {"nearer takes more", false, assign, {{0.0f, 200}, {1.5f, 200}}, {{80.0f}, {40.0f}}},
        {"the rim keeps a quarter", false, assign, {{0.0f, 200}, {2.9f, 200}}, {{96.0f}, {24.0f}}},
        {"what one would not need goes to the other",
         false,
         assign,
         {{0.0f, 30}, {1.5f, 200}},
         {{30.0f}, {90.0f}}},
        {"a team-mate is not struck", false, assign, {{0.0f, 200}, {0.5f, 200, false}}, {{120.0f}, {}}},
        {"out of reach", false, assign, {{4.5f, 200}}, {{}}},
        {"a share past the allowance is refused", true, share, {{0.0f, 200}, {1.5f, 200}}, {{}, {40.0f}}},
        {"the walk passes over what no longer fits",
         true,
         share,
         {{0.0f, 200}, {1.5f, 200}, {2.25f, 200}},
         {{68.0f}, {}, {17.0f}}},
    };
    // Runs on through the cases, so no two bodies of this test share an id.
    std::uint32_t uniqueID = 100;
    for (const auto& [what, expect, expectation, targets, hits] : cases)
    {
        const Ref<FieldBlast> blast = expect ? FieldBlast::Create<ExpectCollisionAssistor>(expectation)
                                             : FieldBlast::Create<AssignCollisionAssistor>(expectation);
        std::vector<Entity> bodies;
        for (std::size_t index = 0; index < targets.size(); ++index)
        {
            // Side by side around the blast, each at its distance.
            const float angle = static_cast<float>(index) * 2.1f;
            // The angle of 2.1 is about a third of a turn, so up to three bodies stand on
            // different sides. The second one at distance 1.5 stands near (-0.76, 0, 1.29).
            const Vector3 at(targets[index].distance * std::cos(angle), 0.0f,
                             targets[index].distance * std::sin(angle));
            bodies.push_back(Opponent(++uniqueID, at, targets[index].health, targets[index].opponent));
        }
        // The bodies are new, so a frame and a physics step run first to let the blast find them
        // where they were put.
        Frame();
        PhysicsStep();
        blast->Fire(Vector3(0.0f), mc_Player, 1, 77);
        Frame();
        for (std::size_t index = 0; index < bodies.size(); ++index)
        {
            EXPECT_EQ(HitsOn(bodies[index]), hits[index]) << what << ", target " << index;
            // A target that is expected to get nothing has no hit to look into; its empty list was
            // compared above.
            if (const Buffer<HitBufElement>* const buffer = Entities().Find<HitBufElement>(bodies[index]);
                buffer && !buffer->empty())
            {
                EXPECT_EQ((*buffer)[0].data.ownerID, mc_Player);
                EXPECT_EQ((*buffer)[0].data.uniqueID, 77u) << "verified as the user's hits are";
            }
        }
        // Bodies and blast go before the next case, and the frame and step after that let physics
        // drop them. A body left behind would take a share of the next blast.
        for (const Entity body : bodies)
            Entities().Destroy(body);
        DestroyNow(&blast->Owner());
        Frame();
        PhysicsStep();
    }
    EXPECT_EQ(m_Console.Errors(), std::vector<std::string>{});
}

} // namespace
} // namespace Orvane::Tests
