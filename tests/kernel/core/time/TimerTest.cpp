/*
 * Drives the timers by hand on a frozen clock: a timer comes due only inside a tick that the test
 * makes, and runs on the thread that makes it. Frame timers advance with FrameTick, the others
 * with Tick and the clock. Callbacks write down the current tick, so the expected lists state
 * exactly when each timer fired. Tags and the scheduler are checked by what ran and in which
 * order.
 */
#include "engine/base/Clock.h"
#include "kernel/core/runtime/MainThreadInvoker.h"
#include "kernel/core/time/TagTimer.h"
#include "kernel/core/time/TimeScheduler.h"
#include "tests/support/KernelTest.h"

#include <thread>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;

class TimerTest : public KernelTest
{
protected:
    TimerTest() { Clock::Freeze(); }

    void FrameTicks(int count)
    {
        for (; count > 0; --count)
        {
            ++m_Ticks;
            TimerManager::FrameTick();
        }
    }

    int m_Ticks = 0;
    std::vector<int> m_Calls; ///< The ticks at which `m_Note` was called.
    const Action<> m_Note = [this] { m_Calls.push_back(m_Ticks); };
};

TEST_F(TimerTest, FrameTimerFiresAtItsTicks)
{
    // The expected ticks fit steps of 20 ms, with a timer firing once its due time has passed: 100
    // ms is only just reached at tick 5, so it fires at 6. Repeats count from the due time, not
    // from the tick: 30, 70 and 110 give 2, 4 and 6, and an interval of 5 puts 0, 5, 10 and 15 all
    // into tick 1. A loop overrides the repeat count, but with an interval of 0 it fires once.
    const struct
    {
        std::uint32_t start;
        int interval, repeatCount;
        bool loop;
        std::vector<int> ticks;
    } cases[] = {
        {30, 40, 3, false, {2, 4, 6}},
        {100, 0, 0, false, {6}},
        {0, 50, 0, false, {1}},
        {0, 0, 5, true, {1}},
        {0, 5, 6, false, {1, 1, 1, 1, 2, 2}},
        {0, 60, 1, true, {1, 4, 7, 10}},
        {4294967295, 0, 0, false, {}},
    };
    for (const auto& [start, interval, repeatCount, loop, ticks] : cases)
    {
        EXPECT_EQ(TimerManager::AddFrameTimer(start, nullptr), 0u);
        EXPECT_EQ(TimerManager::AddFrameTimer(start, m_Note, interval, repeatCount, loop), 1u);
        FrameTicks(10);
        EXPECT_EQ(std::exchange(m_Calls, {}), ticks) << start << " " << interval;
        // Restarts the time and the ids too, so that each case gets id 1 again.
        TimerManager::ResetFrameTimer();
        m_Ticks = 0;
    }
}

TEST_F(TimerTest, LoopingTimerCanEndItselfInItsThirdCall)
{
    const Action<std::uint32_t> endings[] = {&TimerManager::RemoveFrameTimer,
                                             &TimerManager::RemoveAndDoFrameTimer,
                                             [](std::uint32_t) { TimerManager::Clear(); }};
    for (const auto& end : endings)
    {
        int calls = 0;
        std::uint32_t id = 0;
        // Holds `id` by reference, because the id is known only after the timer is added. The
        // removal that also runs the callback must not bring a fourth call from inside the third.
        const auto count = [&] {
            if (++calls == 3)
                end(id);
        };
        id = TimerManager::AddFrameTimer(0, count, 20, 0, true);
        FrameTicks(10);
        EXPECT_EQ(calls, 3);
    }
}

TEST_F(TimerTest, WorkersTimerRunsOnTheTickingThreadThoughTicksAreUnderAMillisecondApart)
{
    std::thread::id caller;
    std::jthread([&] {
        TimerManager::AddTimer(200, m_Note);
        MainThreadInvoker::Invoke([&] { caller = std::this_thread::get_id(); });
    }).join();

    Clock::Advance(5);
    for (; m_Ticks < 2000; ++m_Ticks)
    {
        TimerManager::Tick();
        Clock::Advance(0.00025);
    }
    // Four ticks make a millisecond, so the call comes at 201 ms, the first whole one past 200.
    // Quarters have to add up instead of being cut to zero at each tick, and the 5 s before the
    // first tick must not count.
    EXPECT_THAT(m_Calls, ElementsAre(201 * 4));
    EXPECT_EQ(caller, std::this_thread::get_id());
}

