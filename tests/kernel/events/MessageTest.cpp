#include "engine/scene/MainLoop.h"
#include "kernel/events/messages/MessageDispatcher.h"
#include "tests/support/KernelTest.h"

#include <set>
#include <thread>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

class MessageTest : public KernelTest
{
protected:
    /// Lets go of what is still queued while the notes can still be taken, and restarts the ids.
    ~MessageTest() override { MessageDispatcher::Reset(); }

    /// A message whose sender is noted when the queue lets go of it.
    std::uint32_t Add(std::uint32_t start, std::uint32_t sender)
    {
        const auto note = [this](const MessageBody* body) {
            m_Gone.push_back(body->sendID);
            delete body;
        };
        return MessageDispatcher::AddMessage(start, {new MessageBody{.sendID = sender}, note});
    }

    static void Tick(double seconds)
    {
        MainLoop::Step(seconds);
        MessageDispatcher::Tick();
    }

    std::vector<std::uint32_t> m_Gone;
};

TEST_F(MessageTest, MessagesLeaveInDueOrderOnceMoreThanTheirDelayHasPassed)
{
    Add(32, 1);
    Add(31, 2);
    Add(20, 3);
    Tick(0.0167);
    EXPECT_THAT(m_Gone, testing::IsEmpty());
    Tick(0.0167);
    EXPECT_THAT(m_Gone, testing::ElementsAre(3, 2)) << "each tick counts as 16 ms";
    Tick(0.0015);
    EXPECT_THAT(m_Gone, testing::ElementsAre(3, 2, 1));
}

TEST_F(MessageTest, MessagesAreWithdrawnByIdAndAResetRestartsTheIds)
{
    EXPECT_EQ(Add(100, 1), 1u);
    EXPECT_EQ(Add(100, 2), 2u);
    MessageDispatcher::RemoveMessage(2);
    MessageDispatcher::RemoveMessage(9);
    EXPECT_THAT(m_Gone, testing::ElementsAre(2));
    MessageDispatcher::Reset();
    EXPECT_THAT(m_Gone, testing::ElementsAre(2, 1));
    EXPECT_EQ(MessageDispatcher::AddMessage(0, nullptr), 1u);
}

TEST_F(MessageTest, OnlyADelayedDispatchIsQueued)
{
    const auto extra = std::make_shared<int>();
    MessageDispatcher::DispatchMessage(0, 1, 2, MessageID{7}, extra);
    EXPECT_EQ(extra.use_count(), 1);
    MessageDispatcher::DispatchMessage(250, 1, 2, MessageID::Unkown, extra);
    EXPECT_EQ(extra.use_count(), 2);
    EXPECT_THAT(m_Console.Lines(),
                testing::ElementsAre("DispatchMessage Handle: send=1 receive=2 msg=7",
                                     "DispatchMessage Add: delay=250 send=1 receive=2 msg=Unkown"));
}

TEST_F(MessageTest, ConcurrentSendersGetDistinctIds)
{
    constexpr std::size_t count = 500;
    MainLoop::Step(0.002);
    std::array<std::vector<std::uint32_t>, 4> idsByThread;
    std::vector<std::jthread> threads;
    threads.reserve(idsByThread.size());
    for (auto& ids : idsByThread)
    {
        threads.emplace_back([&ids] {
            while (ids.size() < count)
            {
                ids.push_back(MessageDispatcher::AddMessage(5, nullptr));
                MessageDispatcher::Tick();
            }
        });
    }
    threads.clear();

    std::set<std::uint32_t> distinct;
    for (const auto& ids : idsByThread)
        distinct.insert(ids.begin(), ids.end());
    EXPECT_EQ(distinct.size(), count * idsByThread.size());
}

} // namespace
} // namespace Orvane::Tests
