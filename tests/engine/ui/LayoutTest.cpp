/*
 * Checks how rectangles follow their parents and how rows, grids and fitted columns size their
 * children. Each test builds a small tree from JSON, changes sizes or content and reads the
 * rectangles back. Layout groups do their work during a frame, so those tests step one before
 * reading.
 */
#include "engine/render/Font.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/TextLabel.h"
#include "tests/support/UiTest.h"

namespace Orvane::Engine
{
namespace
{

using LayoutTest = Tests::UiTest;

TEST_F(LayoutTest, RectanglesFollowTheirParentAndTheirTransform)
{
    const Ref<SceneObject> panel = Show(R"({"name": "Panel",
        "components": [{"$type": "FillRect", "sizeDelta": [-40, -60]}],
        "children": [{"name": "Corner", "components": [{"$type": "UiRect", "anchorMin": [1, 1],
                      "anchorMax": [1, 1], "pivot": [1, 1], "position": [-10, -20]}]}]})");
    const Ref<UiRect> corner = Find<UiRect>("Corner");
    // On the screen of 540 by 960 the centered panel measures 500 by 900 and ends at (520, 930).
    // The corner's offset of (-10, -20) leads to (510, 910).
    EXPECT_EQ(corner->WorldCorners()[2], Vector3(510, 910, 0));

    panel->GetComponent<UiRect>()->SetSize({100, 100});
    EXPECT_EQ(corner->GetTransform().Position(), Vector3(310, 510, 0));

    // Moves it to the panel's center. Measured from its anchor, the upper right corner of a panel
    // 100 wide, that is (-50, -50).
    corner->GetTransform().SetLocalPosition({});
    EXPECT_EQ(corner->AnchoredPosition(), Vector2(-50, -50));
}

TEST_F(LayoutTest, RowSharesOutSpareRoomAndShrinksToTheLeastSizes)
{
    Show(R"({"name": "Row", "components": [{"$type": "RowLayout", "spacing": 10, "padding": [5, 0, 5, 0]}],
        "children": [
            {"name": "A", "components": [{"$type": "LayoutHints", "min": [20, 0], "preferred": [100, 0]}]},
            {"name": "Skipped", "components": [{"$type": "LayoutHints", "ignored": true, "min": [99, 0]}]},
            {"name": "B", "components": [{"$type": "LayoutHints", "min": [60, 0], "flexible": [1, 0]}]}]})");
    // Padding and spacing take 20. Of 280 left, A gets its preferred 100 and the flexible B the
    // rest, 180. Of 120 left, B needs 60 and A gets 60, between its 20 and 100. At 50 both fall
    // back to their least sizes and run over.
    const struct
    {
        float row, a, b;
    } cases[] = {{300, 100, 180}, {140, 60, 60}, {50, 20, 60}};
    for (const auto& [row, a, b] : cases)
    {
        Find<UiRect>("Row")->SetSize(Horizontal, row);
        StepFrames();
        EXPECT_EQ(Find<UiRect>("A")->Size().x, a) << row;
        EXPECT_EQ(Find<UiRect>("B")->Size().x, b) << row;
        // The left padding of 5 and one spacing of 10 make 15: the ignored child takes no room and
        // adds no second spacing.
        EXPECT_EQ(Find<UiRect>("B")->AnchoredPosition().x, 15 + a + b / 2) << row;
    }
}

TEST_F(LayoutTest, FittedColumnFollowsWrappingTextAndChildrenThatComeAndGo)
{
    Show(R"({"name": "Column", "components": [{"$type": "ColumnLayout"},
                                              {"$type": "SizeFitter", "vertical": "PreferredSize"}],
        "children": [
            {"name": "Text", "components": [{"$type": "TextLabel", "text": "一二三", "fontSize": 25}]},
            {"name": "Grid", "components": [{"$type": "GridLayout", "cellSize": [50, 30]}], "children": [
                {"name": "Cell", "components": [{"$type": "UiRect"}]}, {"components": [{"$type": "UiRect"}]}]}]})");
    const float line = 25 * Font::LineHeight();
    // Steps a frame first, since the new text or child changes the column's height during the
    // layout.
    const auto height = [] {
        StepFrames();
        return Find<UiRect>("Column")->Size().y;
    };
    // One line of text above one grid row, as two cells of 50 fit side by side.
    EXPECT_FLOAT_EQ(height(), line + 30);

    Find<TextLabel>("Text")->SetText("一二三四五六七八九");
    EXPECT_FLOAT_EQ(height(), 3 * line + 30);
    // The third cell no longer fits beside the others and opens a second row, 2 * 30 = 60.
    Instantiate(SceneObject::Find("Cell"), Find<Transform>("Grid"));
    EXPECT_FLOAT_EQ(height(), 3 * line + 60);
    // An inactive child gives up its room, so just the two grid rows remain.
    SceneObject::Find("Text")->SetActive(false);
    EXPECT_FLOAT_EQ(height(), 60);
}

} // namespace
} // namespace Orvane::Engine
