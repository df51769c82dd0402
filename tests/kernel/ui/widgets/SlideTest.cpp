/*
 * Drives a sliding page group with simulated drags and checks where the page container comes to
 * rest. Each test shows the same template through `ShowPages`, swipes across the background, steps
 * enough frames for the animation to settle, and then reads the container's x, the current index
 * and the indicators. Pages lie 1080 units apart, so page n is at rest when the container's x is
 * -1080 * n.
 */
#include "engine/render/Screen.h"
#include "kernel/data/tables/UIGlobalSOConfig.h"
#include "kernel/ui/widgets/UISlideGroup.h"
#include "tests/kernel/ui/widgets/WidgetTest.h"
#include "tests/support/TestTables.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

/// Three pages of a screen each, a full-screen background that takes the drags, and a row of indicators.
constexpr std::string_view Pages = R"(
{"name": "Slides", "components": [
    {"$type": "FillRect"},
    {"$type": "UISlideGroup", "nodes": [{"name": "background", "go": "#background"}, {"name": "pages", "go": "#pages"}],
     "nodeTabs": "#tabs", "nodeTabElement": "#tab", "otherDirection": false}],
 "children": [
  {"name": "Background", "id": "background", "components": [{"$type": "FillRect"}, {"$type": "Image", "color": [0, 0, 0, 0]}]},
  {"name": "Pages", "id": "pages", "components": [{"$type": "FillRect"}], "children": [
    {"name": "A", "components": [{"$type": "FillRect"}]},
    {"name": "B", "components": [{"$type": "FillRect", "position": [1080, 0]}]},
    {"name": "Hidden", "active": false, "components": [{"$type": "FillRect"}]},
    {"name": "C", "components": [{"$type": "FillRect", "position": [2160, 0]}]}]},
  {"name": "Tabs", "id": "tabs", "components": [{"$type": "UiRect"}], "children": [
    {"name": "Tab", "id": "tab", "active": false, "components": [{"$type": "UiRect"}],
     "children": [{"name": "Show", "active": false, "components": [{"$type": "UiRect"}]}]}]}]})";

class SlideTest : public WidgetTest
{
protected:
    SlideTest()
    {
        // The resolution matches the template, whose pages are placed at x = 0, 1080 and 2160. The
        // table has to be installed before the configuration is initialized and the table is
        // fetched.
        Screen::SetResolution(1080, 1920);
        TestTables().Table<UIGlobalSOConfig>(R"([{"id": 1}])").Install(m_Content.Path());
        SystemConfig::Initialize();
        DataSOManager::Get<UIGlobalSOConfig>();
    }

    Ref<UISlideGroup> ShowPages(bool addListener = true, bool hideTabs = false)
    {
        const Ref<UISlideGroup> group = Show(Pages)->GetComponent<UISlideGroup>();
        UISlideGroup::UIData data;
        data.addListener = addListener;
        data.hideTabs = hideTabs;
        group->InitData(data);
        // The indicators and page positions are read after this frame, not straight after
        // `InitData`.
        StepFrames();
        return group;
    }

    static float ContainerX() { return Find<UiRect>("Slides/Pages")->AnchoredPosition().x; }

    /// Which indicators show their "Show" node, in order.
    static std::string Indicators()
    {
        std::string shown;
        for (const Ref<Transform>& tab : SceneObject::Find("Slides/Tabs")->GetTransform().Children())
        {
            // The template "Tab" is itself a child of "Tabs" but is inactive, so it is skipped and
            // the string has one digit for each live indicator.
            if (tab->Owner().IsActiveSelf())
                shown += tab->Children().front()->Owner().IsActiveSelf() ? '1' : '0';
        }
        return shown;
    }

    /// A drag on the background lasting about `seconds`, in frames of a sixtieth of a second.
    static void Swipe(Vector2 from, Vector2 to, double seconds) { User::Drag(from, to, int(seconds * 60.0)); }
};

