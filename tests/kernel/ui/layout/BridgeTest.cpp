/*
 * Drives GUILayoutUtils and the wrappers over its layout handles directly, with no GUI pass in the
 * test bodies. Handles come from CreateGUILayoutEntry or CreateGUILayoutGroup, and the wrappers
 * read and write the object behind the handle they hold, so what one wrapper writes another on the
 * same handle sees. The top-level group and the group stack are state kept by GUILayoutUtils, so
 * tests install their own top-level group or count from what they find. Captured console errors
 * tell misuse that is ignored silently from misuse that is reported.
 */
#include "kernel/ui/layout/GUILayoutEntryBase.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/KernelTest.h"

namespace Orvane::InternalGUI
{

using namespace Engine;

namespace
{

using Engine::Rect;

class BridgeTest : public Tests::KernelTest
{
protected:
    /// Top-level entries at the given rectangles, in a group of their own.
    void TopLevelWith(const std::vector<Rect>& rects)
    {
        // A new group for each call keeps the entries of the preceding case out of the next
        // measurement.
        const LayoutHandle group = GUILayoutUtils::CreateGUILayoutGroup();
        GUILayoutUtils::SetCurrentTopLevel(group);
        for (const Rect& rect : rects)
        {
            const LayoutHandle entry = GUILayoutUtils::CreateGUILayoutEntry();
            GUILayoutUtils::SetEntryRect(entry, rect);
            GUILayoutUtils::TopLevelGroupAdd(entry);
        }
    }

    Tests::ConsoleCapture m_Console;
};

// Compares field by field, so a failure names the field that differs; exact equality suits the
// whole numbers used here.
void ExpectRect(const Rect& actual, const Rect& expected)
{
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(actual.height, expected.height);
}

TEST_F(BridgeTest, MeasureLayoutCoversTheTopLevelEntriesItIsGiven)
{
    const std::vector<Rect> five = {
        {0, 0, 10, 10}, {0, 10, 20, 10}, {5, 20, 10, 10}, {0, 30, 5, 5}, {1, 1, 1, 1}};
    const std::vector<Rect> three(five.begin(), five.begin() + 3);
    const struct
    {
        std::vector<Rect> entries;
        // The range is half open: 1 to 3 covers entries 1 and 2, with x from 0 to 20 and y from 10
        // to 30, hence {0, 10, 20, 20}. Equal indexes give the entry's corner without a size, an
        // end past the list stops at the last entry, and a start past it falls back to that entry.
        // From 3 to 1 measures entry 3 alone, and an empty group or a negative start gives an
        // empty rectangle.
        int from, to;
        Rect expected;
    } cases[] = {
        {five, 2, 2, {5, 20, 0, 0}},
        {three, 0, 10, {0, 0, 20, 30}},
        {three, 7, 9, {5, 20, 10, 10}},
        {five, 1, 3, {0, 10, 20, 20}},
        {five, 3, 1, {0, 30, 5, 5}},
        {{}, 0, 3, {}},
        {five, -2, 3, {}},
    };
    for (const auto& [entries, from, to, expected] : cases)
    {
        SCOPED_TRACE(testing::Message() << entries.size() << " entries, " << from << " to " << to);
        TopLevelWith(entries);
        ExpectRect(GUILayoutUtils::MeasureLayout(from, to), expected);
    }
    EXPECT_TRUE(m_Console.Errors().empty());
}

TEST_F(BridgeTest, MissingOrForeignHandlesReadAsEmptyAndIgnoreWrites)
{
    const LayoutHandle entry = GUILayoutUtils::CreateGUILayoutEntry();
    // Two unusable handles must behave alike: an empty one, and one that refers to an entry where
    // a group is expected.
    for (const LayoutHandle& handle : {LayoutHandle(), entry})
    {
        EXPECT_EQ(GUILayoutUtils::GetGroupMinWidth(handle), 0.0f);
        GUILayoutUtils::SetGroupRect(handle, {1, 2, 3, 4});
        GUILayoutUtils::SetGroupIsVertical(handle, true);
        EXPECT_FALSE(GUILayoutUtils::GetGroupIsVertical(handle));
        // The result is null, not an empty list, so a caller must test the pointer before using
        // it.
        EXPECT_EQ(GUILayoutUtils::GetGroupEntries(handle), nullptr);
        EXPECT_EQ(GUILayoutUtils::GroupGetNext(handle), nullptr);
        GUILayoutUtils::GroupAdd(handle, GUILayoutUtils::CreateGUILayoutEntry());
        const GUILayoutGroupBase group(handle);
        EXPECT_EQ(group.Count(), 0);
        // Index 0 is a valid position in an empty list, so this exercises the missing group and
        // not the range check.
        group.Insert(0, GUILayoutEntryBase<>(GUILayoutUtils::CreateGUILayoutEntry()));
        EXPECT_EQ(group.Count(), 0);
    }
    // The group setter was handed this entry with {1, 2, 3, 4}; the entry's own rectangle must not
    // have changed.
    ExpectRect(GUILayoutUtils::GetEntryRect(entry), {});
    GUILayoutUtils::SetEntryStretchWidth(nullptr, 3);
    EXPECT_EQ(GUILayoutUtils::GetEntryStretchWidth(nullptr), 0);
    EXPECT_TRUE(m_Console.Errors().empty());
}

TEST_F(BridgeTest, GroupPresentsItsEntriesAsAList)
{
    const GUILayoutGroupBase group(GUILayoutUtils::CreateGUILayoutGroup());
    const GUILayoutEntryBase<> a(GUILayoutUtils::CreateGUILayoutEntry());
    const GUILayoutEntryBase<> b(GUILayoutUtils::CreateGUILayoutEntry());
    const GUILayoutEntryBase<> c(GUILayoutUtils::CreateGUILayoutEntry());
    group.Add(a);
    group.Add(c);
    group.Insert(1, b);
    // A wrapper without a handle is dropped, so the walk below finds three entries.
    group.Add(GUILayoutEntryBase<>());

    std::vector<GUILayoutEntryBase<>> walked(group.begin(), group.end());
    EXPECT_EQ(walked, (std::vector{a, b, c}));
    EXPECT_EQ(group.IndexOf(c), 2);
    EXPECT_EQ(GUILayoutUtils::GetGroupEntries(group.Group())->size(), 3u);

    EXPECT_TRUE(group.Remove(b));
    EXPECT_FALSE(group.Remove(b));
    EXPECT_FALSE(group.Contains(b));
    EXPECT_EQ(group.Count(), 2);

    // The list is a, c here and becomes b, c. With two entries the valid indexes are 0 and 1, and
    // the refused calls below must leave the count as it is.
    group.Set(0, b);
    EXPECT_EQ(group[0], b);
    EXPECT_THROW(group[2], std::out_of_range);
    EXPECT_THROW(group.Set(-1, a), std::out_of_range);
    EXPECT_THROW(group.RemoveAt(2), std::out_of_range);
    EXPECT_THROW(group.Insert(3, a), std::out_of_range);
    EXPECT_EQ(group.Count(), 2);

    group.Clear();
    EXPECT_EQ(group.Count(), 0);
    EXPECT_FALSE(GUILayoutGroupBase::IsReadOnly());
}

TEST_F(BridgeTest, WrappersAreEqualByTheirHandleAndHashFromIt)
{
    const LayoutHandle handle = GUILayoutUtils::CreateGUILayoutEntry();
    const GUILayoutEntryBase<> first(handle);
    const GUILayoutEntryBase<> second(handle);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.GetHashCode(), second.GetHashCode());
    EXPECT_NE(first, GUILayoutEntryBase<>(GUILayoutUtils::CreateGUILayoutEntry()));
    // Without a handle the hash is one fixed number, shared by the entry, group and typed
    // wrappers.
    EXPECT_EQ(GUILayoutEntryBase<>().GetHashCode(), 742809708);
    EXPECT_EQ(GUILayoutGroupBase().GetHashCode(), 742809708);
    EXPECT_EQ(GUILayoutEntryBase<int>().GetHashCode(), 742809708);

