/*
 * Plays tutorial runs from a generated table against the sample overlay prefab and checks their
 * steps, saved progress, masks and clean-up. Install writes the content and starts the services, a
 * test then starts GuideInfoManager and shows a guide, and the overlay arrives some frames later
 * through GuideObjectCacheManager. Timers and events advance through the fixture's Tick in each
 * simulated frame. Begin and end events and clicks on the target are counted in statics that the
 * constructor resets for each test.
 */
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Control.h"
#include "engine/ui/Image.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/core/time/TimerManager.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/ui/guide/GuideElement.h"
#include "kernel/ui/guide/GuideInfoManager.h"
#include "kernel/ui/guide/GuideMaskControllers.h"
#include "kernel/ui/guide/GuideObjectCacheManager.h"
#include "kernel/ui/guide/GuidePermeatePointer.h"
#include "kernel/ui/guide/GuideTriggers.h"
#include "tests/support/KernelTest.h"
#include "tests/support/RenderTest.h"
#include "tests/support/TestContent.h"
#include "tests/support/UiTest.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::HasSubstr;

// The same key, without the .prefab ending, stands in the steps of the table and finds the overlay
// in the cache.
constexpr std::string_view Overlay = "Guide/GuideOverlay";

// Reads the file in binary so that its bytes arrive unchanged. The name is appended straight to
// GUIDE_CONTENT, so that prefix has to end with a separator. A file that can't be opened yields an
// empty string.
std::string SampleFile(std::string_view name)
{
    std::ifstream file(std::string(GUIDE_CONTENT) + std::string(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

/// A complete record of the tutorial table, with `changes` over plain defaults.
Json Step(int guideID, const Json& changes)
{
    Json step = Json::object();
    step["id"] = guideID;
    for (const char* key :
         {"isSaveStep", "isContinue", "isShowBackground", "isBackSizeToFore", "isTargetEffect"})
        step[key] = false;
    step["nextID"] = 0;
    step["affiliationID"] = 0;
    step["autoDelay"] = 0;
    step["clickType"] = "fullscreen";
    step["showType"] = "none";
    step["maskType"] = "none";
    for (const char* key :
         {"prefab",    "target",     "dialogAnim",  "dialogText", "tipsText",   "errorText",     "roleAnim",
          "roleIcon",  "fingerAnim", "captionAnim", "caption",    "nativeAnim", "nativeCaption", "startFunc",
          "clickFunc", "downFunc",   "upFunc",      "pressFunc",  "extra",      "notes"})
        step[key] = "";
    // This comes after the loop that blanks the text fields and before the changes, so a test can
    // still name another prefab.
    step["prefab"] = Overlay;
    // Step(4, {}) passes a null value and not an empty object, and update would throw on it.
    if (changes.is_object())
        step.update(changes);
    return step;
}

/// A step's function that closes the whole overlay at once.
class GuideCloser : public Component
{
public:
    // Destroying the owner destroys this component as well, so nothing may follow in this method.
    void CloseGuide() { DestroyNow(&Owner()); }

    // The method is listed by name because a step calls it through the text in its clickFunc
    // field.
    ORVANE_TYPE(GuideCloser, Component)
    ORVANE_METHODS(CloseGuide)
};

class GuideTest : public KernelTest
{
protected:
    GuideTest()
    {
        // The counters are static so that callbacks without captures can reach them. They outlive
        // the fixture, and without the reset a test would start with the counts of the one before.
        ms_Begins = 0;
        ms_Ends = 0;
        ms_TargetClicks = 0;
    }

    ~GuideTest() override
    {
        // The action is built anew from the same function, so it has to compare equal to the one
        // that Install added. Left in place, Tick would run on in later tests.
        MainLoop::On(Phase::Simulation).Remove(Action(&GuideTest::Tick));
        GuideInfoManager::Exit();
        GuideObjectCacheManager::Exit();
    }

    // Content goes in before the services start, and the listeners are added after EventDispatcher
    // is initialized. GuideInfoManager is left to the test, which may first add buttons or write a
    // progress file for it to read.
    void Install(const Json& steps)
    {
        TestContent()
            .Add("Json/Tutorial.json", steps.dump(), "tables")
            .Add("Guide/GuideOverlay.prefab", SampleFile("GuideOverlay.prefab"), "guide")
            .Add("Guide/CircleMask.glsl", SampleFile("CircleMask.glsl"), "guide")
            .Add("Guide/CircleMask.mat", SampleFile("CircleMask.mat"), "guide")
            .Add("Guide/RectMask.glsl", SampleFile("RectMask.glsl"), "guide")
            .Add("Guide/RectMask.mat", SampleFile("RectMask.mat"), "guide")
            .Install(m_Content.Path());
        SystemConfig::Initialize();
        AddressManager::Initialize();
        EventDispatcher::Initialize();
        MainLoop::On(Phase::Simulation).Add(Action(&GuideTest::Tick));
        EventDispatcher::AddEventListener(Events::GuideEvent::GuideBegin, Action<>([] { ++ms_Begins; }));
        EventDispatcher::AddEventListener(Events::GuideEvent::GuideEnded, Action<>([] { ++ms_Ends; }));
    }

    // Runs once a frame in the Simulation phase, so delays and queued events move on only while a
    // test steps frames.
    static void Tick()
    {
        TimerManager::Tick();
        TimerManager::FrameTick();
        EventDispatcher::Tick();
    }

    /// A button in the scene's interface, with a counter of its clicks.
    Ref<Button> AddButton(std::string name, Vector2 center, Vector2 size = {120, 80})
    {
        const Ref<SceneObject> go = SceneObject::Create(std::move(name), m_Canvas->GetTransform());
        go->GetOrAddComponent<UiRect>()->SetSizeDelta(size);
        go->GetTransform().SetPosition({center, 0.0f});
        go->AddComponent<Image>()->SetColor({0.2f, 0.45f, 0.9f, 1.0f});
        const Ref<Button> button = go->AddComponent<Button>();
        button->onClick.Add(Action<>([] { ++ms_TargetClicks; }));
        return button;
    }

    static Ref<SceneObject> ShownOverlay()
    {
        // The overlay loads asynchronously, so the cache is asked until it has one. If the wait
        // runs out, the expectation fails and a null reference is returned, which is why callers
        // assert on it.
        Ref<SceneObject> overlay;
        EXPECT_TRUE(
            StepUntil([&] { return bool(overlay = GuideObjectCacheManager::Find(std::string(Overlay))); }));
        return overlay;
    }

    // Looks the overlay up afresh and dereferences it unchecked, so call it only while an overlay
    // is cached.
    static Ref<GuideElement> Element()
    {
        return GuideObjectCacheManager::Find(std::string(Overlay))->GetComponent<GuideElement>();
    }

    std::string Progress() const
    {
        // A missing file reads as "(none)" and an empty one as "", which the test of the forced
        // empty set has to tell apart.
        const std::string path = SystemConfig::CacheFolder() + "GuideProgress.txt";
        return FileUtils::FileExists(path) ? FileUtils::LoadFileText(path) : "(none)";
    }

    static void Restart()
    {
        // Leaving and initializing again drops the state in memory, so what is known afterwards
        // comes from the progress file, as in a new session.
        GuideInfoManager::Exit();
        StepFrames();
        GuideInfoManager::Initialize();
    }

    static inline int ms_Begins = 0;
    static inline int ms_Ends = 0;
    static inline int ms_TargetClicks = 0;

    Ref<SceneObject> m_Canvas = CreateTestCanvas();
};

TEST_F(GuideTest, AButtonStepPassesTheClickThroughAndAFullscreenStepEndsTheRun)
{
    Install(Json::array({Step(1, {{"clickType", "Button"},
                                  {"target", "Shop"},
                                  {"isSaveStep", true},
                                  {"nextID", 2},
                                  {"isShowBackground", true}}),
                         Step(2, {{"clickType", "Fullscreen"}, {"nextID", 0}})}));
    const Ref<Button> shop = AddButton("Shop", {270, 480});
    GuideInfoManager::Initialize();

    GuideInfoManager::ShowGuide(1);
    EXPECT_EQ(ms_Begins, 1);
    const Ref<SceneObject> overlay = ShownOverlay();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(Element()->Info()->guideID, 1);
    // The step is on file as soon as it is shown, before its click.
    EXPECT_EQ(Progress(), "1\n");

    User::Click(User::CenterOf(&shop->Owner()));
    EXPECT_EQ(ms_TargetClicks, 1);
    // The foreground goes at once with the click, but the next step takes three frames: after two
    // the element still holds step 1.
    EXPECT_FALSE(SceneObject::Find("GuideOverlay/Foreground"));
    StepFrames(2);
    EXPECT_EQ(Element()->Info()->guideID, 1);
    StepFrames(1);
    EXPECT_EQ(Element()->Info()->guideID, 2);
    EXPECT_EQ(Progress(), "1\n2\n");

    // The shop button covers 210 to 330 by 440 to 520, so this point is well outside it. A
    // fullscreen step takes the click anywhere, and with nextID 0 the overlay is destroyed within
    // the click.
    User::Click(Vector2{40, 900});
    EXPECT_FALSE(overlay);
    EXPECT_EQ(ms_TargetClicks, 1);
    EXPECT_EQ(ms_Begins, 1);
    EXPECT_EQ(ms_Ends, 1);

    // Guide 1 is on file as finished, so showing it again starts no run. The five frames give an
    // overlay the time to turn up if one had been requested.
    Restart();
    GuideInfoManager::ShowGuide(1);
    StepFrames(5);
    EXPECT_FALSE(GuideObjectCacheManager::Find(std::string(Overlay)));
    EXPECT_EQ(ms_Begins, 1);
}

TEST_F(GuideTest, AnAutoStepCompletedEarlyLeavesNoTimerBehind)
{
    // The first step is due after 200 ms, the second after 100000 ms, or 100 s. If the second is
    // completed during this test, it can't be by its own timer.
    Install(Json::array(
        {Step(1, {{"clickType", "Auto"}, {"autoDelay", 200}, {"nextID", 2}, {"isShowBackground", true}}),
         Step(2, {{"clickType", "Auto"},
                  {"autoDelay", 100000},
                  {"isContinue", true},
                  {"isShowBackground", true}})}));
    GuideInfoManager::Initialize();
    GuideInfoManager::ShowGuide(1);
    const Ref<SceneObject> overlay = ShownOverlay();
    ASSERT_TRUE(overlay);

    // Step 1 is not a continued step, so a click on its background completes it before its timer
    // is due.
    User::Click(Vector2{270, 480});
    StepFrames(3);
    ASSERT_EQ(Element()->Info()->guideID, 2);
    StepFrames(20);
    EXPECT_TRUE(overlay);
    EXPECT_TRUE(Element()->IsArmed()) << "the first step's timer completed the second";

    User::Click(Vector2{270, 480});
    EXPECT_TRUE(Element()->IsArmed()) << "a continued auto step ignores the background";
    EXPECT_EQ(ms_Ends, 0);
}

TEST_F(GuideTest, AnAutoStepCompletesByItselfAndDestroyingTheOverlayEndsItsTimer)
{
    Install(Json::array({Step(1, {{"clickType", "Auto"}, {"autoDelay", 200}, {"nextID", 2}}),
                         Step(2, {{"clickType", "Auto"}, {"autoDelay", 200}, {"isContinue", true}})}));
    GuideInfoManager::Initialize();
    GuideInfoManager::ShowGuide(1);
    const Ref<SceneObject> overlay = ShownOverlay();
    ASSERT_TRUE(overlay);
    // 9 frames of 0.02 s make 0.18 s, just short of the delay of 200 ms. The next 5 bring it to
    // 0.28 s, enough for the timer and the frames of the change to step 2.
    StepFrames(9, 0.02);
    EXPECT_EQ(Element()->Info()->guideID, 1);
    StepFrames(5, 0.02);
    ASSERT_EQ(Element()->Info()->guideID, 2);

    // The timer of step 2 is still pending here. 20 frames of 0.02 s make 0.4 s, past its 200 ms,
    // so a timer that outlived the overlay would have fired by the end.
    DestroyNow(overlay);
    StepFrames(20, 0.02);
    EXPECT_EQ(m_Console.Errors().size(), 0u);
}

TEST_F(GuideTest, AClickFunctionThatClosesTheOverlayEndsTheRunThere)
{
    Install(Json::array({Step(1, {{"clickType", "Fullscreen"}, {"clickFunc", "CloseGuide"}, {"nextID", 2}}),
                         Step(2, {{"clickType", "Fullscreen"}})}));
    GuideInfoManager::Initialize();
    GuideInfoManager::ShowGuide(1);
    const Ref<SceneObject> overlay = ShownOverlay();
    ASSERT_TRUE(overlay);
    // The component has to be on the overlay before the click, since that is when the step looks
    // for CloseGuide.
    overlay->AddComponent<GuideCloser>();

    User::Click(Vector2{40, 900});
    EXPECT_FALSE(overlay);
    // A change of step takes three frames, so five are enough for step 2 to show itself if the run
    // had gone on.
    StepFrames(5);
    EXPECT_EQ(m_Console.Count("next guide"), 0) << "the closed step began the next";
    EXPECT_FALSE(GuideObjectCacheManager::Find(std::string(Overlay)));
}

TEST_F(GuideTest, AMissingTargetIsLoggedAndEndsTheRunAMomentLater)
{
    // Json::array keeps a table with a single row an array.
    Install(Json::array({Step(1, {{"clickType", "Button"}, {"target", "Nowhere/Button"}, {"nextID", 2}})}));
    GuideInfoManager::Initialize();
    GuideInfoManager::ShowGuide(1);
    const Ref<SceneObject> overlay = ShownOverlay();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(m_Console.Count("( GuideOverlay<=>1 ) can't find the game object: Nowhere/Button"), 1);
    EXPECT_FALSE(Element()->IsArmed());
    EXPECT_EQ(Progress(), "(none)");

    // The overlay outlives 3 frames of 0.02 s, 0.06 s, and is gone after 7, 0.14 s. The target was
    // not found, so the step was neither armed nor saved.
    StepFrames(3, 0.02);
    EXPECT_TRUE(overlay);
    StepFrames(4, 0.02);
    EXPECT_FALSE(overlay);
    EXPECT_EQ(ms_Ends, 1);
}

TEST_F(GuideTest, TheTableIsReadStrictlyAndItsTypeNamesLeniently)
{
    // One absent field is enough to refuse a record, even one that would be empty.
    Json missing = Step(4, {});
    missing.erase("notes");
    // Type names are trimmed and compared without case, and an unknown one such as "swipe" falls
    // back to Fullscreen. Ids of 0 or less are refused, as is text in place of a number, but a
    // null text is read as empty.
    Install(Json::array({Step(1, {{"clickType", " POINTERUP "}, {"showType", "CLONE"}, {"maskType", "Rect"}}),
                         Step(0, {}), Step(-2, {}), Step(3, {{"clickType", ""}, {"nextID", "x"}}), missing,
                         Step(5, {{"clickType", "swipe"}, {"target", nullptr}})}));
    GuideInfoManager::Initialize();

    ASSERT_TRUE(GuideInfoManager::ExistGuide(1));
    EXPECT_EQ(GuideInfoManager::GetGuideInfo(1)->clickType, GuideClickType::PointerUp);
    EXPECT_EQ(GuideInfoManager::GetGuideInfo(1)->showType, GuideShowType::Clone);
    EXPECT_EQ(GuideInfoManager::GetGuideInfo(1)->maskType, GuideMaskType::Rect);
    ASSERT_TRUE(GuideInfoManager::ExistGuide(5));
    EXPECT_EQ(GuideInfoManager::GetGuideInfo(5)->clickType, GuideClickType::Fullscreen);
    EXPECT_EQ(GuideInfoManager::GetGuideInfo(5)->target, "");
    for (int absent : {0, -2, 3, 4})
        EXPECT_FALSE(GuideInfoManager::ExistGuide(absent)) << absent;
    // A refused row is logged once and doesn't stop the reading: guide 5 comes after all of them
    // and is there.
    EXPECT_EQ(m_Console.Count("GuideInfoManager repeat to add the guideID( 0 ) or null data!"), 1);
    EXPECT_EQ(m_Console.Count("GuideInfoManager repeat to add the guideID( -2 ) or null data!"), 1);
    EXPECT_EQ(m_Console.Count("GuideInfoManager add the guideID( 3 ) exception: "), 1);
    EXPECT_EQ(m_Console.Count("GuideInfoManager add the guideID( 4 ) exception: "), 1);
    EXPECT_EQ(GuideInfoManager::ConvertClickType(""), GuideClickType::Fullscreen);
    EXPECT_EQ(GuideInfoManager::ConvertMaskType("\tcircle"), GuideMaskType::Circle);
}

TEST_F(GuideTest, ProgressSkipsUnknownLinesAndAForcedEmptySetIsWritten)
{
    Install(Json::array({Step(3, {}), Step(5, {}), Step(7, {})}));
    // The file has Windows line ends, a blank line, a word and the id 9, which the table doesn't
    // hold. These are skipped without ending the reading, so the 7 in the last line still counts.
    FileUtils::SaveText(SystemConfig::CacheFolder() + "GuideProgress.txt",
                        "3\r\n5\r\n\r\n9\r\nseven\r\n7\r\n");
    GuideInfoManager::Initialize();
    for (int finished : {3, 5, 7})
        EXPECT_TRUE(GuideInfoManager::IsFinished(finished)) << finished;
    EXPECT_FALSE(GuideInfoManager::IsFinished(9));

    // Synchronizing with an empty set leaves the file as it was, unknown lines included.
    GuideInfoManager::SynchronizationGuides({});
    EXPECT_THAT(Progress(), HasSubstr("9"));
    // Guide 3 was finished already, yet saving it rewrites the file from the known ids, so 9 and
    // the word disappear.
    GuideInfoManager::SaveGuideStep(3);
    EXPECT_EQ(Progress(), "3\n5\n7\n");

    // The flag decides about the file: with false it keeps its three ids, with true it is written
    // out empty.
    GuideInfoManager::ForceSynchronizationGuides(std::vector<int>{}, false);
    EXPECT_EQ(Progress(), "3\n5\n7\n");
    GuideInfoManager::ForceSynchronizationGuides(std::vector<int>{}, true);
    EXPECT_EQ(Progress(), "");
    Restart();
    EXPECT_FALSE(GuideInfoManager::IsGuided());
}

TEST_F(GuideTest, AChainResumesFromItsLastFinishedStepOnce)
{
    Install(Json::array({Step(1, {{"nextID", 2}, {"affiliationID", 1}, {"isContinue", true}}),
                         Step(2, {{"nextID", 3}, {"affiliationID", 1}}), Step(3, {{"affiliationID", 1}})}));
    GuideInfoManager::Initialize();
    // There is a step with id 2 but none with affiliationID 2, and this event begins nothing.
    EventDispatcher::TriggerEvent(Events::GuideEvent::ContinueGuide, 2);
    EXPECT_EQ(ms_Begins, 0);
    EventDispatcher::TriggerEvent(Events::GuideEvent::ContinueGuide, 1);
    EXPECT_EQ(ms_Begins, 1) << "a fresh user starts with the first guide";
    ASSERT_TRUE(ShownOverlay());

    GuideInfoManager::CurrentGuideEnded();
    // Marks only step 1 as finished. ShowGuide then refuses it, while ContinueGuide takes up the
    // chain at that same step and not at step 2.
    GuideInfoManager::ForceSynchronizationGuides(std::vector<int>{1}, false);
    GuideInfoManager::ShowGuide(1);
    EXPECT_EQ(ms_Begins, 1) << "a finished guide is not shown again";
    EventDispatcher::TriggerEvent(Events::GuideEvent::ContinueGuide, 1);
    EXPECT_EQ(ms_Begins, 2);
    // No wait is needed here, as the overlay is still cached from the first run.
    EXPECT_EQ(Element()->Info()->guideID, 1);
    GuideInfoManager::CurrentGuideEnded();
    EventDispatcher::TriggerEvent(Events::GuideEvent::ContinueGuide, 1);
    EXPECT_EQ(ms_Begins, 2) << "the resume point is used up";
}

TEST_F(GuideTest, TwoRequestsForOneOverlayBeforeItArrivesMakeOneInstance)
{
    Install(Json::array({Step(1, {})}));
    int shown = 0;
    GuideObjectCacheManager::Guide(std::string(Overlay),
                                   Action<Ref<SceneObject>>([&](Ref<SceneObject>) { ++shown; }));
    // No frame is stepped between the two calls, so the first load is still pending. Both
    // callbacks have to be served from it.
    GuideObjectCacheManager::Guide(std::string(Overlay),
                                   Action<Ref<SceneObject>>([&](Ref<SceneObject>) { ++shown; }));
    ASSERT_TRUE(StepUntil([&] { return shown == 2; }));
    StepFrames();
    // Inactive objects are included so that a hidden second overlay would be counted.
    EXPECT_EQ(SceneObject::FindComponents<GuideElement>(Inactive::Include).size(), 1u);
}

TEST_F(GuideTest, APointerDownStepCompletesOnTheDownAndAPressStepAfterItsInterval)
{
    Install(Json::array({Step(1, {{"clickType", "PointerDown"},
                                  {"target", "Shop"},
                                  {"downFunc", "ShowError"},
                                  {"clickFunc", "ShowBackground"},
                                  {"nextID", 2}}),
                         Step(2, {{"clickType", "PointerPress"}, {"target", "Shop"}})}));
    const Ref<Button> shop = AddButton("Shop", {270, 480});
    GuideInfoManager::Initialize();
    GuideInfoManager::ShowGuide(1);
    ASSERT_TRUE(ShownOverlay());

    User::Press(User::CenterOf(&shop->Owner()));
    // The step is over with the pointer still down: its down function has run, and its click
    // function is left out.
    EXPECT_FALSE(Element()->IsArmed());
    EXPECT_EQ(m_Console.Count("trigger down func: ShowError"), 1);
    EXPECT_EQ(m_Console.Count("trigger click func"), 0);
    // The pointer has to come up before step 2 can get a press of its own.
    User::Release();
    StepFrames(3);
    ASSERT_EQ(Element()->Info()->guideID, 2);

    User::Press(User::CenterOf(&shop->Owner()));
    // Two frames of 1 s and one of 0.99 s hold the press for 2.99 s, and the last frame brings it
    // to 3.01 s, so the long press falls due in between. Step 2 has no next step, so its
    // completion ends the run.
    StepFrames(2, 1.0);
    StepFrames(1, 0.99);
    EXPECT_TRUE(Element()->IsArmed()) << "a press within the interval is no long press";
    EXPECT_EQ(ms_Ends, 0);
    StepFrames(1, 0.02);
    EXPECT_EQ(ms_Ends, 1) << "the long press completed the last step";
    User::Release();
    EXPECT_EQ(ms_TargetClicks, 0) << "a long press on the frame is no click of the target";
}

/// The same with frames that are really drawn.
class GuideRenderTest : public GuideTest
{
protected:
    // The points used by the tests are pixels of this size: {270, 480} is its centre.
    Window m_Window{"Guide", 540, 960};
};

TEST_F(GuideRenderTest, TheMasksCloseOntoTheTargetAndLeaveItUncovered)
{
    const struct
    {
        const char* maskType;
        const char* screenshot;
    } cases[] = {{"circle", "GuideCircleMask"}, {"rect", "GuideRectMask"}};
    Json steps = Json::array();
    int guideID = 1;
    // Builds one step for each mask and chains them by id, so that a single run shows the circle
    // first and then the rectangle.
    for (const auto& [maskType, screenshot] : cases)
    {
        steps.push_back(Step(guideID, {{"clickType", "Button"},
                                       {"target", "Shop"},
                                       {"showType", "Mask"},
                                       {"maskType", maskType},
                                       {"nextID", guideID + 1},
                                       {"isTargetEffect", true},
                                       {"fingerAnim", "Point"},
                                       {"dialogText", "点这里打开商店 Tap the shop"},
                                       {"tipsText", "每天都有新货 New goods every day"}}));
        ++guideID;
    }
    Install(steps);
    // The backdrop is added to the canvas before the button, which is therefore drawn over it.
    const Ref<SceneObject> backdrop = SceneObject::Create("Backdrop", m_Canvas->GetTransform());
    backdrop->AddComponent<FillRect>();
    backdrop->AddComponent<Image>()->SetColor({0.9f, 0.9f, 0.8f, 1.0f});
    const Ref<Button> shop = AddButton("Shop", {270, 560}, {200, 50});
    GuideInfoManager::Initialize();
    GuideInfoManager::ShowGuide(1);
    ASSERT_TRUE(ShownOverlay());

    for (const auto& [maskType, screenshot] : cases)
    {
        // The mask closes over time, so it gets 60 frames before the pixels are read.
        StepFrames(60);
        KeepScreenshot(screenshot);
        // The button is 200 wide around x 270 and starts at 170, so this pixel lies 10 inside its
        // left edge. A hole that closed too far would darken it.
        EXPECT_THAT(ScreenPixel(180, 560), Shows({0.2f, 0.45f, 0.9f})) << maskType << " covers the target";
        // This point is outside both holes. The mask lets 38 percent of the backdrop through: 0.9
        // * 0.38 = 0.342 and 0.8 * 0.38 = 0.304.
        EXPECT_THAT(ScreenPixel(20, 700), Shows({0.342f, 0.342f, 0.304f}))
            << maskType << " leaves the rest clear";
        // Clicking the target completes the step, and three frames later the next mask is in place
        // for the next round.
        User::Click(User::CenterOf(&shop->Owner()));
        StepFrames(3);
    }

    // Inactive objects are searched as well, because a mask that is not in use at this point still
    // has to be found.
    const Ref<GuideCircleMaskController> circle =
        SceneObject::FindComponent<GuideCircleMaskController>(Inactive::Include);
    const Ref<GuideRectMaskController> rect =
        SceneObject::FindComponent<GuideRectMaskController>(Inactive::Include);
    // The circle runs through the corners of the 200 by 50 button, so its radius is half the
    // diagonal, about 103.08. The rectangle's offsets below are half the width and half the
    // height.
    EXPECT_NEAR(circle->TargetRadius(), std::hypot(100.0f, 25.0f), 0.01f);
    // The circle is still a little wider than its target, which shows that it shrinks towards it
    // and doesn't grow from the middle.
    EXPECT_GT(circle->CurrentRadius(), circle->TargetRadius()) << "the hole closes from outside";
    EXPECT_NEAR(rect->TargetOffset().x, 100.0f, 0.01f);
    EXPECT_NEAR(rect->TargetOffset().y, 25.0f, 0.01f);
}

} // namespace
} // namespace Orvane::Tests
