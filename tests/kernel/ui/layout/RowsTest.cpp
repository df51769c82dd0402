/*
 * Checks rows and columns at two levels: through GUILayoutInternal inside simulated GUI passes,
 * and by calling the group classes directly. In a pass the panel runs first for the layout event,
 * which builds groups and entries, and then for the requested event, which takes them back in the
 * same order with their computed rectangles. The two runs must therefore make matching calls, and
 * a run that asks for a group the layout event did not build is abandoned. The group stack should
 * be empty once a pass ends. The last test covers LayoutSize alone.
 */
#include "kernel/ui/layout/GUILayoutEntryBase.h"
#include "kernel/ui/layout/GUILayoutInternal.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/KernelTest.h"

namespace Orvane::InternalGUI
{

using namespace Engine;

namespace
{

using Engine::GuiEvent;
using Engine::GuiEventType;
using Engine::GuiPass;
using Engine::Rect;

class RowsTest : public Tests::KernelTest
{
protected:
    Tests::ConsoleCapture m_Console;
};

// Float comparison with tolerance, since positions and widths here are results of arithmetic; what
// names the rectangle in a failure.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what = {})
{
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
    EXPECT_FLOAT_EQ(actual.width, expected.width) << what;
    EXPECT_FLOAT_EQ(actual.height, expected.height) << what;
}

/// A top-level entry of the given least and largest width and of height 20, registered in the layout event
/// and taken back later; its rectangle then is the one the layout gave it.
Rect Field(float minWidth, float maxWidth)
{
    if (GuiEvent::Current()->Type() == GuiEventType::Layout)
    {
        const GUILayoutEntryBase<> entry(GUILayoutUtils::CreateGUILayoutEntry());
        entry.SetMinWidth(minWidth);
        entry.SetMaxWidth(maxWidth);
        entry.SetMinHeight(20);
        entry.SetMaxHeight(20);
        GUILayoutUtils::TopLevelGroupAdd(entry.Entry());
        // No rectangle exists until the layout event is over, so the caller gets an empty one.
        return {};
    }
    // Entries come back by position and not by identity, so Field must be called as often and in
    // the same order as in the layout event.
    return GUILayoutUtils::TopLevelGetNext().Rect();
}

TEST_F(RowsTest, RowsOfColumnsAreLaidOutInTheLayoutEventAndReadBackInTheNext)
{
    struct Seen
    {
        GuiEventType event;
        std::vector<Rect> columns;
        std::vector<Rect> fields;
        Rect row;
    };
    std::vector<Seen> passes;
    const auto panel = [&] {
        // The reference stays valid for this run, as the vector grows only when the panel is
        // called again.
        Seen& seen = passes.emplace_back(Seen{GuiEvent::Current()->Type(), {}, {}, {}});
        GUILayoutInternal::BeginRow();
        for (const float width : {40.0f, 60.0f})
        {
            seen.columns.push_back(GUILayoutInternal::BeginColumn(LayoutSize::Percentage(0.5f)));
            seen.fields.push_back(Field(width, 100));
            seen.fields.push_back(Field(10, 10));
            GUILayoutInternal::EndColumn();
        }
        seen.row = GUILayoutInternal::EndRow();
        GUILayoutInternal::BeginRow();
        seen.columns.push_back(GUILayoutInternal::ColumnSpace(LayoutSize::Pixels(8)));
        GUILayoutInternal::EndRow();
    };

    // One call to Run gives two runs of the panel, first Layout and then Repaint.
    GuiPass::Run({10, 5, 300, 400}, GuiEventType::Repaint, panel);

    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0].event, GuiEventType::Layout);
    for (const Rect& rect : passes[0].columns)
        ExpectRect(rect, {}, "in the layout event");

    const Seen& drawn = passes[1];
    EXPECT_EQ(drawn.event, GuiEventType::Repaint);
    // The row is as high as its columns, two fields of 20, and takes the full width of 300 from
    // the area.
    ExpectRect(drawn.row, {10, 5, 300, 40}, "row");
    ASSERT_EQ(drawn.columns.size(), 3u);
    ExpectRect(drawn.columns[0], {10, 5, 100, 40}, "first column");
    // The second column starts where the first ends: 10 + 100 = 110.
    ExpectRect(drawn.columns[1], {110, 5, 100, 40}, "second column");
    // The second row begins below the first, at 5 + 40 = 45, and the space has no size of its own
    // in the result.
    ExpectRect(drawn.columns[2], {10, 45, 0, 0}, "column space in the second row");
    ASSERT_EQ(drawn.fields.size(), 4u);
    ExpectRect(drawn.fields[0], {10, 5, 100, 20}, "field of the first column");
    // Stacked under the first field, at 5 + 20 = 25. Equal least and largest widths keep it at 10
    // in a column 100 wide.
    ExpectRect(drawn.fields[1], {10, 25, 10, 20}, "fixed field of the first column");
    ExpectRect(drawn.fields[2], {110, 5, 100, 20}, "field of the second column");
    EXPECT_TRUE(m_Console.Errors().empty());
    EXPECT_EQ(GUILayoutUtils::CurrentLayoutGroupsCount(), 0);
}

