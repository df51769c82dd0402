/*
 * Checks widgets that turn numbers into text, fill amounts, colours and motion. Values enter
 * through direct calls or, for the progress item, through a dispatcher event, and the results are
 * read from the labels and images the widgets are bound to. Checks between frames matter as much
 * as the final values, since rolling numbers, fading figures and cool-downs must be right on the
 * way too. Out-of-range input such as a zero limit, a negative number or an unknown kind is mixed
 * in throughout.
 */
#include "engine/base/Clock.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/ui/widgets/UIHealthWidgets.h"
#include "kernel/ui/widgets/UINumberWidgets.h"
#include "tests/kernel/ui/widgets/WidgetTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

class NumberTest : public WidgetTest
{
protected:
    // Initialises the dispatcher before each test, ahead of the events that the progress test
    // sends.
    NumberTest() { EventDispatcher::Initialize(); }

    // Scroll makes the number roll to its target over time, and smooth makes the bar glide to a
    // new position. The doubled braces are fmt escapes for single ones in the JSON.
    Ref<UIHealthBar> Bar(bool scroll, bool smooth = false)
    {
        return Show(fmt::format(R"(
{{"name": "Bar", "components": [{{"$type": "UiRect"}}, {{"$type": "UIHealthBar", "scroll": {}, "smooth": {}, "image": "#fill"}}],
 "children": [{{"name": "Fill", "id": "fill", "components": [{{"$type": "Image", "fillMethod": "Horizontal"}}]}}]}})",
                                scroll, smooth))
            ->GetComponent<UIHealthBar>();
    }

    // Looks the image up by path on each call, so a test should have only one object named Bar at
    // a time.
    static float Fill() { return Find<Image>("Bar/Fill")->FillAmount(); }
};

TEST_F(NumberTest, TheHealthBarShowsTheShareOfTheLimit)
{
    const Ref<UIHealthBar> bar = Bar(false);
    // The rows run on one bar and depend on their order: a limit of 0 keeps the one set before, so
    // 30 / 0 counts as 30 / 100 and fills 0.3. The share is held between 0 and 1, which caps 150 /
    // 100 at 1 and lifts -5 / 100 to 0.
    const struct
    {
        int current, limit;
        float fill;
        int limitAfter;
    } cases[] = {{150, 100, 1.0f, 100},
                 {0, 100, 0.0f, 100},
                 {30, 0, 0.3f, 100},
                 {-5, 100, 0.0f, 100},
                 {7, 7, 1.0f, 7}};
    for (const auto& [current, limit, fill, limitAfter] : cases)
    {
        bar->SyncNumber(current, limit);
        EXPECT_FLOAT_EQ(Fill(), fill) << current << " / " << limit;
        EXPECT_EQ(bar->Limit(), limitAfter) << current << " / " << limit;
    }
    // Unloading leaves a full bar with a limit of 1, so nothing of the last 7 / 7 is carried into
    // a later use.
    bar->UnLoad();
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_EQ(bar->Limit(), 1);
}

TEST_F(NumberTest, ARollingBarLandsOnItsNumberWithinTheScrollTime)
{
    const Ref<UIHealthBar> bar = Bar(true);
    bar->SyncNumber(100, 100);
    // Lets the first roll finish, so that the next steps start from a settled 100.
    StepFrames(70);
    ASSERT_EQ(bar->Current(), 100);
    bar->SyncNumber(-5, 100);
    StepFrames(2);
    EXPECT_EQ(bar->Current(), 100) << "a negative number is ignored while rolling";

    bar->SyncNumber(40, 100);
    // The number may stand still for a frame but must not rise again or drop below 40 on its way
    // down, and it has to arrive within the 60 frames.
    int previous = 100;
    for (int frame = 0; frame < 60; ++frame)
    {
        StepFrames();
        EXPECT_LE(bar->Current(), previous);
        EXPECT_GE(bar->Current(), 40);
        previous = bar->Current();
    }
    EXPECT_EQ(bar->Current(), 40);
    EXPECT_FLOAT_EQ(Fill(), 0.4f);

    bar->SyncNumber(41, 100);
    // The roll up to 41 must be over first, or the next one would start from another number. The
    // roll of one point is then bracketed: after 58 frames it still shows 41, after 61 it shows
    // 40.
    StepFrames(80);
    bar->ScrollingNumber(40);
    StepFrames(58);
    EXPECT_EQ(bar->Current(), 41) << "one point lands only at the end of the roll";
    StepFrames(3);
    EXPECT_EQ(bar->Current(), 40);
}

