/*
 * Plays user input against click and drag widgets and checks what they do to the scene or report.
 * Objects are built from JSON by Show, input comes from User, and StepFrames lets time pass for
 * widgets that animate or wait. Results are read from transforms, from the widgets' own events, or
 * from listeners on EventDispatcher. Those listeners capture locals of the test by reference, so
 * they may be called only while the test body runs.
 */
#include "engine/ui/Image.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/ui/widgets/UIClickWidgets.h"
#include "kernel/ui/widgets/UIDragDrop.h"
#include "tests/kernel/ui/widgets/WidgetTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

class ClickTest : public WidgetTest
{
protected:
    // GoogleTest constructs the fixture anew for each test, so the dispatcher is initialized
    // before a test body adds listeners.
    ClickTest() { EventDispatcher::Initialize(); }
};

TEST_F(ClickTest, TheClickEffectorShrinksAroundItsPivotAndRecoversAfterTheRelease)
{
    const Ref<SceneObject> go = Show(R"(
{"name": "Press", "components": [
    {"$type": "UiRect", "pivot": [0, 1], "sizeDelta": [100, 40], "position": [0, 0]},
    {"$type": "Image"}, {"$type": "UIClickEffector", "scaleTime": 0.1}]})");
    const Ref<UiRect> rect = go->GetComponent<UiRect>();
    const Vector2 start = rect->AnchoredPosition();
    const Vector2 center = User::CenterOf(go);

    User::Press(center);
    // The press moves the pivot from (0, 1) to the center. To keep the 100 by 40 rectangle in
    // place, the position shifts by 0.5 * 100 and -0.5 * 40.
    EXPECT_EQ(rect->AnchoredPosition() - start, Vector2(50.0f, -20.0f));
    StepFrames(10);
    EXPECT_NEAR(go->GetTransform().LocalScale().x, 0.9f, 1e-5f);
    EXPECT_EQ(go->GetTransform().LocalScale().z, 1.0f);

    User::Release();
    StepFrames(3);
    EXPECT_NEAR(go->GetTransform().LocalScale().x, 0.9f, 1e-5f) << "the restore waits for the scale time";
    // Pressed again while the restore is still pending: the pivot is already centered and must not
    // be shifted a second time.
    User::Press(User::CenterOf(go));
    EXPECT_EQ(rect->Pivot(), Vector2(0.5f, 0.5f));
    StepFrames(4);
    EXPECT_EQ(rect->AnchoredPosition(), start) << "the earlier release still restores";
    EXPECT_EQ(rect->Pivot(), Vector2(0.0f, 1.0f));
}

TEST_F(ClickTest, TheButtonEffectorIgnoresPressesOfADisabledButton)
{
    const Ref<SceneObject> go = Show(R"(
{"name": "Effect", "components": [{"$type": "Image"}, {"$type": "Button"}, {"$type": "UIButtonEffector"}]})");
    User::Press(User::CenterOf(go));
    StepFrames(10);
    EXPECT_NEAR(go->GetTransform().LocalScale().x, 0.9f, 1e-5f);
    User::Release();
    StepFrames(10);
    // A full press and release with the button enabled comes first, so the unchanged scale below
    // can be put down to SetInteractable(false).
    EXPECT_EQ(go->GetTransform().LocalScale(), Vector3(1.0f));

    go->GetComponent<Button>()->SetInteractable(false);
    User::Press(User::CenterOf(go));
    StepFrames(10);
    EXPECT_EQ(go->GetTransform().LocalScale(), Vector3(1.0f));
}

TEST_F(ClickTest, TheSceneStateButtonRaisesOnlyAValidState)
{
    const Ref<SceneObject> go = Show(R"(
{"name": "State", "components": [{"$type": "Image"}, {"$type": "Button"}, {"$type": "UIClickSceneStateAssistor"}]})");
    std::vector<std::pair<int, int>> raised;
    EventDispatcher::AddEventListener(
        Events::SceneEvent::ChangeSceneState,
        Action<int, int>([&](int state, int sceneID) { raised.emplace_back(state, sceneID); }));
    UIClickSceneStateAssistor::UIData data;
    data.sceneID = 4;
    go->GetComponent<UIClickSceneStateAssistor>()->InitData(data);
    // The scene state was left at its default of 0, which is reported as invalid and raises no
    // event.
    User::Click(go);
    EXPECT_EQ(m_Console.Count("Invalid scene state: 0"), 1);
    EXPECT_TRUE(raised.empty());

    data.sceneState = 2;
    go->GetComponent<UIClickSceneStateAssistor>()->InitData(data);
    User::Click(go);
    EXPECT_EQ(raised, (std::vector<std::pair<int, int>>{{2, 4}}));
}

