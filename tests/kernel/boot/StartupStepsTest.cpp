#include "kernel/boot/StartupSteps.h"
#include "engine/render/Screen.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"
#include "tests/support/KernelTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

class StartupStepsTest : public KernelTest
{
protected:
    StartupStepsTest()
    {
        EventDispatcher::Initialize();
        EventDispatcher::AddEventListener(
            Events::SystemEvent::AdjustResolution,
            Action<int, int>([this](int width, int height) { m_Adjusted.emplace_back(width, height); }));
    }

    std::vector<std::pair<int, int>> m_Adjusted;
};

TEST_F(StartupStepsTest, ScreenIsOnlyScaledDownKeepingItsAspectAndRestoredToItsNativeSize)
{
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
        EXPECT_EQ(m_Adjusted.size(), item.adjusted ? 2u : 0u);
    }
    EXPECT_EQ(m_Console.Count("Resolution Original: 720 x 1600"), 1);
}

TEST_F(StartupStepsTest, FrameRateComesFromTheSettingsUnlessKeptAndVerticalSyncGoesOff)
{
    Screen::SetTargetFrameRate(30);
    StartupSteps::ApplyFrameRate(true);
    EXPECT_EQ(m_Console.Count("VSC=0 FR=30 BLP=High"), 1);
    Engine::ContentJob::SetBackgroundLoadingPriority(Engine::LoadingPriority::BelowNormal);
    StartupSteps::ApplyFrameRate(false);
    EXPECT_EQ(m_Console.Count("VSC=0 FR=60 BLP=BelowNormal"), 1);
    EXPECT_EQ(Screen::VSyncCount(), 0);
}

} // namespace
} // namespace Orvane::Tests
