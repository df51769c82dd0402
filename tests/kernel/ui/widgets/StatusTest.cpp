/*
 * Checks the small status displays: battery, ping, signal light, system parameters and profiler.
 * Each test shows a template, moves time on by explicit frame lengths, and reads the label text,
 * the visible nodes or the values passed to registered listeners. The components take their input
 * from the device, from a real ping or from messages sent to their object.
 */
#include "engine/base/Device.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/ui/widgets/UIStatusWidgets.h"
#include "tests/kernel/ui/widgets/WidgetTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::HasSubstr;

class StatusTest : public WidgetTest
{
protected:
    // The dispatcher is set up before any test body shows a component.
    StatusTest() { EventDispatcher::Initialize(); }
};

TEST_F(StatusTest, TheBatteryReadsFullWithoutALevelAndRestartsOnANewInterval)
{
    // A negative level stands for no reading, and the display turns it into 1.0, hence "100%".
    Device::SetBatteryLevel(-1.0f);
    const Ref<SceneObject> go = Show(
        R"({"name": "Battery", "components": [{"$type": "TextLabel"}, {"$type": "UIBatteryAssistor"}]})");
    std::vector<float> readings;
    UIBatteryAssistor::Register([&](float level) { readings.push_back(level); });
    StepFrames(1, 1.0);
    EXPECT_EQ(readings, std::vector<float>{1.0f});
    EXPECT_EQ(go->GetComponent<TextLabel>()->Text(), "100%");

    Device::SetBatteryLevel(0.455f);
    UIBatteryAssistor::ChangeInterval(0.0f);
    // After a change of interval the first reading comes one second later, and the new interval
    // counts from that reading. Here that gives a reading after 0.5 + 0.5 s, none during the next
    // nine seconds, and one at the tenth.
    UIBatteryAssistor::ChangeInterval(10.0f);
    StepFrames(1, 0.5);
    EXPECT_EQ(readings.size(), 1u);
    StepFrames(1, 0.5);
    EXPECT_EQ(readings.size(), 2u) << "a second after the change";
    EXPECT_EQ(go->GetComponent<TextLabel>()->Text(), "45.5%");
    StepFrames(9, 1.0);
    EXPECT_EQ(readings.size(), 2u);
    StepFrames(1, 1.0);
    EXPECT_EQ(readings.size(), 3u);
}

TEST_F(StatusTest, AFailedPingReadsRedAndOnDuringThePauseRunsOneCycle)
{
    Show(R"(
{"name": "Status", "components": [{"$type": "UiRect"}], "children": [
  {"name": "Ping", "components": [{"$type": "TextLabel"}, {"$type": "UIPingAssistor", "iP": "no-such-host.invalid", "interval": 5}]},
  {"name": "Signal", "components": [{"$type": "UiRect"}, {"$type": "UISignal", "green": "#g", "yellow": "#y", "red": "#r"}], "children": [
    {"name": "G", "id": "g", "components": [{"$type": "UiRect"}]},
    {"name": "Y", "id": "y", "components": [{"$type": "UiRect"}]},
    {"name": "R", "id": "r", "components": [{"$type": "UiRect"}]}]}]})");
    const Ref<UIPingAssistor> ping = UIPingAssistor::Instance();
    ASSERT_TRUE(ping);
    // Formatting a bool with plain braces gives the words "true" and "false", so red alone reads
    // "falsefalsetrue".
    const auto lights = [] {
        return fmt::format("{}{}{}", IsShown("Status/Signal/G"), IsShown("Status/Signal/Y"),
                           IsShown("Status/Signal/R"));
    };

    int results = 0;
    ping->On();
    // The frames have zero length, so the lookup can take its real time while the five-second
    // interval does not advance.
    ASSERT_TRUE(StepUntil([&] { return Find<TextLabel>("Status/Ping")->Text() == "-1ms"; }, 0.0));
    EXPECT_EQ(lights(), "falsefalsetrue") << "a failure never reads as a good time";

    // The listener is added after the first failure has been shown, so `results` counts from the
    // pause onwards.
    UIPingAssistor::Register([&](int) { ++results; });
    ping->Off();
    // Switching on again pings at once, which gives the first counted result without any game time
    // passing.
    ping->On();
    ASSERT_TRUE(StepUntil([&] { return results == 1; }, 0.0));
    // Four seconds are still inside the new interval of five. A cycle left over from before the
    // pause would add a result of its own; the further 1.01 s then bring the next regular one.
    StepFrames(1, 4.0);
    EXPECT_EQ(results, 1) << "the ping scheduled before the pause was cancelled";
    StepFrames(1, 1.01);
    ASSERT_TRUE(StepUntil([&] { return results == 2; }, 0.0));
}

