/*
 * Runs the view stack and the framework's built-in prompts on real templates, and judges them by
 * screen pixels, object lifetimes and a journal of view callbacks. LayerTest installs a UI root
 * and two full-screen views, and its tests push, pop and close them on panel 2. The views write
 * refresh, show and destroy into one shared journal, so the order of events across different views
 * can be compared. FrameworkTemplateTest loads the message, tips and waiting templates through
 * UIAssistant instead. Loading and destroying take effect over frames, so most checks come after
 * StepFrames or StepUntil.
 */
#include "kernel/ui/UILayerManager.h"

#include "engine/render/Camera.h"
#include "engine/render/Window.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/media/camera/CameraMover.h"
#include "kernel/ui/UIManager.h"
#include "kernel/ui/UIViewBase.h"
#include "kernel/ui/prompts/UILocalMessages.h"
#include "tests/support/KernelTest.h"
#include "tests/support/RenderTest.h"
#include "tests/support/TestContent.h"
#include "tests/support/UiTest.h"

namespace Orvane
{

using namespace Engine;

// One static list serves every JournalView type, so ViewA::Journal() also holds the lines of
// ViewB. It outlives a test, and therefore SetUp clears it.
std::vector<std::string>& ViewJournal()
{
    static std::vector<std::string> journal;
    return journal;
}

/// A full-screen colour that registers itself and writes down when it is refreshed and shown.
template <class Self>
class JournalView : public UIViewBase
{
public:
    static std::vector<std::string>& Journal() { return ViewJournal(); }

    void RefreshUI() override { Write("refresh"); }

protected:
    void InitUI(const IUIData*) override {}
    // Registration is what makes UIManager::GetUI<Self>() find the view, and Push waits for
    // exactly that. OnDestroy takes it back, so a destroyed view is no longer found.
    void OnCreate() override { UIManager::Register<Self>(this); }
    void OnEnable() override { Write("show"); }
    void OnDestroy() override
    {
        Write("destroy");
        UIManager::Unregister<Self>(this);
    }

private:
    // An entry is the event and the object's name, such as "destroy ViewB". The name comes from
    // the template, where FullScreen makes it equal to the type.
    void Write(std::string_view what) { Journal().push_back(fmt::format("{} {}", what, Owner().Name())); }
};

class ViewA final : public JournalView<ViewA>
{
    ORVANE_TYPE(ViewA, UIViewBase)
};

class ViewB final : public JournalView<ViewB>
{
    ORVANE_TYPE(ViewB, UIViewBase)
};

/// A view without a template.
class ViewC final : public JournalView<ViewC>
{
    ORVANE_TYPE(ViewC, UIViewBase)
};

namespace Tests
{
namespace
{

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

// Two clearly different colours, so that one pixel in the middle tells which view is drawn.
constexpr Color Red{0.9f, 0.1f, 0.1f};
constexpr Color Green{0.1f, 0.8f, 0.2f};

std::string SampleFile(std::string_view path)
{
    return FileUtils::LoadFileText(std::string(SAMPLE_CONTENT) + "/" + std::string(path));
}

// The type name serves both as the object's name and as its component's "$type". Doubled braces
// are literal JSON braces for fmt, while {0} to {3} take the arguments.
std::string FullScreen(std::string_view type, const Color& color)
{
    return fmt::format(R"({{"name": "{0}", "components": [{{"$type": "FillRect"}},
        {{"$type": "Image", "color": [{1}, {2}, {3}, 1]}}, {{"$type": "{0}"}}]}})",
                       type, color.r, color.g, color.b);
}

