/*
 * Checks that a watcher sums the milliseconds between its Begin and End calls, and that one
 * constructed in release mode measures nothing.
 */
#include "kernel/core/time/TimeWatcher.h"

#include "kernel/core/config/SystemSwitch.h"
#include "tests/support/KernelTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using TimeWatcherTest = KernelTest;

std::int64_t Measure(TimeWatcher& watcher)
{
    watcher.Begin();
    Clock::Advance(0.25);
    return watcher.End();
}

TEST_F(TimeWatcherTest, AddsUpItsRunsExceptInReleaseMode)
{
    Clock::Freeze();
    SystemSwitch::ReleaseOn();
    TimeWatcher madeInRelease;
    SystemSwitch::ReleaseOff();
    // The mode counts at construction: it is off again by now, yet the run gives -1.
    EXPECT_EQ(Measure(madeInRelease), -1);

    TimeWatcher watcher;
    Measure(watcher);
    Clock::Advance(9);
    // 250 + 250 ms; the 9 s between the two runs are left out.
    EXPECT_EQ(Measure(watcher), 500);
    watcher.Log(7);
    SystemSwitch::ReleaseOn();
    watcher.Log(7);
    EXPECT_EQ(m_Console.Count("7 millisecond: 500"), 1);
}

} // namespace
} // namespace Orvane::Tests
