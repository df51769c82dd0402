/*
 * Covers three ways of choosing one item among several: a tab group that switches nodes, a group
 * of toggle buttons, and a toggle item that reports its id. The tests act through clicks or direct
 * calls, then compare the visible nodes, the toggle states and the list of callbacks received.
 * That list matters as much as the state, since some changes must be silent and others must
 * notify.
 */
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "kernel/ui/widgets/UIButtonGroup.h"
#include "kernel/ui/widgets/UITabGroup.h"
#include "kernel/ui/widgets/UIToggleAssistors.h"
#include "tests/kernel/ui/widgets/WidgetTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using TabsTest = WidgetTest;

/// Three toggles side by side, each a button of one group.
constexpr std::string_view Buttons = R"(
{"name": "Row", "components": [{"$type": "FillRect"}], "children": [
  {"name": "B0", "components": [{"$type": "UiRect", "position": [-150, 0]}, {"$type": "Image"}, {"$type": "Toggle"}, {"$type": "UIButtonGroup"}]},
  {"name": "B1", "components": [{"$type": "UiRect", "position": [0, 0]}, {"$type": "Image"}, {"$type": "Toggle"}, {"$type": "UIButtonGroup"}]},
  {"name": "B2", "components": [{"$type": "UiRect", "position": [150, 0]}, {"$type": "Image"}, {"$type": "Toggle"}, {"$type": "UIButtonGroup"}]}]})";

TEST_F(TabsTest, AGroupSelectsExactlyOneTabAndKeepsTheFirstOfARepeatedId)
{
    std::vector<Ref<SceneObject>> nodes;
    nodes.reserve(4);
    for (int index = 0; index < 4; ++index)
        nodes.push_back(SceneObject::Create(fmt::format("N{}", index)));
    UITabGroup group;
    // The first transform is the node shown while the tab is selected, the second the one shown
    // while it is not.
    group.Add(3, std::make_shared<UITabElement>(&nodes[0]->GetTransform(), &nodes[1]->GetTransform()));
    // Id 3 is taken, so this element is refused with a message and the group leaves N2 alone; N2
    // stays active in every result below.
    group.Add(3, std::make_shared<UITabElement>(&nodes[2]->GetTransform(), nullptr));
    group.Add(4, std::make_shared<UITabElement>(&nodes[3]->GetTransform(), nullptr));
    // A null element is not stored, which leaves ids 3 and 4 and a count of 2.
    group.Add(5, nullptr);
    EXPECT_EQ(m_Console.Count("Repeatedly add the tab element: 3"), 1);
    EXPECT_EQ(group.Count(), 2);

    const auto shown = [&] {
        std::string text;
        for (const Ref<SceneObject>& node : nodes)
            text += node->IsActiveSelf() ? '1' : '0';
        return text;
    };
    // Selecting 4 hides N0, shows its counterpart N1 and shows N3. With the untouched N2 that
    // reads "0111".
    group.Show(4);
    EXPECT_EQ(shown(), "0111");
    group.Show(3);
    EXPECT_EQ(shown(), "1010");
    // An unknown id leaves the current selection as it was instead of clearing it.
    group.Show(9);
    EXPECT_EQ(shown(), "1010");
}

