/*
 * Checks a slot based inventory through the static KnapsackManager, by its return values, its
 * slots and the events it raises. Install writes the tables, loads them and builds the slots, so
 * it comes before any other knapsack call in a test. The fixture listens to three kinds of event
 * and stores them as text, which lets a test compare both what was raised and in which order. The
 * manager also keeps a list of slots for each kind of item, and the later tests check that this
 * list follows swops, removals, rebuilt slots and items whose kind changes after they were added.
 */
#include "game/knapsack/KnapsackManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/UIGlobalSOConfig.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/KernelTest.h"
#include "tests/support/TestTables.h"

#include <gtest/gtest.h>

namespace Orvane::Tests
{

using namespace Engine;
namespace
{

/// Item 1 stacks to 10 as Food, item 2 to 5 as a Tool, item 3 to 2147483647 as Material.
constexpr std::string_view mc_Items = R"([{"id": 1, "itemType": "Food", "maxStack": 10},
    {"id": 2, "itemType": "Tool", "maxStack": 5}, {"id": 3, "itemType": "Material", "maxStack": 2147483647}])";

// The listeners write into m_Events, and TakeEvents empties it, so each comparison covers only
// what happened since the last one.
class KnapsackTest : public KernelTest
{
protected:
    KnapsackTest()
    {
        EventDispatcher::Initialize();
        EventDispatcher::AddEventListener(Events::KnapsackEvent::AddItem, Action<int>([this](int slot) {
                                              m_Events.push_back(
                                                  fmt::format("KnapsackEvent.AddItem {}", slot));
                                          }));
        EventDispatcher::AddEventListener(
            Events::KnapsackEvent::SwopSlot,
            Action<int, int>([this](int a, int b) { m_Events.push_back(fmt::format("swop {} {}", a, b)); }));
        EventDispatcher::AddEventListener(Events::KnapsackEvent::RemoveItem,
                                          Action<int, bool>([this](int slot, bool empty) {
                                              m_Events.push_back(fmt::format("remove {} {}", slot, empty));
                                          }));
    }
    // The manager is static and outlives the fixture, so its slots are given up here and do not
    // reach the next test.
    ~KnapsackTest() override { KnapsackManager::Exit(); }

    /// Knapsack tables with `slots` slots, loaded so that the knapsack fills at once.
    void Install(int slots) const
    {
        // Drops the tables loaded before, so that a test can call Install again with another
        // number of slots.
        DataSOManager::Exit();
        TestTables()
            .Table<UIGlobalSOConfig>(fmt::format(R"([{{"id": 0, "knapsackSlots": {}}}])", slots))
            .Table<KnapsackItemSOConfig>(mc_Items)
            .Install(m_Content.Path());
        // Both tables are loaded before Initialize, which then finds them ready. A failed
        // ASSERT_TRUE leaves only Install, and the calling test goes on.
        ASSERT_TRUE(DataSOManager::Get<UIGlobalSOConfig>());
        ASSERT_TRUE(DataSOManager::Get<KnapsackItemSOConfig>());
        KnapsackManager::Initialize();
    }

    static std::shared_ptr<KnapsackItemBase> Item(int id) { return std::make_shared<KnapsackItemBase>(id); }

    // std::exchange hands the recorded events over and leaves an empty list behind.
    std::vector<std::string> TakeEvents() { return std::exchange(m_Events, {}); }

    std::vector<std::string> m_Events;
};