class LayerTest : public KernelTest
{
protected:
    // The content has to be installed before the configuration and the address manager start, and
    // both before the layer manager, which loads the UI root from that content.
    void SetUp() override
    {
        TestContent()
            .Add("UIRoot.prefab", SampleFile("bundles/ui/UIRoot.prefab"), "ui")
            .Add("UI/View/ViewA.prefab", FullScreen("ViewA", Red))
            .Add("UI/View/ViewB.prefab", FullScreen("ViewB", Green))
            .Install(m_Content.Path());
        SystemConfig::Initialize();
        AddressManager::Initialize();
        ViewA::Journal().clear();

        UILayerManager::Initialize();
        // The root is loaded over several frames. GetPanel and the pushes need it, so the test
        // goes no further until it is there.
        ASSERT_TRUE(StepUntil([] { return bool(UILayerManager::UIRootGo()); }));
        StepFrames();
    }

    // The managers keep static state, so it is cleared here, before the base fixture tears down,
    // and does not reach the next test.
    void TearDown() override
    {
        UIManager::Clear();
        UILayerManager::Clear();
        KernelTest::TearDown();
    }

    // Pushes a view onto panel 2 and waits until it has registered itself, then runs further
    // frames so that it is drawn before the caller looks at it. For a type that is registered
    // already the wait ends at once.
    template <class T>
    static Ref<T> Push()
    {
        UIManager::PushUI<T>(2);
        EXPECT_TRUE(StepUntil([] { return bool(UIManager::GetUI<T>()); }));
        StepFrames();
        return UIManager::GetUI<T>();
    }

    // The middle of the 540 by 960 window, which a full-screen view covers.
    static Color Middle() { return ScreenPixel(270, 480); }

    Window m_Window{"Test", 540, 960};
};

TEST_F(LayerTest, RootTemplateHasTwoPanelsAndTheGateSeesOnlyTheirRaycastTargets)
{
    EXPECT_EQ(UIManager::GetPanel(1)->Name(), "Panel1");
    EXPECT_EQ(UIManager::GetPanel(2)->Name(), "Panel2");
    EXPECT_FALSE(UIManager::GetPanel(3));
    EXPECT_TRUE(UILayerManager::UIWorldGo());
    EXPECT_TRUE(UILayerManager::UIOverlayGo());

    // The gate is asked about the place under the pointer, so the pointer is put where the view
    // will be. The view stays up at the end; just its image stops being a raycast target, and that
    // alone turns the answer back to false.
    User::MoveTo({270.0f, 480.0f});
    EXPECT_FALSE(UILayerManager::CheckUIRaycast());

    const Ref<ViewA> a = Push<ViewA>();
    EXPECT_TRUE(UILayerManager::CheckUIRaycast());
    a->Owner().GetComponent<Image>()->SetRaycastTarget(false);
    EXPECT_FALSE(UILayerManager::CheckUIRaycast());
}

TEST_F(LayerTest, TheCameraIsNotDraggedThroughAView)
{
    const Ref<SceneObject> main = SceneObject::Create("Main Camera");
    main->AddComponent<Camera>()->orthographic = true;
    const Ref<CameraMover> mover = main->AddComponent<CameraMover>();
    // Limits far wider than the drag, so they do not cut the measured movement short.
    mover->m_MoveLimit = Vector4(-100, 100, -100, 100);
    EventDispatcher::Initialize();
    StepFrames();
    EventDispatcher::TriggerEvent(Events::CameraEvent::MoverOn);
    // How far a drag of 100 pixels moves the camera while the button is held.
    const auto drag = [&] {
        // The position is read again before the release, so movement after letting go is not
        // counted. ClearMove then drops what motion is left, and the next drag starts from rest.
        // Dragging from 300 to 200 moves the camera towards positive x.
        const float before = main->GetTransform().Position().x;
        User::Press({300.0f, 480.0f});
        User::MoveTo({200.0f, 480.0f});
        const float moved = main->GetTransform().Position().x - before;
        User::Release();
        mover->ClearMove();
        return moved;
    };

    EXPECT_GT(drag(), 0.1f);
    Push<ViewA>();
    // Proves that the pointer is over the view first; otherwise a still camera would say nothing
    // about the gate.
    ASSERT_TRUE(UILayerManager::CheckUIRaycast());
    EXPECT_EQ(drag(), 0.0f) << "the view takes the drag";
}