    // The setters work on a const wrapper because they change the entry behind the handle, which
    // first refers to as well.
    second.SetMinWidth(12);
    second.SetRect({1, 2, 3, 4});
    EXPECT_EQ(first.MinWidth(), 12);
    ExpectRect(first.Rect(), {1, 2, 3, 4});
}

TEST_F(BridgeTest, CustomEntryHandsItsCallbacksItsOwnWrapperAndTheReturnedOneJoinsTheTopLevel)
{
    struct Seen
    {
        std::vector<std::string> calls;
        LayoutHandle entry;
    };
    auto seen = std::make_shared<Seen>();
    // One generic lambda serves four callbacks: values is empty for the two that take no numbers
    // and holds two for the others. Capturing seen by value keeps the record alive as long as a
    // callback is stored.
    const auto record = [seen](const std::string& call) {
        return [seen, call](GUILayoutEntryBase<std::string>& entry, auto... values) {
            // The fold joins the values from the right: 5 and 20 give " 5 20", no values give an
            // empty text. The cast to int keeps decimals out of the expected strings.
            seen->calls.push_back(call + ((" " + std::to_string(static_cast<int>(values))) + ... + ""));
            seen->entry = entry.Entry();
            entry.SetMinWidth(static_cast<float>(entry.Value().size()));
        };
    };
    const GUILayoutEntryBase<std::string> wrapper = GUILayoutEntryBase<std::string>::CreateCustom(
        "label", record("vertical"), record("horizontal"), record("width"), record("height"));
    // A custom wrapper involves two layout entries: its own handle, which joins the top level, and
    // this inner one, which the callbacks receive.
    const GUILayoutEntryBase<std::string>& own = wrapper.CustomEntry()->Entry();

    EXPECT_NE(wrapper.Entry(), own.Entry());
    EXPECT_FALSE(own.ConsideredForMargin());
    EXPECT_TRUE(wrapper.ConsideredForMargin());
    EXPECT_EQ(wrapper.Value(), "label");

    wrapper.CalcWidth();
    wrapper.CalcHeight();
    // The forms with two arguments reach the first two callbacks given to CreateCustom, those
    // without arguments the last two.
    wrapper.CalcWidth(5, 20);
    wrapper.CalcHeight(7, 30);
    EXPECT_EQ(seen->calls, (std::vector<std::string>{"width", "height", "vertical 5 20", "horizontal 7 30"}));
    EXPECT_EQ(seen->entry, own.Entry());
    // The callback stored the length of "label", 5, in the inner entry; the outer one keeps 0.
    EXPECT_EQ(own.MinWidth(), 5);
    EXPECT_EQ(wrapper.MinWidth(), 0);

    GUILayoutUtils::SetCurrentTopLevel(GUILayoutUtils::CreateGUILayoutGroup());
    GUILayoutUtils::TopLevelAdd(wrapper);
    EXPECT_EQ(GUILayoutUtils::TopLevelGetNext().Entry(), wrapper.Entry());
    EXPECT_EQ(GUILayoutUtils::TopLevelCursor(), 1);

    // An empty wrapper is reported and not added, so the group still has one entry.
    GUILayoutUtils::TopLevelAdd(GUILayoutEntryBase<std::string>());
    EXPECT_EQ(m_Console.Count("TopLevel add method is invalid!"), 1);
    EXPECT_EQ(GUILayoutUtils::GetGroupEntries(GUILayoutUtils::CurrentTopLevel())->size(), 1u);
    EXPECT_THROW(GUILayoutEntryBase<std::string>().Value(), std::logic_error);
}

TEST_F(BridgeTest, CustomEntryAppliesTheEmptyStyleWhateverStyleItIsGiven)
{
    const auto custom = GUILayoutEntryBase<int>::CreateCustom(1, {}, {}, {}, {}).CustomEntry();
    Engine::GuiStyle fixed;
    fixed.fixedWidth = 40;
    fixed.stretchHeight = true;
    GUILayoutUtils::EntryApplyStyleSettings(custom->Entry().Entry(), fixed);
    EXPECT_EQ(custom->Entry().MinWidth(), 40);
    EXPECT_EQ(custom->Entry().StretchHeight(), 1);

    // Clearing the widths means that a 40 found below could come only from the second call.
    // StretchHeight stays at 1 on purpose: its fall to 0 shows that the empty style was applied
    // and the call not merely ignored.
    custom->Entry().SetMinWidth(0);
    custom->Entry().SetMaxWidth(0);
    custom->ApplyStyleSettings(fixed);
    EXPECT_EQ(custom->Entry().MinWidth(), 0);
    EXPECT_EQ(custom->Entry().StretchHeight(), 0);
    EXPECT_EQ(custom->Entry().Entry()->Style().fixedWidth, 0);
}

TEST_F(BridgeTest, GroupStackPopsAndPeeksNothingWhenEmpty)
{
    const int before = GUILayoutUtils::CurrentLayoutGroupsCount();
    const LayoutHandle group = GUILayoutUtils::CreateGUILayoutGroup();
    GUILayoutUtils::CurrentLayoutGroupsPush(group);
    // An entry or a null handle is not pushed, so the count rises by one for three pushes.
    GUILayoutUtils::CurrentLayoutGroupsPush(GUILayoutUtils::CreateGUILayoutEntry());
    GUILayoutUtils::CurrentLayoutGroupsPush(nullptr);
    EXPECT_EQ(GUILayoutUtils::CurrentLayoutGroupsCount(), before + 1);
    EXPECT_EQ(GUILayoutUtils::CurrentLayoutGroupsPeek(), group);
    EXPECT_EQ(GUILayoutUtils::CurrentLayoutGroupsPop(), group);
    while (GUILayoutUtils::CurrentLayoutGroupsCount() > 0)
        GUILayoutUtils::CurrentLayoutGroupsPop();
    EXPECT_EQ(GUILayoutUtils::CurrentLayoutGroupsPop(), nullptr);
    EXPECT_EQ(GUILayoutUtils::CurrentLayoutGroupsPeek(), nullptr);

    const LayoutHandle topLevel = GUILayoutUtils::CurrentTopLevel();
    // Null does not clear the top level; the current group stays in place.
    GUILayoutUtils::SetCurrentTopLevel(nullptr);
    EXPECT_EQ(GUILayoutUtils::CurrentTopLevel(), topLevel);
    EXPECT_TRUE(m_Console.Errors().empty());
}

} // namespace
} // namespace Orvane::InternalGUI
