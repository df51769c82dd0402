/*
 * Lets the gates answer on a frozen clock that moves only when a test steps a frame or advances
 * it, so each pass can be listed exactly.
 */
#include "kernel/core/time/TimeGates.h"

#include "engine/scene/MainLoop.h"
#include "kernel/core/time/GlobalTime.h"

#include <gtest/gtest.h>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

/// The gate's answers in six frames that are 0.25 s of game time apart.
template <class Gate>
std::string Answers(Gate gate)
{
    std::string answers;
    for (int frame = 0; frame < 6; ++frame)
    {
        answers += gate.IsReady() ? 'x' : '.';
        MainLoop::Step(0.25);
    }
    return answers;
}

TEST(TimeGatesTest, RegulatorCountsEachPeriodFromTheLastPass)
{
    Clock::Freeze();
    // With fixed multiples of 0.3 s the frame at 0.75 s would pass as well, being beyond 0.6.
    // Counted from the pass at 0.5 s it has waited only 0.25 s.
    EXPECT_EQ(Answers(TimeRegulator(0.3f)), "x.x.x.");
    EXPECT_EQ(Answers(TimeRegulator()), "xxxxxx");
    EXPECT_EQ(Answers(TimeRegulator(-3.0f)), "......");

    TimeRegulator real(true);
    real.SetPeriod(250);
    EXPECT_TRUE(real.IsReady());
    Clock::Advance(0.2);
    EXPECT_FALSE(real.IsReady());
    // Had the refusal at 0.2 s restarted the period, 0.1 s more would not be enough.
    Clock::Advance(0.1);
    EXPECT_TRUE(real.IsReady());
}

TEST(TimeGatesTest, SwitcherHoldsForItsLatestPositiveDelay)
{
    TimeSwitcher switcher(false);
    for (const float second : {5.0f, 0.5f, 0.0f})
        switcher.Delay(second);
    // The 0.5 replaces the 5 and the 0 changes nothing: closed at 0 and 0.25 s, open from 0.5 s
    // on.
    EXPECT_EQ(Answers(switcher), "..xxxx");
}

TEST(TimeGatesTest, GlobalTimeStartsAtItsFirstRead)
{
    Clock::Freeze();
    Clock::Advance(9);
    EXPECT_EQ(GlobalTime::Time(), 0);
    Clock::Advance(1.5);
    EXPECT_EQ(GlobalTime::Time(), 1500);
}

} // namespace
} // namespace Orvane::Tests