TEST_F(SlideTest, ASlowShortDragSpringsBackAndALongOneTurnsThePage)
{
    const Ref<UISlideGroup> group = ShowPages();
    // "Pages" has four children, but "Hidden" is inactive and does not count as a page.
    ASSERT_EQ(group->PageCount(), 3);
    EXPECT_EQ(Indicators(), "100");

    // The drag covers 200 of 1080 units in 60 frames, too short and too slow to turn the page. The
    // container follows the pointer below zero first and then returns.
    Swipe({800, 960}, {600, 960}, 1.0);
    EXPECT_LT(ContainerX(), 0.0f);
    StepFrames(30);
    EXPECT_FLOAT_EQ(ContainerX(), 0.0f);
    EXPECT_EQ(group->CurrentIndex(), 0);

    // At the same slow pace 400 units are enough, so distance alone decides here.
    Swipe({800, 960}, {400, 960}, 1.0);
    StepFrames(30);
    EXPECT_FLOAT_EQ(ContainerX(), -1080.0f);
    EXPECT_EQ(group->CurrentIndex(), 1);
    EXPECT_EQ(Indicators(), "010");
}

TEST_F(SlideTest, AQuickDragTurnsAtAnyLengthAndTheEndsAreProhibited)
{
    const Ref<UISlideGroup> group = ShowPages();
    // Dragging to the right asks for the page before the current one, and index 0 has none. At 0.1
    // s the swipe lasts six frames, quick enough to turn a page if there were one.
    Swipe({400, 960}, {700, 960}, 0.1);
    StepFrames(30);
    EXPECT_FLOAT_EQ(ContainerX(), 0.0f) << "the first page has nothing before it";

    for (int page = 1; page <= 2; ++page)
    {
        // Only 100 units, half the distance that sprang back in the slow case, yet speed makes
        // each swipe turn one page.
        Swipe({700, 960}, {600, 960}, 0.1);
        StepFrames(30);
        EXPECT_EQ(group->CurrentIndex(), page);
    }
    Swipe({900, 960}, {100, 960}, 0.1);
    StepFrames(30);
    EXPECT_FLOAT_EQ(ContainerX(), -2160.0f) << "the last page has nothing after it";
    EXPECT_EQ(Indicators(), "001");
}

TEST_F(SlideTest, ACrossDragMovesNothingWithoutTheOtherDirectionAndTabsCanBeHidden)
{
    const Ref<UISlideGroup> group = ShowPages();
    // With "otherDirection" false, a vertical drag of 900 units must shift neither axis.
    Swipe({500, 1200}, {500, 300}, 0.2);
    EXPECT_FLOAT_EQ(ContainerX(), 0.0f);
    EXPECT_FLOAT_EQ(Find<UiRect>("Slides/Pages")->AnchoredPosition().y, 0.0f);
    Swipe({700, 960}, {300, 960}, 0.1);
    StepFrames(30);
    EXPECT_EQ(group->CurrentIndex(), 1) << "the next drag could begin at once";

    // The old group has to be gone before the next one is shown, because the lookups go by name
    // and both copies are called "Slides".
    DestroyNow(&group->Owner());
    const Ref<UISlideGroup> hidden = ShowPages(false, true);
    // Without the listener the group counts no pages, although the template still holds them.
    EXPECT_EQ(hidden->PageCount(), 0);
    EXPECT_FALSE(IsShown("Slides/Tabs"));
}

TEST_F(SlideTest, DestroyingTheGroupDuringItsAnimationIsClean)
{
    const Ref<UISlideGroup> group = ShowPages();
    Swipe({700, 960}, {300, 960}, 0.1);
    // No frames are stepped after the swipe, so the page turn is still under way here. The 40
    // frames that follow would reveal an animation still acting on the destroyed group as a
    // console error.
    Destroy(&group->Owner());
    StepFrames(40);
    EXPECT_FALSE(group);
    EXPECT_TRUE(m_Console.Errors().empty());
}

} // namespace
} // namespace Orvane::Tests
