#include "kernel/ui/elements/UIElement.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/UIElementSOConfig.h"
#include "kernel/ui/UILayerManager.h"
#include "kernel/ui/UIManager.h"
#include "tests/support/KernelTest.h"
#include "tests/support/TestContent.h"
#include "tests/support/UiTest.h"

namespace Orvane
{

using namespace Engine;

/// Writes down what the stack tells it, and what its buttons report.
class JournalElement final : public UIElement
{
public:
    static std::vector<std::string>& Journal()
    {
        static std::vector<std::string> journal;
        return journal;
    }

    void UIEnter() override { Write("enter"); }
    void UIExit() override { Write("exit"); }
    void UIPause() override
    {
        UIElement::UIPause();
        Write("pause");
    }
    void UIResume() override
    {
        UIElement::UIResume();
        Write("resume");
    }

    void OnOk(Action<> callback) { AddButtonCallback(5, std::move(callback)); }
    Ref<SceneObject> Node(int id) const { return GetNode(id); }
    void SetText(int id, std::string_view text) { SetTextContent(id, text); }
    void SetPicture(int id, const std::string& name) { SetImageResource(id, name); }

protected:
    std::string NodeFilename() const override { return m_Nodes; }
    void InformClick(const std::string& name, Ref<SceneObject>) override { Write("click " + name); }

private:
    void Write(std::string_view what) { Journal().push_back(fmt::format("{} {}", what, UIID())); }

    std::string m_Nodes;

    ORVANE_TYPE(JournalElement, UIElement, m_Nodes)
};

namespace Tests
{
namespace
{

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

std::string Element(std::string_view name, std::string_view nodes, std::string_view position)
{
    return fmt::format(R"({{"name": "{0}", "components": [
        {{"$type": "UiRect", "sizeDelta": [200, 200], "position": {2}}}, {{"$type": "CanvasGroup"}},
        {{"$type": "JournalElement", "nodes": "{1}"}}],
        "children": [{{"name": "Box", "components": [{{"$type": "FillRect"}}], "children": [
            {{"name": "Ok", "components": [{{"$type": "FillRect"}}, {{"$type": "Image"}}, {{"$type": "Button"}}]}},
            {{"name": "Label", "components": [{{"$type": "FillRect"}}]}}]}}]}})",
                       name, nodes, position);
}

class ElementTest : public KernelTest
{
protected:
    void SetUp() override
    {
        TestContent()
            .Add("SO/UIElementSOConfig.asset", R"({"$type": "UIElementSOConfig", "datas": [
                     {"id": 1, "layer": 2, "resource": "UI/Element/One"},
                     {"id": 2, "layer": 2, "resource": "UI/Element/Two"},
                     {"id": 3, "layer": 1, "resource": "UI/Element/Three", "manual": true},
                     {"id": 4, "layer": 1, "resource": "UI/Element/Two", "clearStack": true},
                     {"id": 8, "layer": 1, "resource": "UI/Element/Missing"}]})")
            .Add("Json/Box.json", R"([{"id": 5, "path": "Box/Ok"}, {"id": 6, "path": ""},
                                      {"id": 7, "path": "Nowhere"}, {"id": 5, "path": "Box"},
                                      {"id": 9, "name": "Label"}])")
            .Add("UI/Element/One.prefab", Element("One", "Box", "[0, 0]"))
            .Add("UI/Element/Two.prefab", Element("Two", "", "[-170, -380]"))
            .Add("UI/Element/Three.prefab", Element("Three", "NoTable", "[170, 380]"))
            .Install(m_Content.Path());
        SystemConfig::Initialize();
        AddressManager::Initialize();
        UIElementManager::Initialize();
        ASSERT_TRUE(DataSOManager::Get<UIElementSOConfig>());

        SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
        const Ref<SceneObject> root = Instantiate(Template(R"({"name": "UIRoot", "children": [
            {"name": "Panel1", "components": [{"$type": "Canvas"}, {"$type": "Raycaster"}, {"$type": "FillRect"}]},
            {"name": "Panel2", "components": [{"$type": "Canvas", "sortingOrder": 1}, {"$type": "Raycaster"},
                                              {"$type": "FillRect"}]}]})"));
        root->SetName("UIRoot");
        UILayerManager::RegisterUIRoot(root);
        JournalElement::Journal().clear();
    }

    void TearDown() override
    {
        UIElementManager::Clear();
        UIManager::Clear();
        UILayerManager::Clear();
        KernelTest::TearDown();
    }

    static std::vector<std::string>& Journal() { return JournalElement::Journal(); }

    static Ref<JournalElement> ElementOf(std::string_view name)
    {
        return SceneObject::Find(name)->GetComponent<JournalElement>();
    }
};

TEST_F(ElementTest, PausedElementIgnoresClicksUntilTheOneAboveIsHidden)
{
    UIElementManager::ShowUI(1, false);
    UIElementManager::ShowUI(2, false);
    EXPECT_THAT(Journal(), ElementsAre("enter 1", "pause 1", "enter 2"));
    EXPECT_EQ(SceneObject::Find("One")->GetTransform().Parent(), UIManager::GetPanel(2));

    int ok = 0;
    ElementOf("One")->OnOk([&ok] { ++ok; });
    const Ref<SceneObject> button = ElementOf("One")->Node(5);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->Name(), "Ok");

    Journal().clear();
    User::Click(button);
    EXPECT_EQ(ok, 0);
    EXPECT_THAT(Journal(), IsEmpty());

    UIElementManager::HideUI(2);
    User::Click(button);
    EXPECT_EQ(ok, 1);
    EXPECT_THAT(Journal(), ElementsAre("exit 2", "resume 1", "click Ok 1"));
}