TEST_F(StatusTest, TheSignalLightFollowsItsLimits)
{
    const Ref<SceneObject> signal = Show(R"(
{"name": "Signal", "components": [{"$type": "UiRect"}, {"$type": "UISignal", "green": "#g", "yellow": "#y", "red": "#r", "battery": "#b"}], "children": [
  {"name": "G", "id": "g", "components": [{"$type": "UiRect"}]},
  {"name": "Y", "id": "y", "components": [{"$type": "UiRect"}]},
  {"name": "R", "id": "r", "components": [{"$type": "UiRect"}]},
  {"name": "B", "id": "b", "components": [{"$type": "Image", "fillAmount": 0.2}]}]})");
    // Both limits belong to the better light: 100 is still green and 200 still yellow, while 101
    // and 201 fall to the next. A time of -1 marks a failure and reads red, although it is below
    // the green limit.
    const struct
    {
        int time;
        const char* lights;
    } cases[] = {{100, "100"}, {101, "010"}, {200, "010"}, {201, "001"}, {-1, "001"}};
    for (const auto& [time, lights] : cases)
    {
        ASSERT_TRUE(signal->SendMessage("HandleSignal", Value(time)));
        // The `d` format prints a bool as 0 or 1, so the three lights form a string such as "010".
        EXPECT_EQ(fmt::format("{:d}{:d}{:d}", IsShown("Signal/G"), IsShown("Signal/Y"), IsShown("Signal/R")),
                  lights)
            << time;
    }
    // The fill starts at 0.2 in the template, so a value of 1 can come only from the message.
    signal->SendMessage("HandleBattery", Value(1.0f));
    EXPECT_EQ(Find<Image>("Signal/B")->FillAmount(), 1.0f);
}

TEST_F(StatusTest, ASystemParameterShowsItsNodeOnlyForKeysAboveTwo)
{
    Show(R"(
{"name": "Panel", "components": [{"$type": "UiRect"}], "children": [
  {"name": "Low", "components": [{"$type": "UiRect"}, {"$type": "UISystemParameter", "systemKey": 2}]},
  {"name": "Unset", "components": [{"$type": "UiRect"}, {"$type": "UISystemParameter", "systemKey": 7}]},
  {"name": "Audit", "components": [{"$type": "UiRect"}, {"$type": "UIAuditHider"}]}]})");
    // No system value is set by this test. The node with key 2 stays visible, while the one with
    // key 7 and the audit node are hidden.
    EXPECT_TRUE(IsShown("Panel/Low"));
    EXPECT_FALSE(IsShown("Panel/Unset"));
    EXPECT_FALSE(IsShown("Panel/Audit"));
}

TEST_F(StatusTest, TheProfilerReportsFrameTimeAndMemory)
{
    const Ref<UIProfilerDisplay> display =
        Show(
            R"({"name": "Profiler", "components": [{"$type": "TextLabel"}, {"$type": "UIProfilerDisplay"}]})")
            ->GetComponent<UIProfilerDisplay>();
    // Seventy frames of 0.016 s make 1.12 s. A frame of 16 ms corresponds to 1 / 0.016 = 62.5
    // frames per second.
    StepFrames(70, 0.016);
    EXPECT_THAT(display->Report(), HasSubstr("FrameTime: 16.00 MS"));
    EXPECT_THAT(display->Report(), HasSubstr("FPS: 62.5"));
    EXPECT_THAT(display->Report(), HasSubstr("SystemMemory: "));
}

} // namespace
} // namespace Orvane::Tests
