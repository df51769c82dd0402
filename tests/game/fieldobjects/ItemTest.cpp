/*
 * Checks the item manager's timed queue, limit, count and clean-up, together with flicker requests
 * and minimap icons. The fixture installs a creator that notes the message's seed and composes
 * simple entities, so a test can tell which message was created in which frame. Time moves only
 * through frames: Run steps the item clock by quarter seconds and returns the seeds per frame. The
 * manager's state is static and outlives a test, so the destructor puts it back.
 */
#include "engine/base/Clock.h"
#include "engine/ecs/Transforms.h"
#include "game/core/lifecycle/BaseManager.h"
#include "game/field/ItemComponents.h"
#include "game/field/ItemManager.h"
#include "game/field/ItemTag.h"
#include "game/field/MinimapComponents.h"
#include "game/field/MinimapSystems.h"
#include "game/ground/DieTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/combat/FlickerComponents.h"
#include "kernel/core/log/RepeatedError.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "kernel/world/MinimapManager.h"
#include "tests/game/ecs/GameWorldTest.h"
#include "tests/support/ConsoleCapture.h"

#include <map>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

// Has to be at least 1, since a lower row gives an entity no icon.
constexpr std::int32_t mc_IconRow = 3;

/// `count` items with the unique ids from `firstID` on; the seed names the message.
msg::CreateItems_S2C Message(std::uint32_t seed, std::uint32_t firstID, int count)
{
    msg::CreateItems_S2C message;
    message.set_seed(seed);
    for (int item = 0; item < count; ++item)
    {
        msg::NetMsgItem* const record = message.add_items();
        record->set_itemid(1);
        // Message(1, 11, 3) thus carries the ids 11, 12 and 13.
        record->set_uniqueid(firstID + static_cast<std::uint32_t>(item));
    }
    return message;
}

class ItemTest : public GameWorldTest
{
protected:
    ItemTest()
    {
        // Composes items as the summoning of map objects does: a tag, an id, a place and an icon.
        m_Installed = ItemManager::SetCreator(
            [this](const msg::CreateItems_S2C& message, std::span<const PendingCreations::Ticket> tickets) {
                m_Created.push_back(message.seed());
                for (int index = 0; index < message.items_size(); ++index)
                {
                    const std::uint32_t uniqueID = message.items(index).uniqueid();
                    ItemManager::Pending().Claim(uniqueID, tickets[static_cast<std::size_t>(index)]);
                    Item(uniqueID, true);
                }
            });
        CoreWorld();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    }

    ~ItemTest() override
    {
        ItemManager::SetCreator(std::move(m_Installed));
        ItemManager::Clear();
        // Clear keeps the limit, so it has to be set back separately or a small limit would leak
        // into the next test.
        ItemManager::SetItemLimit(ItemManager::mc_DefaultLimit);
        MinimapManager::Clear();
    }

    static Entity Item(std::uint32_t uniqueID, bool flickers)
    {
        const Entity entity = Entities().Create(ItemTag{}, UniqueIDComponent{uniqueID}, DieTag{});
        // The tag is present but switched off: the item counts as live, and a test can make it
        // dying by switching the tag on.
        Entities().SetEnabled<DieTag>(entity, false);
        BaseManager::Born(Entities(), entity);
        BaseManager::BornTransform(Entities(), entity, Vector3(1.0f, 2.0f, 0.0f), Quaternion(1, 0, 0, 0),
                                   1.0f);
        EntityMinimapManager::Born(Entities(), entity, mc_IconRow);
        // An item without the tag can never be switched to flickering, which is how a plain item
        // differs from one that is merely not flickering now.
        if (flickers)
        {
            Entities().Add<FlickerHitTag>(entity);
            Entities().SetEnabled<FlickerHitTag>(entity, false);
        }
        return entity;
    }

    static std::vector<Entity> Items()
    {
        // Items already marked for removal are left out although their entities still exist.
        return Query<const ItemTag, Without<RemoveTag>>(Entities()).ToEntities();
    }

    /// Frames of a quarter second until the item clock has gone `seconds` further; the seeds created in
    /// each frame.
    std::vector<std::vector<std::uint32_t>> Run(float seconds)
    {
        std::vector<std::vector<std::uint32_t>> frames;
        // Quarters are exact in binary, so the sum does not drift: Run(1.0f) gives four frames and
        // Run(0.25f) one. The loop relies on Frame moving the item clock.
        const float end = ItemManager::Time() + seconds;
        while (ItemManager::Time() < end)
        {
            // Cleared before the frame, so seeds noted by earlier direct calls do not show up in
            // the result.
            m_Created.clear();
            Frame(0.25);
            frames.push_back(m_Created);
        }
        return frames;
    }

    std::vector<std::uint32_t> m_Created;
    ItemManager::Creator m_Installed;
};