// In the first case both runs make a row and the second then asks for one group too many; in the
// second case the layout event built nothing at all.
TEST_F(RowsTest, CallsThatDifferFromTheLayoutEventAbandonThePass)
{
    const struct
    {
        GuiEventType event;
        bool rowInLayout;
    } cases[] = {{GuiEventType::MouseDown, true}, {GuiEventType::Repaint, false}};
    for (const auto& [event, rowInLayout] : cases)
    {
        const std::string name(Engine::EnumName(event));
        std::vector<std::string> reached;
        GuiPass::Run({0, 0, 100, 100}, event, [&, rowInLayout] {
            const std::string now(Engine::EnumName(GuiEvent::Current()->Type()));
            if (rowInLayout)
            {
                GUILayoutInternal::BeginRow();
                GUILayoutInternal::EndRow();
            }
            if (now != "Layout")
                GUILayoutInternal::BeginColumn(LayoutSize::Auto);
            // Control leaves the panel at the mismatched BeginColumn, so the second event is never
            // recorded, and Run returns normally with the group stack emptied.
            reached.push_back(now);
        });
        EXPECT_EQ(reached, std::vector<std::string>{"Layout"}) << name;
        EXPECT_EQ(m_Console.Count("GUILayout: Mismatched LayoutGroup." + name), 1) << name;
        EXPECT_EQ(GUILayoutUtils::CurrentLayoutGroupsCount(), 0) << name;
    }

    // A used event builds groups, as the layout event does, and so finds no mismatch.
    m_Console.Clear();
    GuiPass::Run({0, 0, 100, 100}, GuiEventType::KeyDown, [&] {
        GuiEvent::Current()->Use();
        GUILayoutInternal::BeginRow();
        GUILayoutInternal::EndRow();
    });
    // The console was cleared beforehand, so the mismatches of the cases above do not count here.
    EXPECT_TRUE(m_Console.Errors().empty());
}

TEST_F(RowsTest, ColumnSpaceAddsOneEmptyGroupAndAnUnmatchedEndPopsNothing)
{
    GuiPass::Run({0, 0, 100, 100}, GuiEventType::Repaint, [&] {
        // Nothing is asked for in the second event, which therefore has nothing to mismatch.
        if (GuiEvent::Current()->Type() != GuiEventType::Layout)
            return;
        const LayoutHandle enclosing = GUILayoutUtils::CurrentTopLevel();
        const int depth = GUILayoutUtils::CurrentLayoutGroupsCount();
        ExpectRect(GUILayoutInternal::ColumnSpace(24.0f), {});
        // The space opens and closes its group within the one call, so depth and top level are the
        // same as before; what remains is one childless group in the enclosing one.
        EXPECT_EQ(GUILayoutUtils::CurrentLayoutGroupsCount(), depth);
        EXPECT_EQ(GUILayoutUtils::CurrentTopLevel(), enclosing);
        const GUILayoutGroupBase group(enclosing);
        ASSERT_EQ(group.Count(), 1);
        EXPECT_TRUE(GUILayoutUtils::IsGroup(group[0].Entry()));
        EXPECT_EQ(GUILayoutGroupBase(group[0].Entry()).Count(), 0);
    });

    // With no group open, the call reports the error once, returns an empty rectangle and leaves
    // the stack at zero.
    ExpectRect(GUILayoutInternal::EndRow(), {});
    EXPECT_EQ(m_Console.Count("EndLayoutGroup: BeginLayoutGroup must be called first."), 1);
    EXPECT_EQ(GUILayoutUtils::CurrentLayoutGroupsCount(), 0);
}

TEST_F(RowsTest, RowSharesItsWidthEquallyAmongItsColumns)
{
    const struct
    {
        float x, width;
        std::vector<float> xs;
        // A width of 300 gives three cells of 100 at 10, 110 and 210. With a width of 0 or -30 the
        // cells are 0 wide and share the row's x.
        float cell;
    } cases[] = {{10, 300, {10, 110, 210}, 100}, {10, 0, {10, 10, 10}, 0}, {4, -30, {4, 4, 4}, 0}};
    for (const auto& [x, width, xs, cell] : cases)
    {
        const RowGUILayoutGroup row;
        EXPECT_FALSE(GUILayoutUtils::GetGroupIsVertical(row.Group()));
        EXPECT_EQ(GUILayoutUtils::GetGroupStretchWidth(row.Group()), 1);
        std::vector<ColumnGUILayoutGroup> columns;
        for (int i = 0; i < 3; ++i)
            GUILayoutUtils::GroupAdd(row.Group(), columns.emplace_back().Group());
        // The y of 7 and the height of 9 are there to show that SetHorizontal leaves the vertical
        // part alone.
        GUILayoutUtils::SetGroupRect(row.Group(), {0, 7, 0, 9});

        row.SetHorizontal(x, width);

        const std::string what = "width " + std::to_string(width);
        // The row itself keeps the width as given, even -30; only the share of the columns stops
        // at 0.
        ExpectRect(row.Rect(), {x, 7, width, 9}, what);
        EXPECT_EQ(GUILayoutUtils::GetGroupMinWidth(row.Group()), width);
        EXPECT_EQ(GUILayoutUtils::GetGroupMaxWidth(row.Group()), width);
        for (std::size_t i = 0; i < columns.size(); ++i)
        {
            EXPECT_FLOAT_EQ(columns[i].Rect().x, xs[i]) << what;
            EXPECT_FLOAT_EQ(columns[i].Rect().width, cell) << what;
        }
    }
}