TEST_F(TabsTest, TheSelectedButtonOfAGroupCannotBeClickedAgain)
{
    Show(Buttons);
    std::vector<Ref<UIButtonGroup>> buttons;
    std::vector<int> changes;
    for (int index = 0; index < 3; ++index)
    {
        buttons.push_back(Find<UIButtonGroup>(fmt::format("Row/B{}", index)));
        // The node ids start at 10, so they can't be mistaken for positions in the list: button 1
        // reports 11.
        buttons.back()->Initialize(10 + index, Action<int>([&](int nodeID) { changes.push_back(nodeID); }));
    }

    User::Click(&buttons[1]->Owner());
    EXPECT_EQ(changes, std::vector<int>{11});
    EXPECT_FALSE(buttons[1]->GetToggle()->IsInteractable());
    // The selected toggle is no longer interactable, so a second click can't switch it off and
    // leave the group without a choice.
    User::Click(&buttons[1]->Owner());
    EXPECT_TRUE(buttons[1]->GetToggle()->IsOn()) << "a selected button ignores clicks";

    // The number is a position in the list, not a node id. Button 2 is switched on and locked, and
    // the others are switched off and unlocked, all without a callback.
    UIButtonGroupExtension::DisableAllButtonsButThis(buttons, 2);
    EXPECT_EQ(changes, std::vector<int>{11}) << "the chosen button is set silently";
    EXPECT_TRUE(buttons[2]->GetToggle()->IsOn());
    EXPECT_FALSE(buttons[2]->GetToggle()->IsInteractable());
    EXPECT_FALSE(buttons[1]->GetToggle()->IsOn());
    EXPECT_TRUE(buttons[1]->GetToggle()->IsInteractable());

    // No button has position 7, so none is chosen and all three end up off and clickable.
    UIButtonGroupExtension::DisableAllButtonsButThis(buttons, 7);
    for (const Ref<UIButtonGroup>& button : buttons)
        EXPECT_TRUE(button->GetToggle()->IsInteractable() && !button->GetToggle()->IsOn()) << button->Name();

    // Unlike the silent choice above, this call notifies, and id 10 joins the list. It also leaves
    // the toggle interactable, unlike a click.
    buttons[0]->ChangeToggleState(true, true);
    EXPECT_EQ(changes, (std::vector<int>{11, 10}));
    EXPECT_FALSE(buttons[1]->CheckToggleState());
    EXPECT_TRUE(buttons[0]->CheckToggleState());
    EXPECT_TRUE(buttons[0]->GetToggle()->IsInteractable());
    // Querying the state with `CheckToggleState` must not raise another change.
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(TabsTest, AToggleItemReportsItsIdAndIgnoresOtherData)
{
    const Ref<SceneObject> item = Show(R"(
{"name": "Item", "components": [
    {"$type": "Image"}, {"$type": "Toggle"},
    {"$type": "UIToggleClickAssistor", "nodes": [{"go": "#a"}, {"go": "#mark"}, {"go": "#b"}]}],
 "children": [
  {"name": "A", "id": "a", "components": [{"$type": "TextLabel", "text": "x"}]},
  {"name": "Mark", "id": "mark", "components": [{"$type": "UiRect"}]},
  {"name": "B", "id": "b", "components": [{"$type": "TextLabel", "text": "x"}]}]})");
    const Ref<UIToggleClickAssistor> view = item->GetComponent<UIToggleClickAssistor>();
    std::vector<std::pair<bool, std::int64_t>> clicks;
    UIToggleClickAssistor::UIData data;
    // The id needs more than 32 bits: `ID()` returns its low half, 7, while the callback receives
    // the full value.
    data.id = 0x100000007;
    data.name = "";
    data.click = [&](bool isOn, std::int64_t id) { clicks.emplace_back(isOn, id); };
    view->InitData(data);
    EXPECT_EQ(view->ID(), 7);
    EXPECT_EQ(Find<TextLabel>("Item/A")->Text(), "");
    EXPECT_FALSE(IsShown("Item/Mark"));
    // Setting up the item must not look like a click to the listener.
    EXPECT_TRUE(clicks.empty());

    User::Click(item);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], std::make_pair(true, std::int64_t(0x100000007)));
    EXPECT_TRUE(IsShown("Item/Mark"));

    // The item accepts a bool here; the number 3 is ignored and the toggle stays on.
    view->PassData(Value(3));
    EXPECT_TRUE(item->GetComponent<Toggle>()->IsOn());
    view->PassData(Value(false));
    EXPECT_FALSE(item->GetComponent<Toggle>()->IsOn());
    // Switching off through `PassData` reaches the same callback as a click, so the count rises
    // from one to two.
    EXPECT_EQ(clicks.size(), 2u);
}

} // namespace
} // namespace Orvane::Tests