// Follows one stack of item 1 with its limit of 10 through adding, swopping and removing, then a
// partial removal of item 2.
TEST_F(KnapsackTest, StacksFillToTheLimitAndRemovalsEmptyTheSlot)
{
    Install(4);
    ASSERT_EQ(KnapsackManager::SlotCount(), 4);

    EXPECT_TRUE(KnapsackManager::AddItem(11, 0, Item(1), 9));
    EXPECT_FALSE(KnapsackManager::AddItem(12, 0, Item(1), 2)) << "9 + 2 passes the limit of 10";
    // The refused add took nothing, not even the one piece that would have fitted, so the amount
    // is still 9 and exactly one more goes in.
    EXPECT_TRUE(KnapsackManager::AddItem(13, 0, Item(1), 1));
    EXPECT_FALSE(KnapsackManager::AddItem(14, 0, Item(1), 1)) << "full";
    EXPECT_FALSE(KnapsackManager::AddItem(15, 0, Item(2), 1)) << "another item";
    // Two of the five adds succeeded, and the three refused ones raised nothing.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"KnapsackEvent.AddItem 0", "KnapsackEvent.AddItem 0"}));
    const KnapsackSlot* slot = KnapsackManager::GetItem(0);
    EXPECT_EQ(slot->amount, 10);
    // The slot carries the id of the last accepted add: 11 was replaced by 13, while 12, 14 and 15
    // were refused.
    EXPECT_EQ(slot->id, 13);

    // Swopping exchanges the contents of two slots, not the slots themselves, and the list by kind
    // has to follow the item to slot 3.
    KnapsackManager::SwopSlot(0, 3);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"swop 0 3"}));
    EXPECT_TRUE(KnapsackManager::GetItem(0)->IsEmpty());
    EXPECT_EQ(KnapsackManager::GetItem(3)->amount, 10);
    EXPECT_EQ(KnapsackManager::GetItem(0)->id, 13) << "the id stays with its slot";
    EXPECT_EQ(KnapsackManager::SlotsOf(KnapsackItemType::Food),
              (std::vector<KnapsackSlot*>{KnapsackManager::GetItem(3)}));

    // Asking for more than the 10 in the slot is allowed and empties it. The result tells whether
    // the slot became empty, not whether anything was taken, so the partial removal further down
    // returns false.
    EXPECT_TRUE(KnapsackManager::RemoveItem(3, 15));
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"remove 3 true"}));
    EXPECT_TRUE(KnapsackManager::SlotsOf(KnapsackItemType::Food).empty());
    EXPECT_FALSE(KnapsackManager::RemoveItem(3, 1)) << "an empty slot";
    EXPECT_TRUE(TakeEvents().empty());

    // A partial removal leaves the slot occupied, and the manager says so.
    ASSERT_TRUE(KnapsackManager::AddItem(1, 1, Item(2), 3));
    EXPECT_FALSE(KnapsackManager::RemoveItem(1, 2));
    EXPECT_EQ(KnapsackManager::GetItem(1)->amount, 1);
    bool empty = false;
    // The slot's own RemoveItem answers differently from the manager's: with 1 left and 3 asked
    // for it returns the missing 2, and reports the emptied slot through the reference.
    EXPECT_EQ(KnapsackManager::GetItem(1)->RemoveItem(3, empty), 2) << "the part that was not there";
    EXPECT_TRUE(empty);
}