TEST_F(RowsTest, ColumnSpansEveryEntryAcrossItAndCountsTheirMargins)
{
    const ColumnGUILayoutGroup column(LayoutSize::Pixels(50));
    EXPECT_TRUE(GUILayoutUtils::GetGroupIsVertical(column.Group()));
    EXPECT_TRUE(GUILayoutUtils::GetGroupConsideredForMargin(column.Group()));
    EXPECT_EQ(column.minColWidth, LayoutSize::Pixels(0));
    EXPECT_EQ(column.maxColWidth, LayoutSize::Percentage(1));
    EXPECT_EQ(ColumnGUILayoutGroup().layoutSize, LayoutSize::Auto);

    Engine::GuiStyle spaced;
    spaced.margin.top = 3;
    spaced.margin.bottom = 3;
    std::vector<GUILayoutEntryBase<>> entries;
    for (int i = 0; i < 2; ++i)
    {
        const GUILayoutEntryBase<>& entry = entries.emplace_back(GUILayoutUtils::CreateGUILayoutEntry());
        // The style goes first because applying one can also write size limits, and the setters
        // below must have the last word.
        GUILayoutUtils::EntryApplyStyleSettings(entry.Entry(), spaced);
        entry.SetMinWidth(10);
        entry.SetMaxWidth(10);
        entry.SetMinHeight(10);
        entry.SetMaxHeight(10);
        // Switched off here so that the check after CalcHeight shows who switched it on.
        entry.SetConsideredForMargin(false);
        GUILayoutGroupBase(column.Group()).Add(entry);
    }

    column.SetHorizontal(20, 150);
    // Entries limited to a width of 10 still get the column's full 150.
    for (const auto& entry : entries)
        ExpectRect(entry.Rect(), {20, 0, 150, 0});
    EXPECT_EQ(GUILayoutUtils::GetGroupMinWidth(column.Group()), 150);
    EXPECT_EQ(GUILayoutUtils::GetGroupMaxWidth(column.Group()), 150);

    column.CalcHeight();
    for (const auto& entry : entries)
        EXPECT_TRUE(entry.ConsideredForMargin());
    // Margins add up without merging: 2 * (3 + 10 + 3) = 32.
    EXPECT_EQ(GUILayoutUtils::GetGroupMinHeight(column.Group()), 32);
}

TEST_F(RowsTest, LayoutSizesConvertToPixels)
{
    EXPECT_EQ(LayoutSize::Percentage(0.5f).GetSizeInPixels(400), 200);
    EXPECT_EQ(LayoutSize::Pixels(32).GetSizeInPixels(400), 32);
    // Auto has no value to convert, so callers must deal with it before asking for pixels.
    EXPECT_THROW(LayoutSize::Auto.GetSizeInPixels(400), std::logic_error);

    const LayoutSize fromFloat = 12.5f;
    EXPECT_EQ(fromFloat, LayoutSize(12.5f, SizeMode::Pixels));
    EXPECT_EQ(LayoutSize(SizeMode::Percentage), LayoutSize(0, SizeMode::Percentage));
    EXPECT_EQ(LayoutSize(), LayoutSize::Auto);

    // The OrZero getters return the value when the mode matches and 0 otherwise, without throwing.
    EXPECT_EQ(fromFloat.PixelsOrZero(), 12.5f);
    EXPECT_EQ(fromFloat.PercentageOrZero(), 0);
    EXPECT_EQ(LayoutSize::Percentage(0.25f).PercentageOrZero(), 0.25f);
    EXPECT_EQ(LayoutSize::Percentage(0.25f).PixelsOrZero(), 0);

    EXPECT_EQ(LayoutSize::Auto.ToString(), "Type: Auto, Value: 0");
    // The value is printed as the stored fraction, 0.25, not as 25.
    EXPECT_EQ(LayoutSize::Percentage(0.25f).ToString(), "Type: Percentage, Value: 0.25");
}

} // namespace
} // namespace Orvane::InternalGUI