TEST_F(ItemTest, QueuedMessagesAreCreatedWhenDueWhileUnderTheLimit)
{
    ItemManager::SetItemLimit(5);
    // Raises the count to 4 without any entities, one below the limit of 5.
    ItemManager::Increase(4);
    const msg::CreateItems_S2C first = Message(1, 11, 3);
    const msg::CreateItems_S2C second = Message(2, 21, 3);
    // Moves the clock off zero before queueing. The first message then comes in the fourth frame
    // of Run and not the third, which shows that a delay counts from the time of queueing.
    Frame(0.25);
    ItemManager::AddQueue(1.0f, &first);
    ItemManager::AddQueue(2.0f, &second);

    const std::vector<std::vector<std::uint32_t>> frames = Run(1.0f);
    EXPECT_THAT(frames, ElementsAre(IsEmpty(), IsEmpty(), IsEmpty(), ElementsAre(1u)));
    EXPECT_EQ(Items().size(), 3u);
    // The limit is tested per message and not per item: at 4 of 5 the whole message of three is
    // created, giving 7. The second message then finds 7 and is dropped.
    EXPECT_EQ(ItemManager::ItemCount(), 7);
    for (const std::vector<std::uint32_t>& later : Run(2.0f))
        EXPECT_THAT(later, IsEmpty()) << "over the limit the due message is dropped";

    // Entity and icon id are noted by unique id before the removal, because the components of a
    // destroyed entity can no longer be read.
    std::map<std::uint32_t, std::pair<Entity, std::uint32_t>> icons;
    for (const Entity item : Items())
    {
        const std::uint32_t icon = Entities().Get<MinimapComponent>(item).uniqueID;
        EXPECT_NE(icon, 0u);
        EXPECT_TRUE(MinimapManager::HasIcon(icon));
        EXPECT_EQ(Entities().Get<MinimapCleanupComponent>(item).uniqueID, icon);
        icons[Entities().Get<UniqueIDComponent>(item).identify] = {item, icon};
    }
    ASSERT_EQ(icons.size(), 3u);

    ItemManager::RemoveItem(12);
    // The count falls at the request itself, before any frame has handled the queue.
    EXPECT_EQ(ItemManager::ItemCount(), 6);
    const Buffer<ItemRemoveBufElement>& removals = *Entities().Singleton<ItemRemoveBufElement>();
    ASSERT_EQ(removals.size(), 1u);
    EXPECT_EQ(removals[0].uniqueID, 12u);
    // The first frame marks the item, the second destroys it and its icon goes too.
    Frame();
    Frame();
    for (const auto& [uniqueID, entry] : icons)
    {
        const bool kept = uniqueID != 12;
        EXPECT_EQ(Entities().Exists(entry.first), kept) << uniqueID;
        EXPECT_EQ(MinimapManager::HasIcon(entry.second), kept) << uniqueID;
    }
    // Still 6: the destruction does not take the item off the count a second time.
    EXPECT_EQ(ItemManager::ItemCount(), 6);
}

TEST_F(ItemTest, DueMessagesLeaveInTheOrderOfTheirTime)
{
    const msg::CreateItems_S2C later = Message(1, 11, 1);
    const msg::CreateItems_S2C sooner = Message(2, 21, 1);
    const msg::CreateItems_S2C now = Message(3, 31, 1);
    ItemManager::AddQueue(0.75f, &later);
    ItemManager::AddQueue(0.25f, &sooner);
    ItemManager::AddQueue(-1.0f, &now);
    // A negative delay is due at once and goes before the one of 0.25, although it was queued
    // last. A message whose time equals the clock is already due, so seeds 3 and 2 share the first
    // frame and 0.75 falls in the third.
    EXPECT_THAT(Run(1.0f), ElementsAre(ElementsAre(3u, 2u), IsEmpty(), ElementsAre(1u), IsEmpty()));

    // Three items exist by now, so a queued message would find the limit reached.
    ItemManager::SetItemLimit(3);
    const msg::CreateItems_S2C direct = Message(4, 41, 2);
    ItemManager::AddItems(&direct);
    EXPECT_EQ(ItemManager::ItemCount(), 5) << "a direct creation ignores the limit";
}

TEST_F(ItemTest, BadArgumentsChangeNothing)
{
    const ConsoleCapture console;
    const msg::CreateItems_S2C empty;
    ItemManager::AddQueue(1.0f, nullptr);
    ItemManager::AddQueue(1.0f, &empty);
    ItemManager::AddItems(nullptr);
    // A server's bad messages are a run of lines: the next is written in full a second after the last.
    Clock::Advance(RepeatedError::mc_LineInterval + 0.01);
    ItemManager::AddItems(&empty);
    // Only the two AddItems calls have the clock moved between them; both queue lines are expected
    // without that.
    EXPECT_EQ(console.Count("Add queue parameter is invalid!"), 2);
    EXPECT_EQ(console.Count("Add items parameter is invalid!"), 2);

    ItemManager::SetItemLimit(5);
    ItemManager::SetItemLimit(0);
    ItemManager::SetItemLimit(-3);
    // Zero and negative limits are refused and the earlier value stays.
    EXPECT_EQ(ItemManager::ItemLimit(), 5);
    ItemManager::Increase(-2);
    ItemManager::Decrease(-2);
    EXPECT_EQ(console.Count("negative"), 2);
    // Neither id 0 nor an id without an item may lower the count, and taking 3 from an empty count
    // must stop at 0.
    ItemManager::RemoveItem(0);
    ItemManager::RemoveItem(7);
    ItemManager::Decrease(3);
    EXPECT_EQ(ItemManager::ItemCount(), 0);
    EXPECT_EQ(m_Created.size(), 0u);
}

