/*
 * Drives the runtime services that depend on live scenes: component singletons, hosted routines,
 * the pause flag and background tasks. Each test changes scenes or destroys objects, steps frames
 * so that the engine can react, then checks the surviving objects and the console text. Radar
 * serves both as the singleton under test and as a host for routines. Services reached through
 * static calls need a live component behind them, so the tests try the call without one first and
 * expect a logged refusal.
 */
#include "engine/scene/FrameTime.h"
#include "kernel/core/runtime/PauseState.h"
#include "kernel/core/runtime/RoutineHost.h"
#include "kernel/core/runtime/SingletonBehaviour.h"
#include "kernel/core/runtime/ThreadController.h"
#include "tests/support/SceneTest.h"

#include <thread>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using SceneServicesTest = SceneTest;

struct Radar : SingletonBehaviour<Radar>
{
    void InitInstance() override { ++setUps; }

    // Static, so it counts set-ups over the whole process and nothing here resets it. A test that
    // expects 1 must run before any other test has set up a Radar.
    static inline int setUps = 0;

    ORVANE_TYPE(Radar, SingletonBehaviour<Radar>)
};

void LoadEmptyScene()
{
    SceneManager::Load(*Asset::Create<SceneAsset>(SceneObject::CreateTemplate("Empty")));
}

Routine CountFrames(int* count)
{
    // The increment is the loop's step and runs after the await, so a routine that was started but
    // not yet resumed has added nothing.
    for (;; ++*count)
        co_await NextFrame{};
}

TEST_F(SceneServicesTest, ComponentSingletonIsMadeOnceOutlivesScenesAndStaysDead)
{
    const Ref<Radar> radar = Radar::Instance();
    EXPECT_EQ(radar->Name(), "Singleton_Radar");
    LoadEmptyScene();
    // The first Radar survived the scene change, so a second one is surplus: by the next frames
    // its whole object is gone, and the weak-looking check on the Ref turns false.
    const Ref<SceneObject> second = SceneObject::Create("Second");
    second->AddComponent<Radar>();
    StepFrames();
    EXPECT_FALSE(second);
    EXPECT_EQ(Radar::Instance(), radar);

    // Once the owner is destroyed, the next access gives null and logs instead of making a
    // replacement. That is why the set-up count stays at 1.
    DestroyNow(radar->Owner());
    EXPECT_FALSE(Radar::Instance());
    EXPECT_EQ(Radar::setUps, 1);
    EXPECT_EQ(m_Console.Count("[Singleton] Instance 'Radar' already destroyed on application quit."), 1);
}

TEST_F(SceneServicesTest, FirstOfTwoComponentSingletonsInASceneIsKept)
{
    // Both objects sit in one template, so they arrive together with the scene and neither is made
    // by Instance(). The earlier child wins, and the later object is removed with one message.
    const Ref<SceneObject> content = SceneObject::CreateTemplate("Level");
    for (const char* name : {"First", "Second"})
        SceneObject::Create(name, content->GetTransform())->AddComponent<Radar>();
    SceneManager::Load(*Asset::Create<SceneAsset>(content));
    StepFrames();
    EXPECT_EQ(Radar::Instance()->Name(), "First");
    EXPECT_FALSE(SceneObject::Find("Second"));
    EXPECT_EQ(m_Console.Count("there should never be more than 1 singleton!"), 1);
}

TEST_F(SceneServicesTest, RoutinesRunOnlyWhileThereIsAHost)
{
    int frames = 0;
    EXPECT_FALSE(RoutineHost::CoroutineOn(CountFrames(&frames)).IsRunning());
    EXPECT_EQ(m_Console.Count("DriverAssistant instance is null!"), 1);

    const Ref<Radar> host = Radar::Instance();
    RoutineHost::SetHost(host);
    const RoutineHandle stopped = RoutineHost::CoroutineOn(CountFrames(&frames));
    // Of the three routines only this one may count: the first was refused for lack of a host and
    // the second is switched off before a frame passes. It adds 1, then ends with its host, so
    // further frames leave the total at 1.
    RoutineHost::CoroutineOn(CountFrames(&frames));
    RoutineHost::CoroutineOff(stopped);
    StepFrames();
    DestroyNow(host);
    StepFrames();
    EXPECT_EQ(frames, 1);
    EXPECT_FALSE(RoutineHost::HasHost());
}

TEST_F(SceneServicesTest, TinyTimeScaleCountsAsAPause)
{
    const struct
    {
        float scale;
        bool application, pause;
    } cases[] = {{1, false, false}, {1, true, true}, {1e-5f, false, true}, {2e-5f, false, false}};
    for (const auto& [scale, application, pause] : cases)
    {
        FrameTime::SetScale(scale);
        PauseState::SetApplicationPause(application);
        EXPECT_EQ(PauseState::Pause(), pause) << scale;
    }
}

TEST_F(SceneServicesTest, TasksStepOffTheMainThreadUntilTheyEndThrowOrLoseTheirScene)
{
    EXPECT_EQ(ThreadController::DoTask([] {}), nullptr);
    EXPECT_EQ(m_Console.Count("ThreadController instance is null!!!"), 1);
    const Ref<SceneObject> driver = SceneObject::Create("~Driver");
    driver->AddComponent<ThreadController>()->Initialize();
    // Without this the scene load below would take the controller away too, and the test could not
    // tell a task ended by its scene from one ended by its controller.
    SceneManager::KeepAcrossScenes(*driver);

    // Held by shared pointer and captured by value, so a worker that is still in a step never
    // touches a dead stack variable.
    const auto steps = std::make_shared<std::atomic<int>>();
    const auto thrower = ThreadController::DoTask([] { throw std::runtime_error("jammed"); });
    const auto counter = ThreadController::DoTask([steps, main = std::this_thread::get_id()] {
        EXPECT_NE(std::this_thread::get_id(), main);
        ++*steps;
    });
    const auto ended = ThreadController::DoTask([] {});
    ThreadController::EndTask(ended);
    // Twenty steps show that a task is repeated until something ends it. The thrower stops by
    // itself, while the counter beside it goes on.
    ASSERT_TRUE(StepUntil([&] { return *steps >= 20 && !thrower->IsRunning(); }));
    EXPECT_FALSE(ended->IsRunning());
    EXPECT_TRUE(counter->IsRunning());

    LoadEmptyScene();
    EXPECT_FALSE(counter->IsRunning());
    // Started after the load to show that the controller still accepts work; destroying the
    // controller's object then ends the task.
    const auto last = ThreadController::DoTask([] {});
    DestroyNow(driver);
    EXPECT_FALSE(last->IsRunning());
}

} // namespace
} // namespace Orvane::Tests
