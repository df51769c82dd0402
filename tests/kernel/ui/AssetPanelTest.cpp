#include "kernel/ui/download/UIAssetPanel.h"

#include "tests/support/UiTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

constexpr char Panel[] = R"({"name": "Panel", "components": [{"$type": "FillRect"}, {"$type": "Image"},
    {"$type": "Button"}, {"$type": "UIAssetPanel", "time": 3, "countdown": "#countdown", "toggle": "#toggle"}],
    "children": [{"name": "Countdown", "id": "countdown", "components": [{"$type": "TextLabel"}]},
                 {"name": "Toggle", "id": "toggle", "components": [{"$type": "Toggle"}]}]})";

using AssetPanelTest = UiTest;

TEST_F(AssetPanelTest, CountsDownInWholeSecondsAndConfirmsOnceWhenTheTimeIsUp)
{
    const Ref<SceneObject> panel = Show(Panel);
    int confirmed = 0;
    panel->GetComponent<UIAssetPanel>()->Set([&confirmed] { ++confirmed; });
    EXPECT_TRUE(Find<Toggle>("Toggle")->IsOn());

    const auto countdown = [] { return Find<TextLabel>("Countdown")->Text(); };
    EXPECT_EQ(countdown(), "确定( 3s )");
    StepFrames(1, 1.0);
    EXPECT_EQ(countdown(), "确定( 2s )");
    StepFrames(1, 1.5);
    EXPECT_EQ(countdown(), "确定( 1s )");
    EXPECT_EQ(confirmed, 0);
    StepFrames(1, 1.0);
    EXPECT_EQ(confirmed, 1);
    StepFrames();
    EXPECT_FALSE(panel);
    EXPECT_EQ(confirmed, 1);
}

TEST_F(AssetPanelTest, ClickConfirmsAtOnce)
{
    const Ref<SceneObject> panel = Show(Panel);
    int confirmed = 0;
    panel->GetComponent<UIAssetPanel>()->Set([&confirmed] { ++confirmed; });
    User::Click(panel);
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(panel);
}

} // namespace
} // namespace Orvane::Tests
