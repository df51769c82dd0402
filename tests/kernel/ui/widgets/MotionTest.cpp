/*
 * Tests widgets whose result depends on time or on earlier input: spinning, turning onto a result,
 * switching state nodes, linking topics in text and reporting the end of a scroll. Each test shows
 * a tree, feeds it through setters, UIData or a dispatcher event, and steps frames until the
 * effect is due. Several widgets keep state between steps, such as pending tickets or a cool-down,
 * so the order of the steps is part of what is tested.
 */
#include "kernel/events/EventDispatcher.h"
#include "kernel/ui/widgets/UIMotionWidgets.h"
#include "kernel/ui/widgets/UITextWidgets.h"
#include "tests/kernel/ui/widgets/WidgetTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

class MotionTest : public WidgetTest
{
protected:
    // Runs before each test body, so the turntable finds an initialised dispatcher when it is
    // shown.
    MotionTest() { EventDispatcher::Initialize(); }
};

TEST_F(MotionTest, TheRotatorWrapsItsAngleAndClampsItsSpeed)
{
    // Each case turns for one frame of 0.1 seconds across the 0/360 border. 350 + 200 * 0.1 = 370
    // is shown as 10, and clockwise 5 - 100 * 0.1 = -5 is shown as 355.
    const struct
    {
        float start;
        float speed;
        bool clockwise;
        float shown;
    } cases[] = {{350.0f, 200.0f, false, 10.0f}, {5.0f, 100.0f, true, 355.0f}};
    for (const auto& [start, speed, clockwise, shown] : cases)
    {
        const Ref<SceneObject> go = Show(fmt::format(
            R"({{"name": "Spin", "components": [{{"$type": "UiRect"}}, {{"$type": "UIRotateAssistor", "speed": {}, "clockwise": {}}}]}})",
            speed, clockwise));
        // The angle has to be set before ChangeAxis, which takes the current angle over from the
        // transform for the chosen axis. The last check of this test shows the same for X.
        go->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, start});
        go->GetComponent<UIRotateAssistor>()->ChangeAxis(UIRotateAssistor::Axis::Z);
        StepFrames(1, 0.1);
        EXPECT_NEAR(go->GetComponent<UIRotateAssistor>()->CurrentAngle(), shown, 1e-3f) << start;
        DestroyNow(go);
    }
    const Ref<UIRotateAssistor> rotator =
        Show(R"({"name": "Spin", "components": [{"$type": "UiRect"}, {"$type": "UIRotateAssistor"}]})")
            ->GetComponent<UIRotateAssistor>();
    // The speed is kept between 0.1 and 1000. NaN needs its own case because comparisons with it
    // are false, so a plain minimum and maximum test could let it through; it has to become 0.1.
    for (const auto& [speed, stored] :
         {std::pair{5000.0f, 1000.0f}, {0.0f, 0.1f}, {NAN, 0.1f}, {20.0f, 20.0f}})
    {
        rotator->SetSpeed(speed);
        EXPECT_EQ(rotator->Speed(), stored) << speed;
    }
    rotator->GetTransform().SetLocalEulerAngles({30.0f, 0.0f, 0.0f});
    rotator->ChangeAxis(UIRotateAssistor::Axis::X);
    EXPECT_NEAR(rotator->CurrentAngle(), 30.0f, 1e-3f);
}