TEST_F(ItemTest, ClearEmptiesTheHeapAndTheFieldButKeepsTheLimit)
{
    ItemManager::SetItemLimit(8);
    const msg::CreateItems_S2C queued = Message(1, 11, 2);
    const msg::CreateItems_S2C direct = Message(2, 21, 2);
    ItemManager::AddItems(&direct);
    ItemManager::AddQueue(0.5f, &queued);
    // Stops at 0.25, before the queued message is due at 0.5, so the heap still holds it when
    // Clear is called.
    Run(0.25f);
    ASSERT_EQ(Items().size(), 2u);
    Entities().SetEnabled<RemoveTag>(Items().front(), true);
    ItemManager::Clear();
    EXPECT_EQ(ItemManager::ItemCount(), 0);
    EXPECT_EQ(ItemManager::Time(), 0.0f);
    EXPECT_EQ(ItemManager::ItemLimit(), 8);
    // This query has no filter on RemoveTag, unlike Items, so it also finds the marked item.
    EXPECT_EQ(Query<const ItemTag>(Entities()).Count(), 1) << "the one being removed is left to its chain";
    // One second would carry the clock past 0.5; empty frames show that the queued message went
    // with Clear.
    for (const std::vector<std::uint32_t>& frame : Run(1.0f))
        EXPECT_THAT(frame, IsEmpty());
}

TEST_F(ItemTest, FlickerRequestsSwitchOnlyLiveFlickeringItems)
{
    ItemManager::FlickerItem(5);
    Frame();
    ASSERT_EQ(Entities().Singleton<ItemFlickerBufElement>()->size(), 1u) << "no item: the request waits";

    const Entity flickering = Item(5, true);
    const Entity plain = Item(6, false);
    const Entity dying = Item(7, true);
    Entities().SetEnabled<DieTag>(dying, true);
    // The buffer still holds the waiting request for 5. The new ones add id 0, an item without the
    // tag, a dying item, an id nobody has, and 5 again; one frame has to use up the lot.
    for (const std::uint32_t uniqueID : {0u, 6u, 7u, 9u, 5u})
        ItemManager::FlickerItem(uniqueID);
    Frame();
    EXPECT_TRUE(Entities().IsEnabled<FlickerHitTag>(flickering));
    EXPECT_FALSE(Entities().Has<FlickerHitTag>(plain)) << "nothing to switch: the request is dropped";
    EXPECT_FALSE(Entities().IsEnabled<FlickerHitTag>(dying));
    EXPECT_TRUE(Entities().Singleton<ItemFlickerBufElement>()->empty());
}

TEST_F(ItemTest, IconsAreMadeOnlyForLiveMarkedEntities)
{
    // A row of at least 1 is needed and an entity being removed gets no icon, while a dying one
    // still does.
    const struct
    {
        std::int32_t configID;
        bool removing;
        bool dying;
        bool icon;
    } cases[] = {{3, false, false, true},
                 {0, false, false, false},
                 {-1, false, false, false},
                 {3, true, false, false},
                 {3, false, true, true}};
    std::vector<Entity> entities;
    for (const auto& [configID, removing, dying, icon] : cases)
    {
        const Entity entity = Entities().Create(DieTag{});
        BaseManager::Born(Entities(), entity);
        BaseManager::BornTransform(Entities(), entity, Vector3(0.0f), Quaternion(1, 0, 0, 0), 1.0f);
        EntityMinimapManager::Born(Entities(), entity, configID);
        // Both tags are set before the first frame, so the icon system never sees these entities
        // in another state.
        Entities().SetEnabled<RemoveTag>(entity, removing);
        Entities().SetEnabled<DieTag>(entity, dying);
        entities.push_back(entity);
    }
    Frame();
    for (std::size_t index = 0; index < entities.size(); ++index)
    {
        // The cleanup component serves as the sign that an icon was made. It has to carry the same
        // id as the mark.
        const MinimapCleanupComponent* const cleanup =
            Entities().Find<MinimapCleanupComponent>(entities[index]);
        EXPECT_EQ(cleanup != nullptr, cases[index].icon) << "case " << index;
        if (cleanup)
        {
            EXPECT_EQ(cleanup->uniqueID, Entities().Get<MinimapComponent>(entities[index]).uniqueID);
        }
    }
    EXPECT_FALSE(Entities().Has<MinimapComponent>(entities[1])) << "a row below 1 marks nothing";
}

} // namespace

} // namespace Orvane::Tests
