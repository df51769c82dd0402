/*
 * Compares two frames of collected records and expects one event for each record: Enter if it is
 * new, Stay if it was there before, Exit if it is gone. The table cases hand both lists straight
 * to the static `GetStateEvents`. The payload case runs an instance through its frame cycle: swap,
 * fill `current`, derive the events. The last case repeats the merge with other record types, to
 * pin down which fields form the key.
 */
#include "game/ground/field/EntityEventBuffers.h"

#include <gmock/gmock.h>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using State = EntityEventState;

EntityFlagEvent Pair(std::uint32_t flag, std::uint32_t user, float x = 0.0f)
{
    return EntityFlagEvent{.uniqueID = flag, .target = {.userID = user, .position = Vector3(x, 0.0f, 0.0f)}};
}

/// (flag, user, state) of each event, in order.
std::vector<std::tuple<std::uint32_t, std::uint32_t, State>> Keys(const std::vector<EntityFlagEvent>& events)
{
    std::vector<std::tuple<std::uint32_t, std::uint32_t, State>> keys;
    keys.reserve(events.size());
    for (const EntityFlagEvent& event : events)
        keys.emplace_back(event.uniqueID, event.target.userID, event.state);
    return keys;
}

TEST(EntityEventBuffersTest, MergesTwoFramesIntoOneEventPerPairInKeyOrder)
{
    using Keyed = std::vector<std::tuple<std::uint32_t, std::uint32_t, State>>;
    // Equal keys are matched one to one, not as a set. With (1, 1) once before and twice now, the
    // first copy finds its partner and gives Stay, while the second has none left and gives Enter.
    const struct
    {
        const char* name;
        std::vector<EntityFlagEvent> previous; // as the last frame left it: ascending
        std::vector<EntityFlagEvent> current;  // as collected
        Keyed expected;
    } cases[] = {
        {"both empty", {}, {}, {}},
        {"all new", {}, {Pair(1, 2), Pair(1, 1)}, {{1, 1, State::Enter}, {1, 2, State::Enter}}},
        {"all gone", {Pair(1, 1), Pair(1, 2)}, {}, {{1, 1, State::Exit}, {1, 2, State::Exit}}},
        {"mixed",
         {Pair(1, 1), Pair(1, 3)},
         {Pair(1, 3), Pair(1, 2)},
         {{1, 1, State::Exit}, {1, 2, State::Enter}, {1, 3, State::Stay}}},
        {"flag before user",
         {Pair(2, 1)},
         {Pair(1, 9), Pair(2, 1)},
         {{1, 9, State::Enter}, {2, 1, State::Stay}}},
        {"twice now, once before",
         {Pair(1, 1)},
         {Pair(1, 1), Pair(1, 1)},
         {{1, 1, State::Stay}, {1, 1, State::Enter}}},
        {"twice before, once now",
         {Pair(1, 1), Pair(1, 1)},
         {Pair(1, 1)},
         {{1, 1, State::Stay}, {1, 1, State::Exit}}},
        {"unsigned order",
         {},
         {Pair(0x80000000u, 1), Pair(1, 1)},
         {{1, 1, State::Enter}, {0x80000000u, 1, State::Enter}}},
    };
    for (const auto& [name, previous, collected, expected] : cases)
    {
        // The table is const, so the collected list is copied into one that the call is free to
        // reorder.
        std::vector<EntityFlagEvent> current = collected;
        // The leftover (99, 99) must be gone afterwards: the output is replaced, not appended to.
        // The "both empty" case depends on this.
        std::vector<EntityFlagEvent> events{Pair(99, 99)};
        EntityEventBuffers<EntityFlagEvent>::GetStateEvents(previous, current, events);
        EXPECT_EQ(Keys(events), expected) << name;
    }
}

TEST(EntityEventBuffersTest, StayAndEnterCarryTheNewPayloadAndExitTheLastOne)
{
    EntityEventBuffers<EntityFlagEvent> buffers;
    buffers.AllocateBuffers();
    std::vector<EntityFlagEvent> events;

    buffers.SwapBuffers();
    buffers.current = {Pair(7, 5, 1.0f), Pair(7, 6, 1.0f)};
    buffers.GetStateEvents(events);

    // The swap has to come before `current` is filled: it makes the pairs at x = 1 the previous
    // frame. Without it the assignment would overwrite them, and the loss of user 6 could not be
    // noticed.
    buffers.SwapBuffers();
    buffers.current = {Pair(7, 5, 2.0f)};
    buffers.GetStateEvents(events);
    ASSERT_EQ(Keys(events), (std::vector<std::tuple<std::uint32_t, std::uint32_t, State>>{
                                {7, 5, State::Stay}, {7, 6, State::Exit}}));
    EXPECT_EQ(events[0].target.position.x, 2.0f);
    EXPECT_EQ(events[1].target.position.x, 1.0f);
    EXPECT_EQ(buffers.current[0].state, State::Undefined) << "only the copies get a state";
    buffers.Dispose();
    buffers.Dispose();
}

TEST(EntityEventBuffersTest, OtherRecordsCompareByTheirKeysOnly)
{
    const EntityEntityEvent oldVersion{.entity = {.index = 4, .version = 1}};
    // The state set here must not matter: it takes no part in the comparison, and the event made
    // from this record below comes out as Stay.
    const EntityEntityEvent newVersion{.entity = {.index = 4, .version = 2}, .state = State::Exit};
    EXPECT_EQ(oldVersion.CompareTo(newVersion), 0);
    // Read as signed, 0xFFFFFFFF would be -1 and sort before 1.
    EXPECT_LT((EntityUniqueIDEvent{.uniqueID = 1}).CompareTo(EntityUniqueIDEvent{.uniqueID = 0xFFFFFFFFu}),
              0);
    EXPECT_EQ(Pair(3, 4, 1.0f).CompareTo(Pair(3, 4, 8.0f)), 0) << "the position is payload";

    std::vector<EntityEntityEvent> previous{oldVersion};
    std::vector<EntityEntityEvent> current{newVersion, EntityEntityEvent{.entity = {.index = 2}}};
    std::vector<EntityEntityEvent> events;
    EntityEventBuffers<EntityEntityEvent>::GetStateEvents(previous, current, events);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].entity.index, 2);
    EXPECT_EQ(events[0].state, State::Enter);
    // Index 4 matches across the versions, and the Stay hands on the newer entity.
    EXPECT_EQ(events[1].entity, newVersion.entity);
    EXPECT_EQ(events[1].state, State::Stay);
}

} // namespace

} // namespace Orvane::Tests