TEST_F(LayerTest, PoppedViewGoesAtTheEndOfTheFrameAndTheOneBelowComesBack)
{
    const Ref<ViewA> a = Push<ViewA>();
    EXPECT_THAT(Middle(), Shows(Red));
    const Ref<ViewB> b = Push<ViewB>();
    EXPECT_FALSE(a->Owner().IsActiveSelf());
    EXPECT_THAT(Middle(), Shows(Green));
    KeepScreenshot("ViewB");

    ViewA::Journal().clear();
    // The pop only schedules the work: ViewB is still alive and the journal still empty right
    // after it. The next frame destroys ViewB first and then refreshes and shows ViewA.
    UIManager::PopUI();
    EXPECT_TRUE(b);
    EXPECT_THAT(ViewA::Journal(), IsEmpty());
    StepFrames();
    EXPECT_FALSE(b);
    EXPECT_THAT(ViewA::Journal(), ElementsAre("destroy ViewB", "refresh ViewA", "show ViewA"));
    // ViewA comes back at the end of a frame, so one more is run before its pixels are read.
    StepFrames();
    EXPECT_THAT(Middle(), Shows(Red));
}

TEST_F(LayerTest, OpeningAndClosingAViewAThousandTimesLeavesNothingBehind)
{
    // One full opening and closing. The push must be waited for, because the pop is meant to hit a
    // loaded view. A failed ASSERT leaves only this lambda, not the test.
    const auto cycle = [] {
        UIManager::PushUI<ViewB>(2);
        ASSERT_TRUE(StepUntil([] { return bool(UIManager::GetUI<ViewB>()); }));
        UIManager::PopUI();
        StepFrames();
        ASSERT_FALSE(UIManager::GetUI<ViewB>());
    };
    ExpectCyclesLeaveNothingBehind(cycle);
    EXPECT_TRUE(UIManager::GetPanel(2)->Children().empty());
}

TEST_F(LayerTest, PushingTheRegisteredTopHidesItAndKeepsOneEntry)
{
    const Ref<ViewA> a = Push<ViewA>();
    Ref<IUIView> delivered;
    // ViewA is registered and on top, so the push needs no load and the callback has run by the
    // time PushUI returns. That is why the next line can compare without stepping a frame.
    UIManager::PushUI<ViewA>(2, [&delivered](Ref<IUIView> view) { delivered = view; });
    EXPECT_EQ(delivered, Ref<IUIView>(a.Get())) << "a registered view comes inside the call";
    EXPECT_FALSE(a->Owner().IsActiveSelf()) << "and is never activated by the push";

    Push<ViewB>();
    ViewA::Journal().clear();
    // ViewA was hidden by its own second push, so closing ViewB has to show it again, which gives
    // both a refresh and a show.
    UIManager::CloseUI<ViewB>();
    StepFrames();
    EXPECT_THAT(ViewA::Journal(), ElementsAre("destroy ViewB", "refresh ViewA", "show ViewA"));
    EXPECT_FALSE(UIManager::GetUI<ViewB>());
}

TEST_F(LayerTest, ViewClosedBelowTheTopBringsTheTopBackAgain)
{
    const Ref<ViewA> a = Push<ViewA>();
    const Ref<ViewB> b = Push<ViewB>();
    ViewA::Journal().clear();
    // Closes the lower view while ViewB is on top. ViewB is refreshed but writes no "show",
    // because it was active all along and OnEnable does not run again.
    a->CloseUI();
    StepFrames();
    EXPECT_THAT(ViewA::Journal(), ElementsAre("destroy ViewA", "refresh ViewB"));
    EXPECT_TRUE(b->Owner().IsActiveSelf());

    UIManager::CloseAllUI();
    StepFrames();
    EXPECT_FALSE(b);
    EXPECT_TRUE(UIManager::GetPanel(2)->Children().empty());
}

