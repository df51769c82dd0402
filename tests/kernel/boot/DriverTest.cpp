/*
 * Checks the driver's life cycle from boot to quit, with frames stepped by hand and a clock that
 * tests move forward. Some tests add DriverAssistant alone to reach its pause, time scale and
 * routine handling; others add Initializer, which brings up the Driver and then goes away. Much of
 * the state sits behind static calls, so checks often read it from DriverAssistant, Driver,
 * FrameTime or Screen instead of a local object.
 */
#include "kernel/boot/Driver.h"
#include "engine/base/Clock.h"
#include "engine/scene/FrameTime.h"
#include "engine/scene/MainLoop.h"
#include "engine/scene/SceneObject.h"
#include "kernel/boot/DriverAssistant.h"
#include "kernel/boot/UpgradeModuleUtils.h"
#include "kernel/core/config/SystemSwitch.h"
#include "kernel/data/local/CoreDatabase.h"
#include "kernel/data/local/ToolDatabase.h"
#include "tests/support/KernelTest.h"

#include <gmock/gmock.h>

#include <thread>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

class DriverTest : public KernelTest
{
protected:
    Ref<DriverAssistant> MakeAssistant()
    {
        return SceneObject::Create("Driver")->AddComponent<DriverAssistant>();
    }
};

TEST_F(DriverTest, QuitShutsTheWorldBeforeTheModuleAndSavesTheDatabasesEvenWhenTheModuleThrows)
{
    const Ref<DriverAssistant> assistant = MakeAssistant();
    // Gives the tool database a value to save, so that the archive file can be expected after the
    // quit.
    CoreDatabase::Get<ToolDatabase>().SetMapID(7);
    std::vector<std::string> order;
    assistant->RegisterAppFunc({}, Action<>([&] {
                                   // Recorded before the throw, so the order list proves that the
                                   // callback was entered even though it never finishes.
                                   order.push_back("module quit");
                                   throw std::runtime_error("the module failed");
                               }),
                               {}, {});

    // The exception must not escape from here: it ends up in the console, and the archive is still
    // written.
    MainLoop::Shutdown();

    EXPECT_EQ(order, std::vector<std::string>{"module quit"});
    EXPECT_EQ(m_Console.Count("-----Game Quit( "), 1);
    EXPECT_EQ(m_Console.Count("the module failed"), 1);
    EXPECT_TRUE(m_Home.Has("Cache/ToolArchive.txt"));
}

TEST_F(DriverTest, OnlyAPauseOfTheTimeOutOrLongerRunsTheTimeOutOnResume)
{
    const Ref<DriverAssistant> assistant = MakeAssistant();
    int timeouts = 0;
    std::vector<bool> pauses;
    assistant->RegisterAppFunc(Action<>([&] { ++timeouts; }), {},
                               Action<bool>([&](bool paused) { pauses.push_back(paused); }), {});

    // The expected count is a running total: 599 seconds adds nothing, 600 is already enough and
    // makes it 1, and the 1 second pause leaves it at 1.
    const struct
    {
        double seconds;
        int timeouts;
    } pausesOf[] = {{599.0, 0}, {600.0, 1}, {1.0, 1}};
    for (const auto& [seconds, expected] : pausesOf)
    {
        MainLoop::SetPaused(true);
        // The pause flag and callback are checked after a frame has run, both here and on resume.
        StepFrames();
        EXPECT_TRUE(DriverAssistant::Pause());
        // Moves the clock between the two frames, so the test needs no real ten-minute wait.
        Clock::Advance(seconds);
        MainLoop::SetPaused(false);
        StepFrames();
        EXPECT_FALSE(DriverAssistant::Pause());
        EXPECT_EQ(timeouts, expected) << seconds;
    }
    EXPECT_EQ(pauses, (std::vector<bool>{true, false, true, false, true, false}));
}

TEST_F(DriverTest, TimeScaleAtOrBelowTheThresholdCountsAsPauseAndRecovers)
{
    MakeAssistant();
    // Returns the scale that was in force before the call, here the initial 1.
    EXPECT_EQ(DriverAssistant::SetTimeScale(0.5f), 1.0f);
    DriverAssistant::RecoverTimeScale();
    // Recovering from 0.5 changes nothing, as that scale does not count as a pause; after the tiny
    // scale below, recovering gives 1, not the earlier 0.5.
    EXPECT_EQ(FrameTime::Scale(), 0.5f);
    DriverAssistant::TinyTimeScale();
    EXPECT_TRUE(DriverAssistant::Pause());
    DriverAssistant::RecoverTimeScale();
    EXPECT_EQ(FrameTime::Scale(), 1.0f);
    EXPECT_FALSE(DriverAssistant::Pause());
    EXPECT_EQ(m_Console.Count("SetTimeScale: "), 3);
}

TEST_F(DriverTest, OnceActionRunsOnceAndRoutinesNeedALiveAssistant)
{
    // Without an assistant the routine is refused: the caller gets a handle that is not running,
    // and the console gets a message.
    EXPECT_FALSE(DriverAssistant::CoroutineOn([]() -> Routine { co_return; }()).IsRunning());
    EXPECT_EQ(m_Console.Count("DriverAssistant instance is null!"), 1);

    const Ref<DriverAssistant> assistant = MakeAssistant();
    int runs = 0;
    assistant->RegisterOnceAction(Action<>([&] { ++runs; }));
    assistant->DoOnceAction();
    // The first call used up the action, so this one finds nothing to run.
    assistant->DoOnceAction();
    EXPECT_EQ(runs, 1);

    int steps = 0;
    // The counter is a parameter, not a capture: the lambda object dies at the end of this
    // statement, while the routine's frame keeps its own reference to steps and can go on using
    // it.
    const RoutineHandle routine = DriverAssistant::CoroutineOn([](int& count) -> Routine {
        for (;;)
        {
            ++count;
            co_await NextFrame();
        }
    }(steps));
    // The routine runs up to its first wait as soon as it is started, before any frame is stepped.
    EXPECT_EQ(steps, 1);
    StepFrames();
    EXPECT_EQ(steps, 2);
    DriverAssistant::CoroutineOff(routine);
    StepFrames();
    EXPECT_EQ(steps, 2);
}