TEST_F(NumberTest, AGlidingBarIgnoresATargetWithinAThousandth)
{
    const Ref<UIHealthBar> bar = Bar(false, true);
    const Vector3 start = bar->GetTransform().Position();
    bar->SyncPosition(start + Vector3{0.0005f, 0.0f, 0.0f});
    StepFrames();
    EXPECT_EQ(bar->GetTransform().Position(), start);
    // The first offset, 0.0005, is below the threshold of 0.001 and the second, 0.002, is above
    // it. Only the start of the movement is checked, since a gliding bar need not arrive within
    // one frame.
    bar->SyncPosition(start + Vector3{0.002f, 0.0f, 0.0f});
    StepFrames();
    EXPECT_GT(bar->GetTransform().Position().x, start.x);
}

TEST_F(NumberTest, AHealthFigureTakesTheColourOfItsKindRisesAndFades)
{
    const Ref<UIHealthFigure> figure = Show(R"(
{"name": "Figure", "components": [{"$type": "UiRect"}, {"$type": "UIHealthFigure"}], "children": [
  {"name": "Damage", "components": [{"$type": "TextLabel"}]},
  {"name": "CritDamage", "components": [{"$type": "TextLabel"}]},
  {"name": "Heal", "components": [{"$type": "TextLabel"}]},
  {"name": "CritHeal", "components": [{"$type": "TextLabel"}]}]})")
                                           ->GetComponent<UIHealthFigure>();
    // Both kinds of healing share one colour, so the colour alone does not tell them apart; which
    // node is active does.
    const struct
    {
        HealthAdjustType type;
        Color color;
    } cases[] = {{HealthAdjustType::Damage, {255.0f / 255.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}},
                 {HealthAdjustType::CritDamage, {1, 0, 0, 1}},
                 {HealthAdjustType::Heal, {0, 1, 0, 1}},
                 {HealthAdjustType::CritHeal, {0, 1, 0, 1}}};
    for (const auto& [type, color] : cases)
    {
        figure->SyncData({1, 2, 3}, type, 25);
        const Ref<TextLabel> text = figure->NodeOf(type)->m_Text;
        EXPECT_EQ(text->GetColor(), color) << EnumName(type);
        EXPECT_EQ(text->Text(), "25");
        EXPECT_TRUE(text->Owner().IsActiveSelf());
        // Switching kinds must hide the node of the previous one, or two figures would overlap.
        for (const auto& other : cases)
            EXPECT_EQ(figure->NodeOf(other.type)->m_Text->Owner().IsActiveSelf(), other.type == type);
    }

    // The loop stepped no frames, so the figure's time counts from its last SyncData, which was
    // for CritHeal.
    StepFrames(1, 0.1);
    EXPECT_EQ(figure->GetTransform().Position(), Vector3(1, 2, 3)) << "the first frame is drawn at the start";
    EXPECT_EQ(figure->GetTransform().LocalScale(), Vector3(0.1f, 0.1f, 1.0f));
    const Ref<TextLabel> text = figure->NodeOf(HealthAdjustType::CritHeal)->m_Text;
    StepFrames(2, 0.1);
    EXPECT_EQ(text->GetColor().a, 1.0f) << "no fade before 0.399 s";
    // The fourth frame of 0.1 seconds brings the age to 0.4, just past the 0.399 at which fading
    // begins.
    StepFrames(1, 0.1);
    EXPECT_LT(text->GetColor().a, 1.0f);
    StepFrames(4, 0.1);
    EXPECT_GE(figure->Age(), 0.8f);
    // After eight frames the age is 0.8, but the position was set from the age before the last
    // advance: 0.7 / 0.8 = 0.875 of a rise of 1.5, so y is 2 + 1.3125 = 3.3125.
    EXPECT_NEAR(figure->GetTransform().Position().y, 2.0f + 1.5f * 0.875f, 1e-4f)
        << "the last step is taken before the advance";

    figure->SyncData({0, 0, 0}, HealthAdjustType(9), 3);
    EXPECT_EQ(text->Text(), "25") << "an unknown kind shows nothing";
}

TEST_F(NumberTest, RollingNumbersAndTheirBar)
{
    const Ref<SceneObject> go = Show(R"(
{"name": "Coins", "components": [{"$type": "TextLabel"}, {"$type": "UINumberScroller"}], "children": [
  {"name": "Bar", "components": [{"$type": "TextLabel"}, {"$type": "UINumberScrollBar", "text": "#self", "slider": "#fill", "limit": 10}],
   "id": "self", "children": [{"name": "Fill", "id": "fill", "components": [{"$type": "Image"}]}]}]})");
    const Ref<UINumberScroller> scroller = go->GetComponent<UINumberScroller>();
    scroller->SetNumber(-1);
    EXPECT_EQ(go->GetComponent<TextLabel>()->Text(), "-1");
    // Rolling to the number already shown must not get in the way of the roll to 20 that follows
    // at once.
    scroller->ScrollingNumber(-1);
    scroller->ScrollingNumber(20);
    StepFrames(61);
    EXPECT_EQ(go->GetComponent<TextLabel>()->Text(), "20");

    const Ref<UINumberScrollBar> bar = Find<UINumberScrollBar>("Coins/Bar");
    // A limit of 0 is ignored and the 10 from the JSON stays. That is why 12 is capped at a full
    // bar and 5 gives 5 / 10 = 0.5.
    bar->SetLimit(0);
    bar->SetNumber(12);
    EXPECT_FLOAT_EQ(Find<Image>("Coins/Bar/Fill")->FillAmount(), 1.0f);
    bar->SetNumber(5);
    EXPECT_FLOAT_EQ(Find<Image>("Coins/Bar/Fill")->FillAmount(), 0.5f);
}

