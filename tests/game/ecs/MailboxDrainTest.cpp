/*
 * Checks the draining of a mailbox, a buffer on an entity whose entries are taken out and handed
 * to a body one by one. The tests post numbers, drain them with a body that posts, throws or
 * destroys the mailbox, and compare the order in which the numbers were seen. Drain goes on until
 * nothing new is posted, whereas DrainQueued stops after the entries that were there at the start.
 * A fresh EntityManager and mailbox serve each test.
 */
#include "game/core/lifecycle/MailboxDrain.h"
#include "engine/ecs/EntityManager.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/KernelTest.h"

#include <gmock/gmock.h>
#include <stdexcept>

namespace Orvane::Tests
{
namespace
{

using namespace Engine;
using testing::ElementsAre;

struct NoteBufElement
{
    static constexpr auto Kind = ComponentKind::Buffer;

    int value = 0;
};

class MailboxDrainTest : public KernelTest
{
protected:
    EntityManager m_Entities;
    // Declared after m_Entities because members are initialised in that order and this one is
    // created through it.
    Entity m_Mailbox = m_Entities.Create(Buffer<NoteBufElement>{});

    void Post(int value) { m_Entities.Append(m_Mailbox, NoteBufElement{value}); }
    // The buffer must exist, as the pointer found is followed unchecked; do not call this once a
    // body has destroyed the mailbox.
    Buffer<NoteBufElement>& Mailbox() { return *m_Entities.Find<NoteBufElement>(m_Mailbox); }
};

TEST_F(MailboxDrainTest, RunsEachEntryInOrderAndTakesWhatTheyPostInTheSamePass)
{
    for (const int value : {1, 2, 3})
        Post(value);
    std::vector<int> seen;
    Drain<NoteBufElement>(m_Entities, m_Mailbox, "note", [&](const NoteBufElement& entry) {
        seen.push_back(entry.value);
        // Each entry sees the mailbox emptied of those taken out before it.
        EXPECT_TRUE(Mailbox().empty() || entry.value == 2) << entry.value;
        // What entry 2 posts is taken out before entry 3 runs, or the check above would fail
        // there, and is put behind it. Hence 20 and 21 follow 3, and 210, posted last, ends the
        // list.
        if (entry.value == 2)
        {
            Post(20);
            Post(21);
        }
        if (entry.value == 21)
            Post(210);
    });
    EXPECT_THAT(seen, ElementsAre(1, 2, 3, 20, 21, 210));
    EXPECT_TRUE(Mailbox().empty());
}

TEST_F(MailboxDrainTest, AThrowingEntryIsLoggedAndLosesOnlyItself)
{
    for (const int value : {1, 2, 3, 4})
        Post(value);
    const ConsoleCapture console;
    std::vector<int> seen;
    Drain<NoteBufElement>(m_Entities, m_Mailbox, "note", [&](const NoteBufElement& entry) {
        if (entry.value == 2)
        {
            // What it posted before it threw still counts.
            Post(5);
            throw std::runtime_error("the note tore");
        }
        // Not a std::exception, so there is no message to quote. The log is then expected to hold
        // two lines with the common beginning, of which one names the reason.
        if (entry.value == 3)
            throw 3;
        seen.push_back(entry.value);
    });
    EXPECT_THAT(seen, ElementsAre(1, 4, 5));
    EXPECT_TRUE(Mailbox().empty());
    EXPECT_EQ(console.Count("A note entry failed and was dropped: the note tore"), 1);
    EXPECT_EQ(console.Count("A note entry failed and was dropped"), 2);
}

TEST_F(MailboxDrainTest, ABodyThatDestroysTheMailboxEndsWithTheEntriesAlreadyTaken)
{
    // All three entries are out of the mailbox before the first body runs, so destroying it during
    // entry 1 still leaves 2 and 3 to be seen.
    for (const int value : {1, 2, 3})
        Post(value);
    const Entity bare = m_Entities.Create();
    std::vector<int> seen;
    Drain<NoteBufElement>(m_Entities, m_Mailbox, "note", [&](const NoteBufElement& entry) {
        seen.push_back(entry.value);
        if (entry.value == 1)
            m_Entities.Destroy(m_Mailbox);
    });
    EXPECT_THAT(seen, ElementsAre(1, 2, 3));

    // Neither an entity without the mailbox nor a dead one runs anything.
    for (const Entity without : {bare, m_Mailbox, Entity{}})
        Drain<NoteBufElement>(m_Entities, without, "note", [&](const NoteBufElement&) { ADD_FAILURE(); });
}

TEST_F(MailboxDrainTest, TheKeptFormRunsAsThePlainOneAndTheMailboxKeepsItsStorage)
{
    // The caller's list is handed to each drain so that it can be reused, and must come back
    // empty.
    std::vector<NoteBufElement> kept;
    std::vector<int> seen;
    std::vector<const NoteBufElement*> posted;
    for (int round = 0; round < 3; ++round)
    {
        for (const int value : {1, 2, 3})
            Post(value);
        // Noted after posting and before draining, so the addresses compare where the entries of
        // each round were stored.
        posted.push_back(Mailbox().data());
        Drain<NoteBufElement>(kept, m_Entities, m_Mailbox, "note", [&](const NoteBufElement& entry) {
            seen.push_back(entry.value);
            if (round == 0 && entry.value == 2)
                Post(20);
            // The outer drain is still using kept when the inner one is given the same list. Inner
            // entries are noted as negative numbers, so -200 directly after 20 shows that the
            // inner drain ran at once and took nothing of the outer one's.
            if (round == 0 && entry.value == 20)
            {
                // A drain within a body takes only what is in the mailbox now, in a list of its own.
                Post(200);
                Drain<NoteBufElement>(kept, m_Entities, m_Mailbox, "note",
                                      [&](const NoteBufElement& inner) { seen.push_back(-inner.value); });
            }
        });
        EXPECT_TRUE(Mailbox().empty());
        EXPECT_TRUE(kept.empty());
    }
    EXPECT_THAT(seen, ElementsAre(1, 2, 3, 20, -200, 1, 2, 3, 1, 2, 3));
    // The mailbox takes its own storage back after each drain: every round is posted where the first one was.
    EXPECT_EQ(posted[1], posted[0]);
    EXPECT_EQ(posted[2], posted[0]);
}

TEST_F(MailboxDrainTest, TheQueuedFormLeavesWhatTheEntriesPostForTheNextDrain)
{
    for (const int value : {1, 2, 3})
        Post(value);
    const ConsoleCapture console;
    std::vector<int> seen;
    const auto body = [&](const NoteBufElement& entry) {
        seen.push_back(entry.value);
        // The limit keeps the chain finite: 1, 2 and 3 post 10, 20 and 30, which post nothing
        // more. Entry 2 posts before it throws, so its 20 is kept and three entries wait for the
        // second drain.
        if (entry.value < 10)
            Post(entry.value * 10);
        if (entry.value == 2)
            throw std::runtime_error("the note tore");
    };
    DrainQueued<NoteBufElement>(m_Entities, m_Mailbox, "note", body);
    EXPECT_THAT(seen, ElementsAre(1, 2, 3));
    EXPECT_EQ(console.Count("A note entry failed and was dropped: the note tore"), 1);
    ASSERT_EQ(Mailbox().size(), 3u);
    EXPECT_EQ(Mailbox()[2].value, 30);

    DrainQueued<NoteBufElement>(m_Entities, m_Mailbox, "note", body);
    EXPECT_THAT(seen, ElementsAre(1, 2, 3, 10, 20, 30));
    EXPECT_TRUE(Mailbox().empty());

    // A body that destroys the mailbox ends the drain without harm.
    Post(4);
    Post(5);
    DrainQueued<NoteBufElement>(m_Entities, m_Mailbox, "note", [&](const NoteBufElement& entry) {
        seen.push_back(entry.value);
        if (entry.value == 4)
            m_Entities.Destroy(m_Mailbox);
    });
    EXPECT_THAT(seen, ElementsAre(1, 2, 3, 10, 20, 30, 4, 5));
    // Still the one failure from the first drain; neither later drain has logged another.
    EXPECT_EQ(console.Count("was dropped"), 1);
}

} // namespace
} // namespace Orvane::Tests