TEST_F(DriverTest, ActionPostedFromAnotherThreadRunsOnTheMainThreadInTheDriversNextTick)
{
    const Ref<SceneObject> first = SceneObject::Create("Driver");
    SystemSwitch::LocalOn();
    first->AddComponent<Initializer>();
    ASSERT_TRUE(Driver::Instance());
    // Initializer has removed itself from the object once the Driver exists.
    EXPECT_FALSE(first->GetComponent<Initializer>());

    // A second boot entry, from the first scene loaded again, removes its own object.
    const Ref<SceneObject> second = SceneObject::Create("Driver");
    second->AddComponent<Initializer>();
    // A Ref tests false once its object is destroyed, so this shows that the whole second object
    // went, not just its component.
    EXPECT_FALSE(second);
    EXPECT_EQ(Driver::Instance()->Owner().Name(), "Driver");

    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    std::thread worker([&] { Driver::Invoke(Action<>([&] { ranOn = std::this_thread::get_id(); })); });
    worker.join();
    // A default thread id belongs to no thread and so means "not run yet". The worker has been
    // joined, so the action was only queued, and reading ranOn here cannot race with it.
    EXPECT_EQ(ranOn, std::thread::id());
    ASSERT_TRUE(StepUntil([&] { return ranOn != std::thread::id(); }));
    EXPECT_EQ(ranOn, mainThread);
}

TEST_F(DriverTest, TheDriverKeepsTheDisplayAwakeAndTurningOnlyWithinItsOrientation)
{
    EXPECT_FALSE(Screen::NeverSleeps());
    EXPECT_EQ(Screen::AllowedOrientationNames(), "Portrait PortraitUpsideDown LandscapeLeft LandscapeRight");
    SystemSwitch::LocalOn();
    SceneObject::Create("Driver")->AddComponent<Initializer>();
    EXPECT_TRUE(Screen::NeverSleeps());
    EXPECT_EQ(Screen::Orientation(), ScreenOrientation::AutoRotation);
    EXPECT_EQ(Screen::AllowedOrientationNames(), "Portrait PortraitUpsideDown");

    // False swaps the portrait pair for the landscape pair; the two are never allowed together
    // here.
    Driver::KeepScreen(false);
    EXPECT_EQ(Screen::AllowedOrientationNames(), "LandscapeLeft LandscapeRight");
    EXPECT_FALSE(Screen::IsAutorotationAllowed(ScreenOrientation::Portrait));
    // AutoRotation is a mode, not a direction the display can turn to, so it is not allowed
    // either.
    EXPECT_FALSE(Screen::IsAutorotationAllowed(ScreenOrientation::AutoRotation));
}

TEST_F(DriverTest, StartRemovesTheTemporaryFilesOfUnfinishedWritesOnly)
{
    const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    const auto future = std::filesystem::file_time_type::clock::now() + std::chrono::hours(1);
    // A file goes only if its name is a dot, eight hex digits and .tmp, and it was written before
    // the start. Each file that stays breaks one condition: a later time, a character that is not
    // hex, no leading dot, or a further suffix. The entry under Data shows that folders below the
    // top are searched too.
    const struct
    {
        std::string path;
        std::filesystem::file_time_type written;
        bool stays;
    } files[] = {
        {"Cache/.0badf00d.tmp", past, false},  {"Data/NoBundle/Config/.12345678.tmp", past, false},
        {"Cache/.abcdef01.tmp", future, true}, {"Cache/.notahex!.tmp", past, true},
        {"Cache/0badf00d.tmp", past, true},    {"Cache/.0badf00d.tmp.keep", past, true},
        {"Cache/Setting.xml", past, true},
    };
    for (const auto& [path, written, stays] : files)
    {
        m_Home.Write(path, "half");
        // Set after the write, which would otherwise stamp the file with the current time.
        std::filesystem::last_write_time(m_Home.Path(path), written);
    }

    SystemSwitch::LocalOn();
    SceneObject::Create("Driver")->AddComponent<Initializer>();
    ASSERT_TRUE(Driver::Instance());
    for (const auto& [path, written, stays] : files)
        EXPECT_EQ(m_Home.Has(path), stays) << path;
}

TEST_F(DriverTest, ModuleLookupWithoutBytesFindsNothing)
{
    EXPECT_EQ(UpgradeModuleUtils::FindHotType(""), nullptr);
    // A full type name finds nothing either, and both lookups answer with null instead of
    // throwing.
    EXPECT_EQ(UpgradeModuleUtils::FindHotType("Orvane.GameManager"), nullptr);
    EXPECT_EQ(UpgradeModuleUtils::GetAddressKey("Orvane.HotUpdate.dll.bytes"),
              "DLLs/Orvane.HotUpdate.dll.bytes");
    // ElementsAre also checks order and count, so adding or moving a library in the list means
    // changing this test.
    EXPECT_THAT(UpgradeModuleUtils::DLLFiles(),
                testing::ElementsAre("Orvane.HotUpdate.dll.bytes", "Orvane.Engine.dll.bytes",
                                     "Orvane.Kernel.dll.bytes", "Orvane.NonHot.dll.bytes", "libc.dll.bytes",
                                     "libstdc++.dll.bytes"));
}

} // namespace
} // namespace Orvane::Tests
