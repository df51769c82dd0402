/*
 * Checks how the layout of the immediate GUI shares out space and how a pass runs its callback.
 * The first tests build trees of entries and groups by hand, lay them out in a rectangle and read
 * the results from the entries they kept hold of. The others run a whole pass, in which the
 * callback registers entries during a layout event and reads their rectangles back during the real
 * one. They also check that the global event and layout state are put back, even after an
 * exception.
 */
#include "engine/ui/GuiLayout.h"

#include <gtest/gtest.h>

namespace Orvane::Engine
{
namespace
{

std::shared_ptr<GuiLayoutEntry> Entry(float minWidth, float maxWidth, float height,
                                      const GuiStyle& style = GuiStyle::None())
{
    // Least and greatest height are the same, so the height of an entry does not vary unless a
    // style or stretching says otherwise.
    return std::make_shared<GuiLayoutEntry>(minWidth, maxWidth, height, height, style);
}

// The group shares the entries with the test, which can therefore read their rectangles after a
// layout.
std::shared_ptr<GuiLayoutGroup> Group(bool vertical, std::vector<GuiLayoutEntryRef> entries)
{
    auto group = std::make_shared<GuiLayoutGroup>();
    group->isVertical = vertical;
    for (auto& entry : entries)
        group->Add(std::move(entry));
    return group;
}

void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
    EXPECT_FLOAT_EQ(actual.width, expected.width) << what;
    EXPECT_FLOAT_EQ(actual.height, expected.height) << what;
}

TEST(GuiLayoutTest, RowRaisesEntriesToTheirMaximaThenStretchesAndFixedStylesKeepTheirSize)
{
    GuiStyle stretching;
    stretching.stretchWidth = true;
    GuiStyle fixed;
    // Overrides the limits of 0 and 500 given to c below, which counts as 30 in both sums.
    fixed.fixedWidth = 30.0f;
    const auto a = Entry(50, 100, 10);
    const auto b = Entry(20, 20, 10, stretching);
    const auto c = Entry(0, 500, 10, fixed);
    const auto row = Group(false, {a, b, c});
    // Lets the row fill the root's width instead of ending at its own greatest width of 150.
    row->stretchWidth = 1;
    const auto root = Group(true, {row});

    // The least widths add up to 50 + 20 + 30 = 100 and the greatest to 100 + 20 + 30 = 150. At
    // 300 the 150 left over go to b, 20 + 150 = 170. At 125 there are 25 of the 50 needed to raise
    // a, which stops halfway at 75.
    const struct
    {
        float width;
        Rect a, b, c;
    } cases[] = {
        {300, {0, 0, 100, 10}, {100, 0, 170, 10}, {270, 0, 30, 10}},
        {125, {0, 0, 75, 10}, {75, 0, 20, 10}, {95, 0, 30, 10}},
        // Short of room every entry keeps its least size and the row runs over.
        {60, {0, 0, 50, 10}, {50, 0, 20, 10}, {70, 0, 30, 10}},
    };
    for (const auto& [width, ra, rb, rc] : cases)
    {
        GuiPass::Layout(*root, {0, 0, width, 200});
        const std::string what = "width " + std::to_string(width);
        ExpectRect(a->rect, ra, what);
        ExpectRect(b->rect, rb, what);
        ExpectRect(c->rect, rc, what);
        EXPECT_FLOAT_EQ(row->minWidth, 100) << what;
        EXPECT_FLOAT_EQ(row->maxWidth, 150) << what;
        ExpectRect(row->rect, {0, 0, std::max(width, 100.0f), 10}, what);
    }
}

TEST(GuiLayoutTest, NestedColumnsStackDownwardsAcrossTheirLimitsAndKeepMarginsOfConsideredEntries)
{
    GuiStyle spaced;
    spaced.margin = {.left = 4, .right = 6, .top = 5, .bottom = 5};
    const auto wide = Entry(10, 1000, 20, spaced);
    const auto narrow = Entry(10, 40, 30, spaced);
    const auto ignored = Entry(10, 40, 30, spaced);
    // Its margins count neither for its own place nor for the size of the column.
    ignored->consideredForMargin = false;
    const auto left = Group(true, {wide, narrow, ignored});
    auto stretchingColumn = Entry(0, 0, 15);
    stretchingColumn->stretchWidth = 1;
    stretchingColumn->stretchHeight = 1;
    const auto right = Group(true, {stretchingColumn});
    right->stretchWidth = 1;
    const auto row = Group(false, {left, right});
    row->stretchWidth = 1;
    const auto root = Group(true, {row});

    GuiPass::Layout(*root, {100, 50, 400, 300});

    // The left column wants at most 1010, more than there is, and so takes everything but the right one's
    // least.
    ExpectRect(left->rect, {100, 50, 400, 100}, "left");
    // The margins come off the column's width, 400 - 4 - 6 = 390. Between neighbors they add up,
    // so narrow starts at 55 + 20 + 5 + 5 = 85.
    ExpectRect(wide->rect, {104, 55, 390, 20}, "wide");
    ExpectRect(narrow->rect, {104, 85, 40, 30}, "narrow");
    // Starts right after narrow's lower margin, 85 + 30 + 5 = 120, and flush with the column's
    // left edge.
    ExpectRect(ignored->rect, {100, 120, 40, 30}, "ignored");
    // The entry may stretch in height but its column may not, so it stays 15 high next to a column
    // of 100.
    ExpectRect(right->rect, {500, 50, 0, 15}, "right");

    // This is the entry called wide. The column's greatest width drops to 100 + 4 + 6 = 110 on the
    // next layout, which leaves 400 - 110 = 290 for the stretching column.
    left->entries[0]->maxWidth = 100;
    GuiPass::Layout(*root, {100, 50, 400, 300});
    ExpectRect(left->rect, {100, 50, 110, 100}, "left, limited");
    ExpectRect(right->rect, {210, 50, 290, 15}, "right, stretched");
    ExpectRect(stretchingColumn->rect, {210, 50, 290, 15}, "entry of the right column");
    ExpectRect(row->rect, {100, 50, 400, 100}, "row");
}

TEST(GuiLayoutTest, ResetCoordinatesPlaceEntriesFromTheOriginAndPaddingInsetsThem)
{
    GuiStyle padded;
    padded.padding = {.left = 8, .right = 8, .top = 2, .bottom = 2};
    const auto entry = Entry(10, 10, 10);
    auto group = std::make_shared<GuiLayoutGroup>();
    group->ApplyStyleSettings(padded);
    group->Add(entry);
    // Entries of such a group are placed relative to its own corner: the entry is at (8, 2), the
    // padding alone, while the group itself is at (30, 40).
    group->resetCoords = true;
    const auto root = Group(true, {Entry(0, 0, 40), group});

    GuiPass::Layout(*root, {30, 0, 100, 100});
    // The entry's 10 plus 8 of padding on either side.
    EXPECT_FLOAT_EQ(group->minWidth, 26);
    ExpectRect(group->rect, {30, 40, 26, 14}, "group");
    ExpectRect(entry->rect, {8, 2, 10, 10}, "entry");
}

TEST(GuiLayoutTest, PassRegistersInTheLayoutEventAndReadsBackInTheNextThenRestoresTheState)
{
    std::vector<GuiEventType> events;
    std::vector<Rect> seen;
    // Called once per event. It has to ask for the same entries in the same order in both, because
    // GetNext hands them out by position.
    const auto panel = [&] {
        GuiEvent& event = *GuiEvent::Current();
        events.push_back(event.Type());
        const auto& topLevel = GuiLayoutState::Current().TopLevel();
        if (event.Type() == GuiEventType::Layout)
        {
            topLevel->Add(Entry(50, 50, 20));
            topLevel->Add(Entry(70, 70, 30));
            return;
        }
        while (const GuiLayoutEntryRef entry = topLevel->GetNext())
            seen.push_back(entry->rect);
        // Marks the event as handled. Its type changes with that, which is why it was recorded
        // beforehand.
        event.Use();
        EXPECT_EQ(GuiEvent::Current()->Type(), GuiEventType::Used);
    };
    // Holds the group that was current before, to compare it with the one left after the pass.
    const auto before = GuiLayoutState::Current().TopLevel();

    GuiPass::Run({5, 10, 200, 100}, GuiEventType::MouseDown, panel);

    EXPECT_EQ(events, (std::vector{GuiEventType::Layout, GuiEventType::MouseDown}));
    ASSERT_EQ(seen.size(), 2u);
    ExpectRect(seen[0], {5, 10, 50, 20}, "first");
    ExpectRect(seen[1], {5, 30, 70, 30}, "second");
    EXPECT_EQ(GuiEvent::Current(), nullptr);
    EXPECT_EQ(GuiLayoutState::Current().TopLevel(), before);
    EXPECT_TRUE(GuiLayoutState::Current().LayoutGroups().empty());
}

TEST(GuiLayoutTest, ExitSignalAbandonsThePassQuietly)
{
    int calls = 0;
    GuiPass::Run({0, 0, 10, 10}, GuiEventType::Repaint, [&] {
        ++calls;
        // Thrown out of the layout event, so the repaint call never comes, yet Run returns
        // normally.
        GuiPass::Exit();
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(GuiEvent::Current(), nullptr);

    // Other exceptions reach the caller, but the event and the groups are cleaned up on the way.
    EXPECT_THROW(GuiPass::Run({}, GuiEventType::Repaint, [] { throw std::runtime_error("drawing failed"); }),
                 std::runtime_error);
    EXPECT_EQ(GuiEvent::Current(), nullptr);
    EXPECT_TRUE(GuiLayoutState::Current().LayoutGroups().empty());
}

} // namespace
} // namespace Orvane::Engine
