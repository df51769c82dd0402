/*
 * Lets a test drive the engine frame by frame on a frozen clock, and puts global state back
 * afterwards. Building the fixture records the device, screen and loading settings and freezes the
 * clock; after the test the main loop is shut down, and then the destructor writes the recorded
 * settings back. StepUntil and the leak check both run their frames through StepFrames.
 */
#include "tests/support/SceneTest.h"

#include "engine/base/Clock.h"
#include "engine/content/Operation.h"
#include "engine/render/Screen.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneReader.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

namespace Orvane::Tests
{

using namespace Engine;

using namespace Engine;

SceneTest::SceneTest()
{
    Clock::Freeze();
}

SceneTest::~SceneTest()
{
    // GoogleTest calls TearDown before it destroys the fixture, so the main loop is already shut
    // down here.
    m_Device.Restore();
}

void SceneTest::TearDown()
{
    MainLoop::Shutdown();
}

SceneTest::DeviceState::DeviceState()
    : platform(Device::GetPlatform()), version(Device::ApplicationVersion()),
      identifier(Device::ApplicationIdentifier()), deviceId(Device::DeviceId()),
      reachability(Device::GetReachability()), batteryLevel(Device::BatteryLevel()),
      home(Device::HomeFolder()), content(Device::ContentFolder()), screenWidth(Screen::Width()),
      screenHeight(Screen::Height()), targetFrameRate(Screen::TargetFrameRate()),
      vSyncCount(Screen::VSyncCount()), neverSleeps(Screen::NeverSleeps()),
      orientation(Screen::Orientation()), loadingPriority(ContentJob::BackgroundLoadingPriority())
{
    for (const ScreenOrientation fixed :
         {ScreenOrientation::Portrait, ScreenOrientation::PortraitUpsideDown,
          ScreenOrientation::LandscapeLeft, ScreenOrientation::LandscapeRight})
        autorotation.push_back(Screen::IsAutorotationAllowed(fixed));
}

void SceneTest::DeviceState::Restore() const
{
    Device::SetPlatform(platform);
    Device::SetApplicationVersion(version);
    Device::SetApplicationIdentifier(identifier);
    Device::SetDeviceId(deviceId);
    Device::SetReachability(reachability);
    Device::SetBatteryLevel(batteryLevel);
    Device::SetHomeFolder(home);
    Device::SetContentFolder(content);
    Screen::SetResolution(screenWidth, screenHeight);
    Screen::SetTargetFrameRate(targetFrameRate);
    Screen::SetVSyncCount(vSyncCount);
    Screen::SetNeverSleeps(neverSleeps);
    Screen::SetOrientation(orientation);
    // The index stands in for the enumerator, so the four fixed orientations must have the values
    // 0 to 3 in the order in which the constructor lists them: index 2 gives back LandscapeLeft.
    for (std::size_t index = 0; index < autorotation.size(); ++index)
        Screen::SetAutorotationAllowed(static_cast<ScreenOrientation>(index), autorotation[index]);
    ContentJob::SetBackgroundLoadingPriority(loadingPriority);
}

void SceneTest::StepFrames(int count, double seconds)
{
    for (int i = 0; i < count; ++i)
    {
        // The clock moves first, so that the frame already sees its new time.
        Clock::Advance(seconds);
        MainLoop::Step(seconds);
    }
}

bool SceneTest::StepUntil(const std::function<bool()>& done, double seconds)
{
    using namespace std::chrono_literals;
    // Real time, because the frozen clock moves only with the frames. A condition that already
    // holds runs no frame.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
        StepFrames(1, seconds);
    }
    return true;
}

void SceneTest::ExpectCyclesLeaveNothingBehind(const std::function<void()>& cycle, int times)
{
    // The counts after this round are the baseline, so what is created once and kept is no leak.
    // With `times` at 1000, 999 more rounds follow.
    cycle();
    const std::size_t live = Objects::LiveCount();
    const std::size_t held = Operation::HeldCount();
    for (int time = 1; time < times; ++time)
        cycle();
    StepFrames();
    EXPECT_EQ(Objects::LiveCount(), live);
    EXPECT_EQ(Operation::HeldCount(), held);
}

Ref<SceneObject> SceneTest::Template(std::string_view json)
{
    constexpr std::string_view file = "Test.prefab";
    return ReadTemplate(ParseJson(json, file), file);
}

} // namespace Orvane::Tests