TEST_F(MotionTest, TheTurntableSpinsOntoTheSectorOfTheResultAndReportsIt)
{
    const Ref<SceneObject> go = Show(R"(
{"name": "Wheel", "components": [{"$type": "UiRect"}, {"$type": "UITurntableAssistor", "node": "#disc", "text": "#count", "time": 1}],
 "children": [{"name": "Disc", "id": "disc", "components": [{"$type": "UiRect"}]},
              {"name": "Count", "id": "count", "components": [{"$type": "TextLabel"}]}]})");
    const Ref<UITurntableAssistor> wheel = go->GetComponent<UITurntableAssistor>();
    int last = 0;
    // With no tickets the call returns false and overwrites the output with -1, so the caller's
    // earlier value does not survive.
    EXPECT_FALSE(wheel->FindLastClickID(last));
    EXPECT_EQ(last, -1);
    // Zero and negative tickets are refused, but a repeated one counts again: 7, 8 and 7 remain,
    // which makes 3.
    for (const int ticket : {7, 0, -3, 8, 7})
        wheel->Add(ticket);
    EXPECT_EQ(wheel->PendingCount(), 3);

    std::vector<int> turned;
    wheel->Register([&](const UITurntableAssistor::Result& result) { turned.push_back(result.id); });
    // The disc makes ten full turns, 3600 degrees, plus the offset of its sector, with 60 degrees
    // from one estimate to the next. Estimate 1 gives -3600 - 120 = -3720 and 4 gives -3600 - 300
    // = -3900. The estimates 6 and -1 add no offset.
    const struct
    {
        int estimate;
        float angle;
    } cases[] = {{1, -3720.0f}, {4, -3900.0f}, {6, -3600.0f}, {-1, -3600.0f}};
    for (const auto& [estimate, angle] : cases)
    {
        EventDispatcher::TriggerEvent(Events::UIEvent::TurntableTurning,
                                      UITurntableAssistor::Result{7, estimate, 0});
        // The spin is set to a time of 1, and 70 default frames let it end before the next result
        // arrives.
        StepFrames(70);
        const float shown = SceneObject::Find("Wheel/Disc")->GetTransform().LocalEulerAngles().z;
        // Compares the angles modulo 360, since a transform may report -3720 as 240. The
        // difference is then 3960, eleven full turns, and the remainder is 0. The number of turns
        // is therefore not checked, only where the disc stops.
        EXPECT_NEAR(std::remainder(shown - angle, 360.0f), 0.0f, 0.01f) << estimate;
    }
    // All four results carry id 7, but only two tickets were 7. The first two results use those
    // up, and the other two are still reported. Ticket 8 is left, which is why the last id is 8
    // and the label reads 1.
    EXPECT_EQ(turned, (std::vector<int>{7, 7, 7, 7}));
    ASSERT_TRUE(wheel->FindLastClickID(last));
    EXPECT_EQ(last, 8);
    EXPECT_EQ(Find<TextLabel>("Wheel/Count")->Text(), "1");
}

TEST_F(MotionTest, TheStateViewShowsOneNodeForEachState)
{
    const Ref<UIStateAssistor> view = Show(R"(
{"name": "State", "components": [{"$type": "UiRect"}, {"$type": "UIStateAssistor", "nodeUndone": "#u", "nodePrepare": "#p", "nodeDone": "#d"}],
 "children": [{"name": "U", "id": "u", "components": [{"$type": "UiRect"}]}, {"name": "P", "id": "p", "components": [{"$type": "UiRect"}]},
              {"name": "D", "id": "d", "components": [{"$type": "UiRect"}]}]})")
                                          ->GetComponent<UIStateAssistor>();
    // Joins the visibility of the three nodes in the order undone, prepare, done, so one
    // comparison also catches a node that should have been hidden.
    const auto shown = [] {
        return fmt::format("{}{}{}", IsShown("State/U"), IsShown("State/P"), IsShown("State/D"));
    };
    UIStateAssistor::UIData data;
    data.state = UIStateAssistor::State::Prepare;
    view->InitData(data);
    EXPECT_EQ(shown(), "falsetruefalse");
    // A value that belongs to none of the three nodes hides them all instead of leaving the
    // previous one visible.
    view->Change(UIStateAssistor::State(7));
    EXPECT_EQ(shown(), "falsefalsefalse");
}

