#pragma once

#include "engine/base/Device.h"
#include "engine/content/ContentJob.h"
#include "engine/render/Screen.h"
#include "engine/scene/MainLoop.h"
#include "engine/scene/Scene.h"
#include "tests/support/ConsoleCapture.h"

#include <gmock/gmock.h>

namespace Orvane::Tests
{

/// A test that runs frames by hand. The clock stands still between them, and the engine is shut down at the
/// end; what the test set on the device is set back.
class SceneTest : public testing::Test
{
protected:
    SceneTest();
    ~SceneTest() override;
    void TearDown() override;

    /// Moves the clock on and runs a frame, `count` times.
    static void StepFrames(int count = 1, double seconds = 1.0 / 60.0);

    /// Runs frames until `done` holds, giving other threads time in between. False after 30 real seconds.
    [[nodiscard]] static bool StepUntil(const std::function<bool()>& done, double seconds = 1.0 / 60.0);

    /// Runs `cycle` once, which makes what the engine keeps for later rounds, then `times` - 1 times more and
    /// a frame, and expects as many live objects and held content operations as after the first round.
    static void ExpectCyclesLeaveNothingBehind(const std::function<void()>& cycle, int times = 1000);

    /// Reads a template that refers to no asset.
    static Engine::Ref<Engine::SceneObject> Template(std::string_view json);

    ConsoleCapture m_Console;

private:
    /// What a test may set on the device and its screen, given back at its end.
    struct DeviceState
    {
        DeviceState();
        void Restore() const;

        Engine::Platform platform;
        std::string version;
        std::string identifier;
        std::string deviceId;
        Engine::Reachability reachability;
        float batteryLevel;
        std::string home;
        std::string content;
        int screenWidth;
        int screenHeight;
        int targetFrameRate;
        int vSyncCount;
        bool neverSleeps;
        Engine::ScreenOrientation orientation;
        std::vector<bool> autorotation;
        Engine::LoadingPriority loadingPriority;
    };

    DeviceState m_Device;
};

} // namespace Orvane::Tests