TEST_F(TimerTest, TimersMayBeAddedAndRemovedWhileAnotherThreadTicks)
{
    constexpr std::size_t count = 500;
    const std::jthread worker([this] {
        for (std::size_t timer = 0; timer < count; ++timer)
        {
            TimerManager::RemoveFrameTimer(TimerManager::AddFrameTimer(
                0, [] {}, 10, 0, true));
            TimerManager::AddFrameTimer(0, m_Note);
        }
    });
    // Ends only when all 500 timers have fired, so a lost one would hang the test here. The
    // callbacks run on this thread, which is why `m_Calls` needs no lock.
    while (m_Calls.size() < count)
        FrameTicks(1);
    FrameTicks(2);
    EXPECT_EQ(m_Calls.size(), count);
}

TEST_F(TimerTest, ArgumentsAreKeptForEveryCallAndReleasedAfterTheLast)
{
    const auto heard = std::make_shared<std::string>();
    const Action<std::shared_ptr<std::string>, const std::string&, int> say =
        [](auto target, const std::string& word, int number) { *target += word + std::to_string(number); };
    TimerManager::AddFrameTimer(0, say, heard, "a", 1, 20, 2);
    const std::uint32_t id = TimerManager::AddTimer(500, say, heard, "b", 2);
    FrameTicks(5);
    // This test never calls Tick, so the timer runs only through its removal; the second removal
    // finds nothing to run.
    TimerManager::RemoveAndDoTimer(id);
    TimerManager::RemoveAndDoTimer(id);
    EXPECT_EQ(*heard, "a1a1b2");
    EXPECT_EQ(heard.use_count(), 1);
}

TEST_F(TimerTest, ThrowerEndsAndWhatACallbackAddsWaitsForTheNextTick)
{
    TimerManager::AddFrameTimer(
        0, [] { throw std::runtime_error("jammed"); }, 10, 0, true);
    TimerManager::AddFrameTimer(5, [this] { TimerManager::AddFrameTimer(0, m_Note); });
    // The exception leaves the tick before the second timer runs. That one runs in tick 2, and the
    // timer it adds in tick 3.
    EXPECT_THROW(FrameTicks(1), std::runtime_error);
    FrameTicks(5);
    EXPECT_THAT(m_Calls, ElementsAre(3));
}

TEST_F(TimerTest, ClearingATagRemovesItsTimersOfBothKinds)
{
    constexpr auto battle = TagTimer::TimerTag::Battle;
    TagTimer::RegisterFrameTag(battle, TimerManager::AddFrameTimer(20, m_Note));
    // Forgets the tags but leaves their timers running: the one at 20 ms still fires, in tick 2.
    TagTimer::Clear();
    TagTimer::RegisterFrameTag(6, TimerManager::AddFrameTimer(0, m_Note));
    TagTimer::RegisterFrameTag(99, TimerManager::AddFrameTimer(40, m_Note));
    const std::uint32_t common = TimerManager::AddTimer(0, m_Note);
    TagTimer::RegisterTag(battle, common);
    TagTimer::ClearTimer(battle);
    TimerManager::RemoveAndDoTimer(common);
    FrameTicks(5);
    EXPECT_THAT(m_Calls, ElementsAre(2, 3));

    TagTimer::RegisterTag(battle, 0);
    TagTimer::RegisterFrameTag(-1, 5);
    EXPECT_EQ(m_Console.Count("TagTimer add common timerID failure: tag=6 id=0"), 1);
    EXPECT_EQ(m_Console.Count("TagTimer add frame timerID failure: tag=-1 id=5"), 1);
}

TEST_F(TimerTest, SchedulerRunsDueTasksInOrderPastOneThatThrows)
{
    std::string order;
    TimeScheduler::Register(std::nanf(""), [&] { order += "?"; });
    TimeScheduler::Register(3, [&] { order += "c"; });
    TimeScheduler::Register(1.5f, [&] {
        order += "a";
        TimeScheduler::Register(0, [&] { order += "d"; });
        throw std::runtime_error("jammed");
    });
    TimeScheduler::RegisterAbsolute(2, [&] { order += "b"; });
    // The time goes to 1, then 3, then stays at 3. The second tick runs the tasks of 1.5, 2 and 3,
    // the last being due exactly then; `d`, added without delay during that tick, waits for the
    // next. The task with a NaN time never runs.
    for (const float deltaTime : {1.0f, 2.0f, 0.0f})
    {
        TimeScheduler::Tick(deltaTime);
        order += "|";
    }
    EXPECT_EQ(m_Console.Count("TimeScheduler task exception: jammed"), 1);

    TimeScheduler::Register(0, [&] { order += "?"; });
    TimeScheduler::Clear();
    // Clearing drops the tasks but keeps the time, which goes on from 3 to 4.
    TimeScheduler::Tick(1);
    EXPECT_EQ(order, "|abc|d|");
    EXPECT_EQ(TimeScheduler::CurrentTime(), 4.0f);
    TimeScheduler::Reset();
    EXPECT_EQ(TimeScheduler::CurrentTime(), 0.0f);
}

} // namespace
} // namespace Orvane::Tests