TEST_F(NumberTest, AProgressItemFollowsOnlyItsOwnEvents)
{
    const Ref<SceneObject> go = Show(R"(
{"name": "Item", "components": [{"$type": "UiRect"},
    {"$type": "UIImageProgressAssistor", "nodes": [{"go": "#name"}, {"go": "#fill"}, {"go": "#amount"}, {"go": "#button"}]}],
 "children": [
  {"name": "Name", "id": "name", "components": [{"$type": "TextLabel"}]},
  {"name": "Fill", "id": "fill", "components": [{"$type": "Image"}]},
  {"name": "Amount", "id": "amount", "components": [{"$type": "TextLabel"}]},
  {"name": "Button", "id": "button", "components": [{"$type": "Image"}, {"$type": "Button"}]}]})");
    UIImageProgressAssistor::UIData data;
    data.id = 6;
    data.current = 5;
    // With a total of 0 there is no share to compute, so the bar is full and the label shows just
    // the current amount.
    data.total = 0;
    data.name = "Wood";
    go->GetComponent<UIImageProgressAssistor>()->InitData(data);
    EXPECT_FLOAT_EQ(Find<Image>("Item/Fill")->FillAmount(), 1.0f);
    EXPECT_EQ(Find<TextLabel>("Item/Amount")->Text(), "5");
    EXPECT_FALSE(IsShown("Item/Button")) << "no callback, no button";

    // The event reaches each listening item, which must compare the id with its own 6. The amounts
    // are typed explicitly because bare literals would be passed as int.
    for (const int other : {0, 7})
        EventDispatcher::TriggerEvent(Events::UIEvent::ImageProgress, other, std::uint64_t{1},
                                      std::uint64_t{4});
    EXPECT_EQ(Find<TextLabel>("Item/Amount")->Text(), "5");
    EventDispatcher::TriggerEvent(Events::UIEvent::ImageProgress, 6, std::uint64_t{1}, std::uint64_t{4});
    EXPECT_FLOAT_EQ(Find<Image>("Item/Fill")->FillAmount(), 0.25f);
    EXPECT_EQ(Find<TextLabel>("Item/Amount")->Text(), "1");
    // The ignored events carried the same 1 and 4, so a single log line also shows that they were
    // turned away before logging.
    EXPECT_EQ(m_Console.Count("Change progress: 0.25 current=1 total=4"), 1);
}

TEST_F(NumberTest, ACoolDownCountsDownAndEnds)
{
    const Ref<SceneObject> go = Show(R"(
{"name": "CD", "components": [{"$type": "Image"}, {"$type": "TextLabel"},
    {"$type": "UICDAssistor", "control": true, "image": "#self", "text": "#self"}], "id": "self"})");
    const Ref<UICDAssistor> cd = go->GetComponent<UICDAssistor>();
    EXPECT_FALSE(go->IsActiveSelf()) << "never started, it ended in its first frame";
    int ended = 0;
    // Added after the cool-down that ended in its first frame, so that end is not in the count.
    cd->onEnded.Add(Action<>([&] { ++ended; }));
    cd->SetTime(4.0f);
    // The start is given as a time on the engine clock. After 3 * 0.5 = 1.5 seconds of 4, the text
    // shows the 2.5 that are left while the image shows the elapsed share, 1.5 / 4 = 0.375.
    cd->On(static_cast<float>(Clock::Seconds()));
    StepFrames(3, 0.5);
    EXPECT_EQ(go->GetComponent<TextLabel>()->Text(), "2.5s");
    EXPECT_NEAR(go->GetComponent<Image>()->FillAmount(), 0.375f, 1e-4f);
    // Brings the total to 4.5 seconds, past the end. A count of 1 shows that the extra frame does
    // not report the end again.
    StepFrames(6, 0.5);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(go->IsActiveSelf());

    cd->SetTime(0.0f);
    cd->On(static_cast<float>(Clock::Seconds()));
    EXPECT_TRUE(go->IsActiveSelf());
    // One frame of 0.02 seconds is longer than the 0.01 that replaces a time of 0, so the second
    // cool-down ends in it.
    StepFrames(1, 0.02);
    EXPECT_EQ(ended, 2) << "a time of 0 gives a hundredth of a second";
}

} // namespace
} // namespace Orvane::Tests