TEST_F(ElementTest, NodeTableMapsPathsAndReportsBadRows)
{
    UIElementManager::ShowUI(1, false);
    const Ref<JournalElement> one = ElementOf("One");
    EXPECT_EQ(one->Node(6), SceneObject::Find("One"));
    EXPECT_FALSE(one->Node(7));
    EXPECT_FALSE(one->Node(9));
    EXPECT_EQ(m_Console.Count("add the node( 9 ) exception:"), 1);
    EXPECT_EQ(m_Console.Count("already had key[ 5 ]"), 1);

    one->SetText(5, "x");
    one->SetText(42, "x");
    EXPECT_EQ(m_Console.Count("UIElement One the node 5: lack of components<Text>!"), 1);

    one->SetPicture(5, "Pictures/Missing.png");
    one->SetPicture(5, "");
    EXPECT_EQ(m_Console.Count("UIElement One the node 5 failure load resource: Pictures/Missing.png"), 1);
    EXPECT_FALSE(one->Node(5)->GetComponent<Image>()->GetSprite());
}

TEST_F(ElementTest, ManualAndClearingRowsAndMissingThings)
{
    UIElementManager::ShowUI(1, false);
    UIElementManager::PushUI(2, false);
    UIElementManager::ShowUI(3, false);
    EXPECT_EQ(m_Console.Count("UIElement can't find the node json file: NoTable"), 1);
    UIElementManager::PopUI(1);
    EXPECT_EQ(UIElementManager::TopPeek()->UIID(), 2);

    UIElementManager::ShowUI(4, false);
    EXPECT_THAT(Journal(),
                ElementsAre("enter 1", "pause 1", "enter 2", "enter 3", "exit 2", "exit 1", "enter 4"));

    Journal().clear();
    UIElementManager::ShowUI(8, false);
    EXPECT_EQ(m_Console.Count("UIElementManager load ui element( 8 -> UI/Element/Missing.prefab ) failure!"),
              1);
    UIElementManager::PushUI(99, false);
    EXPECT_EQ(m_Console.Count("UIElementManager try to get a ui element( 99 ) in the configuration table "
                              "does not exist!"),
              1);
    UIElementManager::HideUI(3);
    EXPECT_THAT(Journal(), ElementsAre("exit 3"));
}

TEST_F(ElementTest, DestroyedElementLeavesTheStackSilently)
{
    UIElementManager::ShowUI(1, false);
    UIElementManager::ShowUI(2, false);
    DestroyNow(SceneObject::Find("Two"));
    Journal().clear();
    UIElementManager::PopUI();
    EXPECT_THAT(Journal(), ElementsAre("exit 1"));
    EXPECT_FALSE(UIElementManager::TopPeek());
}

TEST_F(ElementTest, OverlappingLoadsOfOneElementMakeOneInstance)
{
    UIElementManager::ShowUI(1, true);
    UIElementManager::ShowUI(1, true);
    ASSERT_TRUE(StepUntil([] { return JournalElement::Journal().size() >= 3; }));
    StepFrames();
    EXPECT_THAT(Journal(), ElementsAre("enter 1", "pause 1", "enter 1"));
    EXPECT_EQ(SceneObject::FindComponents<JournalElement>().size(), 1u);
}

TEST_F(ElementTest, ShowingAndHidingAThousandTimesLeavesNothingBehind)
{
    for (const bool async : {false, true})
    {
        SCOPED_TRACE(async ? "async" : "sync");
        const auto cycle = [async] {
            UIElementManager::ShowUI(2, async);
            ASSERT_TRUE(StepUntil([] { return bool(UIElementManager::TopPeek()); }));
            UIElementManager::HideUI(2);
            DestroyNow(SceneObject::Find("Two"));
            UIElementManager::RemoveUI(2);
            StepFrames();
        };
        ExpectCyclesLeaveNothingBehind(cycle);
        EXPECT_FALSE(UIElementManager::TopPeek());
    }
}

TEST_F(ElementTest, ElementWhosePanelGoesWhileItLoadsArrivesWithoutAParent)
{
    const std::size_t held = Operation::HeldCount();
    UIElementManager::ShowUI(1, false);
    UIElementManager::ShowUI(2, true);
    DestroyNow(UILayerManager::UIRootGo());
    ASSERT_TRUE(StepUntil([] { return bool(SceneObject::Find("Two")); }));
    EXPECT_FALSE(SceneObject::Find("Two")->GetTransform().Parent());
    EXPECT_THAT(Journal(), ElementsAre("enter 1", "enter 2")) << "the destroyed element below is not paused";

    Journal().clear();
    UIElementManager::PopUI();
    EXPECT_THAT(Journal(), ElementsAre("exit 2"));
    EXPECT_FALSE(UIElementManager::TopPeek()) << "the destroyed element leaves the stack";
    DestroyNow(SceneObject::Find("Two"));
    StepFrames();
    EXPECT_EQ(Operation::HeldCount(), held);
}

} // namespace
} // namespace Tests
} // namespace Orvane
