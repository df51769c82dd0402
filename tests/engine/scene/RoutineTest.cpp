/*
 * Checks in which frame each kind of wait in a routine ends, and what stops routines, repeating
 * calls and tweens. Mark notes the current frame number, so the list of marks is the timeline that
 * a test compares. The routines run on a Host component, whose state decides whether they go on.
 */
#include "engine/scene/FrameTime.h"
#include "engine/scene/Tween.h"
#include "tests/support/SceneTest.h"

namespace Orvane::Engine
{
namespace
{

using testing::ElementsAre;

class Host final : public Component
{
};

// A condition of the test's own, which a routine can await through IsDone, both by shared pointer
// and by reference.
struct Gate
{
    bool IsDone() const { return open; }
    bool open = false;
};

class RoutineTest : public Tests::SceneTest
{
public:
    void Mark() { m_Frames.push_back(FrameTime::Count()); }

protected:
    Routine MarkAfter(double seconds)
    {
        co_await Seconds{seconds};
        Mark();
    }

    Routine WaitForEverything(std::shared_ptr<Gate> gate)
    {
        Mark();
        co_await NextFrame();
        Mark();
        co_await EndOfFrame();
        Mark();
        co_await MarkAfter(0.5);
        co_await gate;
        co_await *gate;
        Mark();
        co_await m_Host->StartRoutine(MarkAfter(0));
        Mark();
    }

    // The action is taken by value because the routine uses it long after the caller's argument is
    // gone.
    Routine MarkEachFrame(Action<> afterMark)
    {
        for (;;)
        {
            Mark();
            afterMark();
            co_await NextFrame();
        }
    }

    static Routine Fail(bool really)
    {
        if (really)
            throw std::runtime_error("failed");
        co_return;
    }

    Routine FailAtLast()
    {
        // Inner routines that finish at once must cost no frame, so the mark after 100,000 of them
        // still falls in frame 0.
        for (int i = 0; i < 100'000; ++i)
            co_await Fail(false);
        Mark();
        co_await Fail(true);
        Mark();
    }

    Ref<Host> m_Host = SceneObject::Create("Host")->AddComponent<Host>();
    std::vector<int> m_Frames;
};

TEST_F(RoutineTest, EachKindOfWaitEndsInItsFrame)
{
    const auto gate = std::make_shared<Gate>();
    const RoutineHandle routine = m_Host->StartRoutine(WaitForEverything(gate));
    StepFrames(5, 0.25);
    gate->open = true;
    StepFrames(3, 0.25);
    // Half a second from frame 1, at 0.25 a frame, ends in frame 3. The gate opens after frame 5
    // and is seen in 6. The inner wait of 0 seconds still takes until 7, and the outer routine
    // resumes in 8.
    EXPECT_THAT(m_Frames, ElementsAre(0, 1, 1, 3, 6, 7, 8));
    EXPECT_FALSE(routine.IsRunning());
}

TEST_F(RoutineTest, RoutineEndsItselfInEveryWayButByDisabling)
{
    // Three marks mean the start and two frames: disabling the component leaves its routine
    // running, while the other actions end it after the first mark.
    const std::pair<Action<>, std::size_t> cases[] = {
        {[&] { m_Host->StopAllRoutines(); }, 1},
        {[&] { m_Host->Owner().SetActive(false); }, 1},
        {[&] { DestroyNow(m_Host); }, 1},
        {[&] { m_Host->SetEnabled(false); }, 3},
    };
    for (const auto& [action, steps] : cases)
    {
        m_Frames.clear();
        m_Host = SceneObject::Create("Host")->AddComponent<Host>();
        m_Host->StartRoutine(MarkEachFrame(action));
        StepFrames(2);
        EXPECT_EQ(m_Frames.size(), steps);
    }
}

TEST_F(RoutineTest, ExceptionOfAnInnerRoutineEndsTheOuterAndIsLogged)
{
    EXPECT_FALSE(m_Host->StartRoutine(FailAtLast()).IsRunning());
    EXPECT_THAT(m_Frames, ElementsAre(0));
    EXPECT_THAT(m_Console.Errors(), ElementsAre("std::runtime_error: failed"));
}

TEST_F(RoutineTest, RepeatingCallCatchesUpUntilItIsCancelled)
{
    const Action mark(this, &RoutineTest::Mark);
    // At 0.5 a frame, the call due at 1.0 falls in frame 2, and those due at 1.25 and 1.5 both run
    // in frame 3.
    m_Host->CallRepeating(1.0f, 0.25f, mark);
    StepFrames(3, 0.5);
    EXPECT_TRUE(m_Host->IsCallPending(mark));
    // A new Action with the same target and method equals the old one, which is enough to cancel.
    m_Host->CancelCall({this, &RoutineTest::Mark});
    StepFrames(2, 0.5);
    EXPECT_THAT(m_Frames, ElementsAre(2, 3, 3));
}

TEST_F(RoutineTest, TweenKeepsItsOwnClockAndDiesWithItsTarget)
{
    FrameTime::SetScale(0);
    std::vector<float> values;
    const auto record = [&](float value) { values.push_back(value); };
    const Ref<SceneObject> doomed = SceneObject::Create("Doomed");
    Tween::Run(doomed, 0.0f, 1.0f, 1.0f, record).OnComplete({this, &RoutineTest::Mark});
    Tween::Run(m_Host, 10.0f, 20.0f, 1.0f, record).UseUnscaledTime().OnComplete({this, &RoutineTest::Mark});

    // Scaled time stands still, so the first tween reports its start value 0. The other is at half
    // time, where the default easing has covered three quarters: 10 + 0.75 * 10 = 17.5.
    StepFrames(1, 0.5);
    // Ends the first tween without its completion call. The second passes its full second in frame
    // 2, stops at exactly 20 and gives the only mark.
    DestroyNow(doomed);
    StepFrames(3, 0.7);
    EXPECT_THAT(values, ElementsAre(0.0f, 17.5f, 20.0f));
    EXPECT_THAT(m_Frames, ElementsAre(2));
}

} // namespace
} // namespace Orvane::Engine