TEST_F(LayerTest, ViewWhosePanelGoesWhileItLoadsLeavesNothingBehind)
{
    // Both counts are taken before the push, so they include the root and its loads but nothing of
    // the view.
    const std::size_t live = Objects::LiveCount();
    const std::size_t held = Operation::HeldCount();
    int delivered = 0;
    UIManager::PushUI<ViewA>(2, [&delivered](Ref<IUIView>) { ++delivered; });
    // The panel goes with the root while the view's load is still running. The load must then end
    // without a callback, a registered view or a leftover object. The live count may even fall
    // below the first one, as the root is gone too.
    DestroyNow(UILayerManager::UIRootGo());
    // The root's loads go with it; the view's load holds on until it has ended and let go.
    ASSERT_TRUE(StepUntil([held] { return Operation::HeldCount() < held; }));
    StepFrames();
    EXPECT_EQ(delivered, 0);
    EXPECT_FALSE(UIManager::GetUI<ViewA>());
    EXPECT_LE(Objects::LiveCount(), live);
}

TEST_F(LayerTest, ViewWithoutATemplatePushesNothingAndTheStackGoesOn)
{
    const Ref<ViewA> a = Push<ViewA>();
    const std::size_t held = Operation::HeldCount();
    int delivered = 0;
    // The push hides ViewA at once, but there is no template to load, so no view arrives and no
    // callback runs. The failed load must also give back its operation.
    UIManager::PushUI<ViewC>(2, [&delivered](Ref<IUIView>) { ++delivered; });
    StepFrames(10);
    EXPECT_EQ(delivered, 0);
    EXPECT_FALSE(UIManager::GetUI<ViewC>());
    EXPECT_FALSE(a->Owner().IsActiveSelf()) << "the top hidden by the push stays hidden";
    EXPECT_EQ(Operation::HeldCount(), held);

    Push<ViewB>();
    ViewA::Journal().clear();
    // ViewB was pushed after the failed ViewC. Popping it leads straight to ViewA, so ViewC has
    // left no entry on the stack, and the next pop empties it.
    UIManager::PopUI();
    StepFrames();
    EXPECT_THAT(ViewA::Journal(), ElementsAre("destroy ViewB", "refresh ViewA", "show ViewA"));
    UIManager::PopUI();
    StepFrames();
    EXPECT_FALSE(a);
    EXPECT_TRUE(UIManager::GetPanel(2)->Children().empty());
}

/// The framework's own templates from the sample content, loaded the way the framework loads them.
class FrameworkTemplateTest : public KernelTest
{
protected:
    // These prompts are installed as resources and not as addressed content, and no layer manager
    // is started. The scene gets its event system by hand.
    void SetUp() override
    {
        TestContent content;
        for (const char* name : {"UILocalMessagePanel", "UILocalMessageTips", "UILocalWaiting",
                                 "UIBackgroundWaiting", "UITipsWaiting"})
            content.AddResource(fmt::format("UI/{}.prefab", name),
                                SampleFile(fmt::format("resources/UI/{}.prefab", name)));
        content.Install(m_Content.Path());
        SystemConfig::Initialize();
        AddressManager::Initialize();
        UIAssistant::Initialize();
        SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
    }

    static void Look(std::string_view name)
    {
        StepFrames();
        KeepScreenshot(name);
    }

    Window m_Window{"Test", 540, 960};
};

// Black is what a pixel shows where no prompt has drawn.
constexpr Color Clear{0.0f, 0.0f, 0.0f};
constexpr Color Box{0.97f, 0.97f, 0.98f};
constexpr Color Confirm{0.2f, 0.5f, 0.9f};