// Slot 0 holds 2147483000 of item 3 and slot 1 is empty. The requests run one after another on
// this state, so each must leave it as it was for the next.
TEST_F(KnapsackTest, RefusedRequestsChangeNothingAndRaiseNothing)
{
    Install(2);
    ASSERT_TRUE(KnapsackManager::AddItem(1, 0, Item(3), 2147483000));
    TakeEvents();
    const struct
    {
        // Names the case in a failure message, since the requests themselves cannot be printed.
        const char* name;
        std::function<bool()> request;
    } cases[] = {
        {"slot below range", [] { return KnapsackManager::AddItem(1, -1, Item(1), 1); }},
        {"slot past the end", [] { return KnapsackManager::AddItem(1, 2, Item(1), 1); }},
        {"null item", [] { return KnapsackManager::AddItem(1, 1, nullptr, 1); }},
        {"zero count", [] { return KnapsackManager::AddItem(1, 1, Item(1), 0); }},
        {"negative count", [] { return KnapsackManager::AddItem(1, 1, Item(1), -4); }},
        {"a sum that overflows", [] { return KnapsackManager::AddItem(1, 0, Item(3), 2147483000); }},
        {"remove a negative count", [] { return KnapsackManager::RemoveItem(0, -1); }},
        {"remove past the end", [] { return KnapsackManager::RemoveItem(5, 1); }},
        {"swop with itself",
         [] {
             // The false only fits the call into the table. Whether the swop did anything shows in
             // the checks of the loop.
             KnapsackManager::SwopSlot(0, 0);
             return false;
         }},
        {"swop below range",
         [] {
             KnapsackManager::SwopSlot(-1, 0);
             return false;
         }},
        {"swop past the end",
         [] {
             KnapsackManager::SwopSlot(0, 2);
             return false;
         }},
        {"set an empty slot",
         [] {
             KnapsackManager::SetItem(1, 1, 4);
             return false;
         }},
        {"set past the end",
         [] {
             KnapsackManager::SetItem(9, 1, 4);
             return false;
         }},
    };
    // Looks at both slots after each request, as a bad swop could change either of them. For the
    // overflow case the true sum is 4294966000, which wraps to -1296 in 32 bits and would then
    // look like less than the limit.
    for (const auto& [name, request] : cases)
    {
        EXPECT_FALSE(request()) << name;
        EXPECT_TRUE(TakeEvents().empty()) << name;
        EXPECT_EQ(KnapsackManager::GetItem(0)->amount, 2147483000) << name;
        EXPECT_TRUE(KnapsackManager::GetItem(1)->IsEmpty()) << name;
    }
    // An index past the end gives null instead of a slot, so callers have to check it.
    EXPECT_EQ(KnapsackManager::GetItem(2), nullptr);
    EXPECT_FALSE(KnapsackManager::GetItem(1)->CanAddItem(nullptr));
    EXPECT_FALSE(Item(1)->CanStack(nullptr));

    // Setting may pass the limit, and announces itself even for another id.
    KnapsackManager::SetItem(0, 3, 7);
    // The slot holds item 3, so id 2 does not fit and the amount stays 7, yet the event is raised
    // a second time.
    KnapsackManager::SetItem(0, 2, 9);
    EXPECT_EQ(KnapsackManager::GetItem(0)->amount, 7);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"KnapsackEvent.AddItem 0", "KnapsackEvent.AddItem 0"}));
}

// A refused id leaves the item usable with the kind Tool and a stack of 1. Ids below 1 are stored
// as -1, while 77 keeps its number although it has no row.
TEST_F(KnapsackTest, ItemsTakeTheirRowAndRefuseBadIds)
{
    Install(1);
    ConsoleCapture console;
    const struct
    {
        int id;
        KnapsackItemType type;
        int maxStack;
        const char* error;
    } cases[] = {{2, KnapsackItemType::Tool, 5, nullptr},
                 {1, KnapsackItemType::Food, 10, nullptr},
                 {0, KnapsackItemType::Tool, 1, "The knapsack itemID is invalid: 0"},
                 {-3, KnapsackItemType::Tool, 1, "The knapsack itemID is invalid: -3"},
                 {77, KnapsackItemType::Tool, 1, "No data can be found in the knapsack item soConfig: 77"}};
    for (const auto& [id, type, maxStack, error] : cases)
    {
        // The messages of the case before would otherwise be counted again.
        console.Clear();
        const KnapsackItemBase item(id);
        EXPECT_EQ(item.ItemType(), type) << id;
        EXPECT_EQ(item.MaxStack(), maxStack) << id;
        EXPECT_EQ(item.ItemID(), id >= 1 ? id : -1) << id;
        EXPECT_EQ(console.Errors().size(), error ? 1u : 0u) << id;
        if (error)
        {
            EXPECT_EQ(console.Count(error), 1) << id;
        }
    }
}

