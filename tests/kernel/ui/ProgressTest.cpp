#include "engine/base/Clock.h"
#include "kernel/core/time/TimerManager.h"
#include "kernel/ui/progress/ProgressAssistant.h"
#include "tests/support/KernelTest.h"

#include <gmock/gmock.h>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

/// The start-up bar with an indicator that records what it is shown.
class ProgressTest : public KernelTest
{
protected:
    ProgressTest()
    {
        SceneObject::Create("Loading")->AddComponent<ProgressAssistant>();
        ProgressAssistant::Register(
            ProgressAssistant::ProgressFunc([this](float shown) { m_Shown.push_back(shown); }));
        ProgressAssistant::Register(ProgressAssistant::ProgressHide([this] { ++m_Hidden; }));
        m_Shown.clear();
        // The timers count from their first tick on.
        TimerManager::Tick();
    }

    ~ProgressTest() override { ProgressAssistant::Clear(); }

    /// A phase that creeps to `target`, with the frames that it takes.
    void Phase(float target)
    {
        ProgressAssistant::ProgressUpdate(target);
        StepFrames(static_cast<int>(target / ProgressAssistant::mc_Step) + 2);
    }

    /// The timer tick of this frame, the next frame and its tick, which runs the posted rest of a rollback or
    /// a finish.
    void TimerTick()
    {
        Clock::Advance(mc_FrameSeconds);
        TimerManager::Tick();
        StepFrames(1);
        Clock::Advance(mc_FrameSeconds);
        TimerManager::Tick();
    }

    static constexpr double mc_FrameSeconds = 1.0 / 60.0;

    std::vector<float> m_Shown;
    int m_Hidden = 0;
};

TEST_F(ProgressTest, EachPhaseFillsHalfOfWhatIsLeftAndTheBarOnlyGrowsUpToTheFinish)
{
    Phase(0.3f);
    EXPECT_NEAR(m_Shown.back(), 0.15f, 1e-5f);
    ProgressAssistant::ProgressRollback();
    EXPECT_FLOAT_EQ(m_Shown.back(), 0.5f) << "the phase shows itself full";
    TimerTick();
    EXPECT_FLOAT_EQ(m_Shown.back(), 0.5f) << "the next phase starts where the last one ended";
    Phase(1.0f);
    EXPECT_FLOAT_EQ(m_Shown.back(), 0.75f);
    ProgressAssistant::ProgressRollback();
    TimerTick();
    Phase(0.5f);
    EXPECT_FLOAT_EQ(m_Shown.back(), 0.8125f);

    bool finished = false;
    ProgressAssistant::ProgressFinished(Action<>([&] { finished = true; }));
    EXPECT_FLOAT_EQ(m_Shown.back(), 1.0f);
    EXPECT_FALSE(finished);
    TimerTick();
    EXPECT_TRUE(finished);
    EXPECT_EQ(m_Hidden, 1);
    EXPECT_TRUE(std::ranges::is_sorted(m_Shown)) << testing::PrintToString(m_Shown);
}

TEST_F(ProgressTest, TheFullBarOfAFinishIsLeftForTheFrameToDrawBeforeItGoes)
{
    Phase(0.3f);
    bool finished = false;
    ProgressAssistant::ProgressFinished(Action<>([&] { finished = true; }));
    // A timer tick later in the same frame, as when the finish comes before the frame's tick.
    Clock::Advance(mc_FrameSeconds);
    TimerManager::Tick();
    EXPECT_FLOAT_EQ(m_Shown.back(), 1.0f);
    EXPECT_EQ(m_Hidden, 0);
    EXPECT_FALSE(finished);
    StepFrames(1);
    Clock::Advance(mc_FrameSeconds);
    TimerManager::Tick();
    EXPECT_EQ(m_Hidden, 1);
    EXPECT_TRUE(finished);
}

TEST_F(ProgressTest, ARollbackBeforeThePhaseMovedKeepsItsShareAndWipesTheTarget)
{
    ProgressAssistant::ProgressRollback();
    ProgressAssistant::ProgressUpdate(0.4f);
    TimerTick();
    StepFrames(5);
    EXPECT_THAT(m_Shown, testing::Each(0.0f));
    Phase(1.0f);
    EXPECT_FLOAT_EQ(m_Shown.back(), 0.5f);
}

TEST_F(ProgressTest, AfterTheFinishAPhaseShowsTheBarFullAndShowStartsANewBar)
{
    Phase(0.5f);
    ProgressAssistant::ProgressFinished();
    TimerTick();
    ProgressAssistant::ProgressRollback();
    TimerTick();
    Phase(0.5f);
    EXPECT_FLOAT_EQ(m_Shown.back(), 1.0f);

    ProgressAssistant::Show();
    EXPECT_FLOAT_EQ(m_Shown.back(), 0.0f);
    Phase(1.0f);
    EXPECT_FLOAT_EQ(m_Shown.back(), 0.5f);
}

} // namespace
} // namespace Orvane::Tests