TEST_F(ClickTest, TheRenovationPressFiresOnceAfterItsInterval)
{
    const Ref<SceneObject> go =
        Show(R"({"name": "Node", "components": [{"$type": "Image"}, {"$type": "UIRenovateAssistor"}]})");
    go->GetComponent<UIRenovateAssistor>()->Set(12, 3);
    int fired = 0;
    EventDispatcher::AddEventListener(
        Events::RenovateEvent::ShowPanel,
        Action<int, int, Ref<SceneObject>>([&](int renovateID, int nodeID, Ref<SceneObject> sender) {
            // Adds 1 only if the arguments arrive as renovateID, nodeID and sender; Set takes the
            // node first, so swapped values would leave the count at 0.
            fired += renovateID == 3 && nodeID == 12 && sender == go;
        }));
    User::Press(User::CenterOf(go));
    // 39 frames of 0.1 make 3.9, too short to fire. The 20 frames after the release would pass the
    // interval if it went on running without the press.
    StepFrames(39, 0.1);
    User::Release();
    StepFrames(20, 0.1);
    EXPECT_EQ(fired, 0);

    User::Press(User::CenterOf(go));
    // Held for 50 * 0.1 = 5.0, the press fires a single time.
    StepFrames(50, 0.1);
    EXPECT_EQ(fired, 1);
    User::Release();
}

TEST_F(ClickTest, TheClickAssistorReportsScreenPointsAndNeedsACameraForWorldPoints)
{
    const Ref<SceneObject> go = Show(R"(
{"name": "Click", "components": [{"$type": "Image"}, {"$type": "UIClickAssistor"}, {"$type": "UIClickAssistor", "worldPos": true}]})");
    const std::vector<Ref<UIClickAssistor>> assistors = go->GetComponents<UIClickAssistor>();
    std::vector<Vector2> screen;
    int world = 0;
    for (const Ref<UIClickAssistor>& assistor : assistors)
    {
        // Both assistors get both listeners, so one recorded point means that the worldPos one
        // raised neither event.
        assistor->onClick.Add(Action<float, float>([&](float x, float y) { screen.emplace_back(x, y); }));
        assistor->onClickWorld.Add(Action<float, float, float>([&](float, float, float) { ++world; }));
    }
    User::Click(Vector2{270, 480});
    EXPECT_EQ(screen, std::vector<Vector2>{Vector2(270, 480)});
    EXPECT_EQ(world, 0);
}

TEST_F(ClickTest, ADragMovesByScreenPixelsOverTheScaleAndADropSnapsOntoTheTarget)
{
    m_Canvas->AddComponent<CanvasScaler>()->referenceResolution = {270.0f, 480.0f};
    Show(R"(
{"name": "Board", "components": [{"$type": "FillRect"}], "children": [
  {"name": "Slot", "components": [{"$type": "UiRect", "position": [60, 60], "sizeDelta": [40, 40]}, {"$type": "Image"},
                                  {"$type": "UIDropAssistor", "addChild": true}]},
  {"name": "Holder", "components": [{"$type": "FillRect"}, {"$type": "CanvasGroup"}], "children": [
    {"name": "Piece", "components": [{"$type": "UiRect", "position": [-60, -60], "sizeDelta": [30, 30], "pivot": [0, 0]},
                                     {"$type": "Image"}, {"$type": "UIDragAssistor"}]}]}]})");
    const Ref<UIDragAssistor> piece = Find<UIDragAssistor>("Board/Holder/Piece");
    const Ref<CanvasGroup> group = Find<CanvasGroup>("Board/Holder");
    const Ref<UiRect> rect = piece->Owner().GetComponent<UiRect>();
    const Vector2 start = rect->AnchoredPosition();
    std::vector<std::string> heard;
    // Recording the alpha inside the callback shows that the group on the parent is already dimmed
    // to 0.8 when onDragBegin is raised; std::to_string prints six decimals.
    piece->onDragBegin.Add(Action<>([&] { heard.push_back("begin " + std::to_string(group->Alpha())); }));
    piece->onDragEnd.Add(Action<>([&] { heard.push_back("end"); }));

    const Vector2 from = User::CenterOf(&piece->Owner());
    User::Drag(from, from + Vector2{100, 0});
    // The drag covers 100 screen pixels, and at a canvas scale of 2 the piece moves 100 / 2 = 50
    // units.
    EXPECT_NEAR(rect->AnchoredPosition().x - start.x, 50.0f, 1e-3f);
    EXPECT_EQ(heard, (std::vector<std::string>{"begin 0.800000", "end"}));
    EXPECT_EQ(group->Alpha(), 1.0f);

    Ref<SceneObject> dropped;
    Find<UIDropAssistor>("Board/Slot")->onDropped.Add(Action<Ref<SceneObject>>([&](Ref<SceneObject> go) {
        dropped = go;
    }));
    // The center is looked up again because the first drag moved the piece.
    User::Drag(User::CenterOf(&piece->Owner()), User::CenterOf(SceneObject::Find("Board/Slot")));
    EXPECT_EQ(dropped, &piece->Owner());
    // With addChild set, the slot becomes the parent, and the piece's pivot changes from its
    // corner to the center so that position (0, 0) puts it in the middle.
    EXPECT_EQ(piece->GetTransform().Parent(), &SceneObject::Find("Board/Slot")->GetTransform());
    EXPECT_EQ(rect->AnchoredPosition(), Vector2(0.0f, 0.0f));
    EXPECT_EQ(rect->Pivot(), Vector2(0.5f, 0.5f));
}

} // namespace
} // namespace Orvane::Tests