TEST_F(KnapsackTest, ReplacedSlotsLeaveNoStaleIndexAndSwopsKeepTheIndexExact)
{
    Install(3);
    ASSERT_TRUE(KnapsackManager::AddItem(1, 0, Item(1), 1));
    ASSERT_TRUE(KnapsackManager::AddItem(2, 1, Item(2), 1));
    KnapsackManager::SwopSlot(0, 1);
    // Item 1 now lies in slot 1, so the Food list has to name that slot and no longer slot 0.
    EXPECT_EQ(KnapsackManager::SlotsOf(KnapsackItemType::Food),
              (std::vector<KnapsackSlot*>{KnapsackManager::GetItem(1)}));
    EXPECT_EQ(KnapsackManager::SlotsOf(KnapsackItemType::Tool),
              (std::vector<KnapsackSlot*>{KnapsackManager::GetItem(0)}));

    // A walk whose callback empties the knapsack still visits every slot it started with.
    int visited = 0;
    KnapsackManager::ForEach(KnapsackManager::SlotFunc([&](KnapsackSlot* slot) {
        ++visited;
        // Slots 0 and 1 are emptied during the walk. Slot 2 was empty from the start, is visited
        // too, and its removal is simply refused.
        KnapsackManager::RemoveItem(slot->SlotIndex(), 1);
    }));
    EXPECT_EQ(visited, 3);
    EXPECT_TRUE(KnapsackManager::SlotsOf(KnapsackItemType::Food).empty());

    ASSERT_TRUE(KnapsackManager::AddItem(1, 2, Item(1), 1));
    // Item 1 lies in slot 2, which the new knapsack of two slots does not have. A list still
    // naming that slot would point to something that is gone.
    Install(2);
    EXPECT_EQ(KnapsackManager::SlotCount(), 2);
    EXPECT_TRUE(KnapsackManager::SlotsOf(KnapsackItemType::Food).empty()) << "the old slots are gone";
    Install(0);
    EXPECT_EQ(KnapsackManager::SlotCount(), 2) << "no slots keeps the old ones";
}

// With the tables dropped, both items are created before their rows can be read and get them
// later.
TEST_F(KnapsackTest, AnItemGoneBeforeItsRowArrivesIsLeftAlone)
{
    Install(1);
    DataSOManager::Exit();
    auto early = std::make_unique<KnapsackItemBase>(1);
    const KnapsackItemBase kept(2);
    // Destroyed while its row is still on the way, so the late answer must not write to it. The
    // other item waits for the same table, and its limit of 5 shows that the rows have arrived.
    early.reset();
    ASSERT_TRUE(StepUntil([&] { return kept.MaxStack() == 5; }));
    EXPECT_EQ(kept.ItemType(), KnapsackItemType::Tool);
}

/// An item whose kind becomes known only after it was added, as when its row arrives late.
class LateItem final : public KnapsackItemBase
{
public:
    // Changes the kind without telling the manager, which is what leaves the slot registered under
    // the old one.
    void Learn(KnapsackItemType type) { m_ItemType = type; }
};

// A fresh item counts as Tool, so its slot is listed there. After Learn the item says Device, and
// a removal that looked under Device would leave the slot in the Tool list.
TEST_F(KnapsackTest, ASlotLeavesTheListItWasRegisteredUnderWhenItsItemLearnsItsKindLate)
{
    Install(2);
    const auto item = std::make_shared<LateItem>();
    ASSERT_TRUE(KnapsackManager::AddItem(1, 0, item, 1));
    item->Learn(KnapsackItemType::Device);
    EXPECT_TRUE(KnapsackManager::RemoveItem(0, 1));
    EXPECT_TRUE(KnapsackManager::SlotsOf(KnapsackItemType::Tool).empty());
    EXPECT_TRUE(KnapsackManager::SlotsOf(KnapsackItemType::Device).empty());

    // A swop moves the registration under the kind the item has by then.
    const auto other = std::make_shared<LateItem>();
    ASSERT_TRUE(KnapsackManager::AddItem(2, 0, other, 1));
    other->Learn(KnapsackItemType::Food);
    // The slot has to be taken out under Tool, where it was listed, and put in under Food, the
    // present kind.
    KnapsackManager::SwopSlot(0, 1);
    EXPECT_TRUE(KnapsackManager::SlotsOf(KnapsackItemType::Tool).empty());
    EXPECT_EQ(KnapsackManager::SlotsOf(KnapsackItemType::Food),
              (std::vector<KnapsackSlot*>{KnapsackManager::GetItem(1)}));
}

} // namespace
} // namespace Orvane::Tests