TEST_F(FrameworkTemplateTest, MessagePanelShowsItsTextsAndAnswersWithItsButtons)
{
    int confirmed = 0;
    // The callback sets the panel up as soon as it is delivered. It counts into a local variable
    // by reference, which is fine as the panel is closed within the test.
    UIAssistant::ManualResourcesLoadUI<UILocalMessagePanel>([&confirmed](Ref<UILocalMessagePanel> panel) {
        panel->SetConfirmCallback([&confirmed] { ++confirmed; });
        panel->Show(UILocalMessagePanel::ShowMode::Two, "网络连接失败，请重试。", "提示");
    });
    Look("UILocalMessagePanel");
    // One pixel inside the box, one in the corner outside it and one on the confirm button, so a
    // misplaced or unlit part is noticed.
    EXPECT_THAT(ScreenPixel(270, 600), Shows(Box));
    EXPECT_THAT(ScreenPixel(20, 20), Shows(Clear));
    EXPECT_THAT(ScreenPixel(375, 380), Shows(Confirm));
    EXPECT_EQ(SceneObject::Find("Message")->GetComponent<TextLabel>()->Text(), "网络连接失败，请重试。");

    User::Click(SceneObject::Find("Confirm"));
    StepFrames();
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(SceneObject::Find("UILocalMessagePanel"));
}

TEST_F(FrameworkTemplateTest, TipsAndWaitingIndicatorsAreDrawnOverEverything)
{
    UITips::Show("已保存 Saved");
    Look("UILocalMessageTips");
    EXPECT_THAT(ScreenPixel(60, 595), Not(Shows(Clear)));
    EXPECT_THAT(ScreenPixel(20, 20), Shows(Clear));

    // This one fills the screen, so even the corner has its colour, where the tips left it black.
    // Each indicator is hidden before the next is shown, to keep the pixel checks apart.
    UIAssistant::ShowBackWaiting();
    Look("UIBackgroundWaiting");
    EXPECT_THAT(ScreenPixel(20, 20), Shows(Color(0.09f, 0.12f, 0.18f)));
    UIAssistant::HideBackWaiting();

    UIAssistant::ShowWaiting();
    Look("UILocalWaiting");
    EXPECT_THAT(ScreenPixel(270, 480), Not(Shows(Clear)));
    UIAssistant::HideWaiting();

    UIAssistant::TipsWaiting(1.0f);
    Look("UITipsWaiting");
    EXPECT_THAT(ScreenPixel(230, 470), Not(Shows(Clear)));
    // Three frames of 0.5 are 1.5 seconds, more than the 1 second asked for, so the indicator has
    // hidden itself.
    StepFrames(3, 0.5);
    EXPECT_THAT(ScreenPixel(230, 470), Shows(Clear));
}

TEST_F(FrameworkTemplateTest, PromptsDestroyedWhileTheirTimersRunComeBackNewOnTheNextCall)
{
    const struct
    {
        const char* name;
        Action<> show;
    } cases[] = {{"UILocalMessageTips", [] { UITips::Show("已保存 Saved"); }},
                 {"UITipsWaiting", [] { UIAssistant::TipsWaiting(1.0f); }}};
    for (const auto& [name, show] : cases)
    {
        SCOPED_TRACE(name);
        show();
        StepFrames();
        const Ref<SceneObject> first = SceneObject::Find(name);
        ASSERT_TRUE(first);
        // The prompt goes while its timer still runs. The 8 * 0.5 = 4 seconds that follow let the
        // old timer run out with its object gone, and the error check at the end would catch a
        // complaint from it.
        DestroyNow(first);
        StepFrames(8, 0.5);

        show();
        StepFrames();
        const Ref<SceneObject> second = SceneObject::Find(name);
        ASSERT_TRUE(second) << "a destroyed prompt is not stored";
        EXPECT_TRUE(second->IsActiveInHierarchy());
        // The second prompt must obey its own timer: another 4 seconds hide it, and Find does not
        // return a hidden object.
        StepFrames(8, 0.5);
        EXPECT_FALSE(SceneObject::Find(name)) << "its own timer hides it";
    }
    EXPECT_TRUE(m_Console.Errors().empty());
}

} // namespace
} // namespace Tests
} // namespace Orvane
