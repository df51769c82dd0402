/*
 * Runs the startup helpers against the engine: fitting the screen to a wanted size and back,
 * applying the frame rate, and working through a list of steps as a routine. The fixture gathers
 * announced resolution changes in m_Adjusted, while the captured console lines prove the order of
 * the steps. Frame numbers taken inside the steps show how the work is spread over frames.
 */
#include "kernel/boot/StartupSteps.h"
#include "engine/render/Screen.h"
#include "engine/scene/FrameTime.h"
#include "engine/scene/SceneObject.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"
#include "tests/support/KernelTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;
using testing::HasSubstr;

// Gives the routine a component to run on and adds no behaviour.
class Host final : public Component
{
};

class StartupStepsTest : public KernelTest
{
protected:
    StartupStepsTest()
    {
        // The dispatcher is initialized before the listener is added to it.
        EventDispatcher::Initialize();
        EventDispatcher::AddEventListener(
            Events::SystemEvent::AdjustResolution,
            Action<int, int>([this](int width, int height) { m_Adjusted.emplace_back(width, height); }));
    }

    std::vector<std::pair<int, int>> m_Adjusted;
};

TEST_F(StartupStepsTest, ScreenIsOnlyScaledDownKeepingItsAspectAndRestoredToItsNativeSize)
{
    // The wanted length applies to the shorter side: 1440 x 3200 at 1080 gives 3200 / 1440 * 1080
    // = 2400. A screen of 720 is below 1080 and is left alone without an event, while one of
    // exactly 1080 keeps its size and is still announced.
    const struct
    {
        int width, height;
        bool portrait;
        int wanted;
        std::pair<int, int> scaled;
        bool adjusted;
    } cases[] = {
        {1440, 3200, true, 1080, {1080, 2400}, true},
        {720, 1600, true, 1080, {720, 1600}, false},
        {3200, 1440, false, 1080, {2400, 1080}, true},
        {1080, 1920, true, 1080, {1080, 1920}, true},
        // 5 / 2 * 1 = 2.5 rounds to the even 2, and 3 / 2 * 1 = 1.5 to 2.
        {5, 2, false, 1, {2, 1}, true},
        {2, 3, true, 1, {1, 2}, true},
    };
    for (const auto& item : cases)
    {
        Screen::SetResolution(item.width, item.height);
        // Cleared after the resolution is set, so that the counts below cover scaling and
        // restoring alone.
        m_Adjusted.clear();
        NativeResolution screen;
        if (item.portrait)
            screen.ScalePortrait(item.wanted);
        else
            screen.ScaleLandscape(item.wanted);
        EXPECT_EQ(std::pair(Screen::Width(), Screen::Height()), item.scaled)
            << item.width << "x" << item.height;

        EXPECT_EQ(m_Adjusted.size(), item.adjusted ? 1u : 0u);
        if (item.portrait)
            screen.RestorePortrait(item.wanted);
        else
            screen.RestoreLandscape(item.wanted);
        EXPECT_EQ(std::pair(Screen::Width(), Screen::Height()), std::pair(item.width, item.height));
        // The list is not cleared in between: one event from scaling and one from restoring make
        // 2, and a screen that was not scaled is restored without an event.
        EXPECT_EQ(m_Adjusted.size(), item.adjusted ? 2u : 0u);
    }
    EXPECT_EQ(m_Console.Count("Resolution Original: 720 x 1600"), 1);
}

TEST_F(StartupStepsTest, FrameRateComesFromTheSettingsUnlessKeptAndVerticalSyncGoesOff)
{
    // The rate of 30 is set beforehand to tell the two calls apart: true keeps it, false replaces
    // it by the 60 of the settings.
    Screen::SetTargetFrameRate(30);
    StartupSteps::ApplyFrameRate(true);
    EXPECT_EQ(m_Console.Count("VSC=0 FR=30 BLP=High"), 1);
    Engine::ContentJob::SetBackgroundLoadingPriority(Engine::LoadingPriority::BelowNormal);
    StartupSteps::ApplyFrameRate(false);
    EXPECT_EQ(m_Console.Count("VSC=0 FR=60 BLP=BelowNormal"), 1);
    EXPECT_EQ(Screen::VSyncCount(), 0);
}

TEST_F(StartupStepsTest, StepsRunInOrderOneAFrameWithTheirTimingLinesAroundMilestoneAndWork)
{
    std::vector<int> frames;
    const auto work = [&frames](std::string_view what) {
        return Action<>([&frames, what] {
            frames.push_back(FrameTime::Count());
            LogManager::Info(fmt::format("work of {}", what));
        });
    };
    std::vector<StartupStep> steps = {
        {.what = "core",
         .progress = 15,
         .work = work("core"),
         .timingBefore = "core start",
         .timingAfter = "core end"},
        {"bridge", 20, work("bridge")},
        {.what = "manager", .progress = 50, .work = work("manager"), .timingBefore = "manager start"},
    };
    bool ended = false;
    const Ref<Host> host = SceneObject::Create("Host")->AddComponent<Host>();
    const int first = FrameTime::Count();
    m_Console.Clear();
    // The lambda captures nothing and takes its data as parameters, because the lambda object is
    // gone after this statement while the routine still runs. The steps are moved into the
    // routine; the flag is a reference to a local that outlives it.
    host->StartRoutine([](std::vector<StartupStep> all, bool& over) -> Routine {
        co_await StartupSteps::Run(std::move(all));
        over = true;
    }(std::move(steps), ended));

    // The first step has already run inside StartRoutine, so one entry is there before the first
    // frame and two before the second. After the loop the third step is done, but the routine
    // needs one more frame to end.
    for (int frame = 1; frame <= 2; ++frame)
    {
        EXPECT_EQ(frames.size(), static_cast<std::size_t>(frame));
        StepFrames();
    }
    EXPECT_FALSE(ended);
    StepFrames();
    EXPECT_TRUE(ended);
    EXPECT_THAT(frames, ElementsAre(first, first + 1, first + 2));
    EXPECT_THAT(
        m_Console.Lines(),
        ElementsAre(HasSubstr(fmt::format("登录性能：core start, frame={},", first)),
                    HasSubstr("-----Initialize core, progress( 15 )-----"), HasSubstr("work of core"),
                    HasSubstr(fmt::format("登录性能：core end, frame={},", first)),
                    HasSubstr("-----Initialize bridge, progress( 20 )-----"), HasSubstr("work of bridge"),
                    HasSubstr(fmt::format("登录性能：manager start, frame={},", first + 2)),
                    HasSubstr("-----Initialize manager, progress( 50 )-----"), HasSubstr("work of manager")));
}

} // namespace
} // namespace Orvane::Tests