TEST_F(MotionTest, ARichTextTurnsTopicsIntoLinksAndReportsATappedOne)
{
    const Ref<SceneObject> go = Show(R"(
{"name": "Post", "id": "post", "components": [{"$type": "UiRect", "sizeDelta": [500, 200]}, {"$type": "RichTextLabel", "fontSize": 30, "alignment": "MiddleCenter"},
    {"$type": "UIRichTextClickAssistor", "linkComponent": "#post", "richTextContent": "#post"}]})");
    const Ref<UIRichTextClickAssistor> view = go->GetComponent<UIRichTextClickAssistor>();
    // A topic ends at a space, at the next # or at the end of the text. A single character after
    // the # makes no link, and "#ab" as the whole text stays plain although it is linked inside a
    // longer one. Repeated topics are each wrapped once; replacing all matches for each topic
    // found would nest links. The # in the inserted colour and link markup must not be taken for a
    // topic either.
    const struct
    {
        const char* text;
        const char* packed;
    } cases[] = {
        {"Join #Party now", R"(Join <link="#Party"><color=#0000FF>#Party</color></link> now)"},
        {"#a b", "#a b"},
        {"#ab", "#ab"},
        {"#x1#x2",
         R"(<link="#x1"><color=#0000FF>#x1</color></link><link="#x2"><color=#0000FF>#x2</color></link>)"},
        {"#ab #ab",
         R"(<link="#ab"><color=#0000FF>#ab</color></link> <link="#ab"><color=#0000FF>#ab</color></link>)"},
    };
    for (const auto& [text, packed] : cases)
        EXPECT_EQ(view->PackContent(text), packed) << text;

    std::vector<std::string> tapped;
    UIRichTextClickAssistor::UIData data;
    data.content = "#Party";
    data.click = [&](const std::string& topic) { tapped.push_back(topic); };
    view->InitData(data);
    // The text needs a frame before its links can be hit. Centred in the label, the single topic
    // lies under the click, which goes to the middle of the object.
    StepFrames();
    User::Click(go);
    EXPECT_EQ(tapped, std::vector<std::string>{"#Party"});

    view->SetContent("#Party");
    // Content returns the text as it was given, without the link markup.
    EXPECT_EQ(view->Content(), "#Party");
}

TEST_F(MotionTest, AScrollEndFiresOnceUntilItIsLeftAndCooledDown)
{
    // The content is 1200 high in a view of 300, so there is a range to scroll. It hangs from the
    // top edge, and a normalized y of 1 is the top.
    const Ref<SceneObject> go = Show(R"(
{"name": "List", "components": [{"$type": "UiRect", "sizeDelta": [300, 300]}, {"$type": "Image"},
    {"$type": "ScrollView", "content": "#content", "vertical": true}, {"$type": "UIScrollRectAssistor"}],
 "children": [{"name": "Content", "id": "content", "components": [
     {"$type": "UiRect", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 1200]},
     {"$type": "LayoutHints", "preferred": [-1, 1200]}]}]})");
    const Ref<UIScrollRectAssistor> view = go->GetComponent<UIScrollRectAssistor>();
    int tops = 0;
    UIScrollRectAssistor::UIData data;
    data.scrollTop = [&] { ++tops; };
    view->InitData(data);
    view->RefreshUI();
    const Ref<ScrollView> scroll = go->GetComponent<ScrollView>();
    // Each move is followed by one frame of 0.1 seconds, so moving the list also uses up cool-down
    // time.
    const auto scrollTo = [&](float y) {
        scroll->SetNormalizedPosition({0.0f, y});
        StepFrames(1, 0.1);
    };
    for (const float y : {0.5f, 0.985f, 0.99f})
        scrollTo(y);
    EXPECT_EQ(tops, 1);
    // Leaving the end and coming back takes only 0.2 seconds, which is too soon for a second
    // report.
    scrollTo(0.9f);
    scrollTo(0.99f);
    EXPECT_EQ(tops, 1) << "still cooling down";
    // Two seconds outlast the cool-down. From here on, a missing report comes from the position
    // and not from the waiting time.
    StepFrames(20, 0.1);
    scrollTo(0.9f);
    scrollTo(1.0f);
    EXPECT_EQ(tops, 1) << "the very end changes no record";
    scrollTo(0.99f);
    EXPECT_EQ(tops, 2);
    // The list returns just 0.2 seconds after the last report, as in the earlier step that stayed
    // silent. The refresh in between is what makes the difference.
    scrollTo(0.5f);
    view->RefreshUI();
    scrollTo(0.99f);
    EXPECT_EQ(tops, 3) << "a refresh ends the cool-down";
}

} // namespace
} // namespace Orvane::Tests
