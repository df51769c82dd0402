/*
 * Feeds simulated mouse and touch input into a canvas and checks which objects hear of it, in what
 * order, and what is drawn. Recorders append each event they receive to one shared string, so a
 * whole gesture can be compared as a single line. Hit tests bypass the input and ask the event
 * system directly. The last tests look at the draws of the latest frame instead.
 */
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Control.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "tests/support/UiTest.h"

namespace Orvane::Engine
{
namespace
{

namespace User = Tests::User;

// Shared by the recorders of a test and living longer than any fixture, so the fixture's
// destructor empties it for the next test.
std::string heard;

class Recorder final : public Component, public AllEventsHandler
{
    void Note(std::string_view what) { heard += fmt::format("{}:{} ", Name(), what); }

    void OnPointerDown(PointerEvent&) override { Note("down"); }
    void OnPointerUp(PointerEvent&) override { Note("up"); }
    void OnPointerClick(PointerEvent&) override { Note("click"); }
    void OnPointerEnter(PointerEvent&) override { Note("enter"); }
    void OnPointerExit(PointerEvent&) override { Note("exit"); }
    void OnDragBegin(PointerEvent&) override { Note("begin"); }
    void OnDrag(PointerEvent&) override { Note("drag"); }
    void OnDragEnd(PointerEvent&) override { Note("end"); }
    void OnDrop(PointerEvent& event) override { Note("drop " + event.dragged->Name()); }
    void OnScroll(PointerEvent&) override { Note("scroll"); }

    ORVANE_TYPE(Recorder, Component)
};

class EventsTest : public Tests::UiTest
{
protected:
    ~EventsTest() override { heard.clear(); }

    // The box keeps its default size of 100 by 100, so a center of 100 covers 50 to 150 on that
    // axis.
    Ref<SceneObject> Box(std::string name, Vector2 center)
    {
        const Ref<SceneObject> box = SceneObject::Create(std::move(name), m_Canvas->GetTransform());
        box->AddComponent<Image>();
        box->GetTransform().SetPosition({center, 0.0f});
        return box;
    }

    // Joins the names of the hit objects from front to back: "BA" means that B lies over A.
    static std::string HitsAt(Vector2 point)
    {
        PointerEvent event;
        event.position = point;
        std::vector<UiHit> hits;
        EventSystem::RaycastAll(event, hits);
        std::string names;
        for (const UiHit& hit : hits)
            names += hit.object->Name();
        return names;
    }
};

TEST_F(EventsTest, ClickDragDropAndScrollComeInOrder)
{
    Box("A", {100, 100})->AddComponent<Recorder>();
    Box("B", {300, 100})->AddComponent<Recorder>();

    // A move of 4 pixels still counts as a click. The next one, of 200 pixels, becomes a drag and
    // gives no click.
    User::Drag({100, 100}, {104, 100}, 1);
    EXPECT_EQ(std::exchange(heard, {}), "A:enter A:down A:up A:click ");
    // A hears no second enter, as the pointer never left it. On release the order is up on the
    // source, drop on the target, then end on the source.
    User::Drag({100, 100}, {300, 100}, 1);
    User::Scroll({300, 100}, {0, 1});
    EXPECT_EQ(heard, "A:down A:exit B:enter A:begin A:drag A:up B:drop A A:end B:scroll ");
}

TEST_F(EventsTest, FingersActApartAndACanceledOneDoesNotClick)
{
    Box("A", {100, 100})->AddComponent<Recorder>();
    Box("B", {300, 100})->AddComponent<Recorder>();

    Input::SendTouch(1, TouchPhase::Began, {100, 100});
    Input::SendTouch(2, TouchPhase::Began, {300, 100});
    // The canceled finger still gets its up and exit, so a pressed control can let go, but no
    // click. The other finger is not disturbed by it.
    Input::SendTouch(1, TouchPhase::Canceled, {100, 100});
    Input::SendTouch(2, TouchPhase::Ended, {300, 100});
    StepFrames(5);
    EXPECT_EQ(heard, "A:enter A:down B:enter B:down A:up A:exit B:up B:click B:exit ");
}

TEST_F(EventsTest, HitsFollowOrderMasksAndGroups)
{
    const Ref<SceneObject> a = Box("A", {100, 100});
    const Ref<SceneObject> b = Box("B", {140, 100});
    // A raycaster of its own neither reports B twice nor lifts it out of the sibling order.
    b->AddComponent<Raycaster>();
    EXPECT_EQ(HitsAt({120, 100}), "BA");
    a->GetTransform().SetAsLastSibling();
    EXPECT_EQ(HitsAt({120, 100}), "AB");

    // B keeps its place from 90 to 190 under its new parent, so x 180 hits B alone until the mask
    // cuts it off at A's edge, 150.
    b->GetTransform().SetParent(a->GetTransform());
    EXPECT_EQ(HitsAt({180, 100}), "B");
    a->AddComponent<RectMask>();
    EXPECT_EQ(HitsAt({180, 100}), "");
    a->GetComponent<Image>()->SetRaycastTarget(false);
    EXPECT_EQ(HitsAt({120, 100}), "B");
    // The group on A also covers its child B, whereas switching off the raycast target before
    // affected A's own image alone.
    a->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    EXPECT_EQ(HitsAt({120, 100}), "");
}

TEST_F(EventsTest, AClickMayDestroyTheWholeCanvas)
{
    const Ref<SceneObject> box = Box("A", {100, 100});
    // The canvas, the button and the box go away while the click is still being dispatched, so the
    // dispatch must survive losing its own target.
    box->AddComponent<Button>()->onClick.Add([this] { DestroyNow(m_Canvas); });
    User::Click(box);
    StepFrames();
    EXPECT_FALSE(box);
    EXPECT_TRUE(Graphics::LastDraws().empty());
}

TEST_F(EventsTest, TheDrawnMeshFollowsEveryKindOfChange)
{
    const Ref<SceneObject> box = Box("A", {270, 480});
    // Steps a frame first, so a change made just before is in the mesh. With nothing drawn it
    // returns an empty mesh instead of reading a missing first draw.
    const auto drawn = [] {
        StepFrames();
        return Graphics::LastDraws().empty() ? MeshData() : Graphics::LastDraws().front().mesh->Data();
    };
    // Vertices are relative to the middle of the canvas, where the box sits, so vertex 2 lies at
    // half the size times the scale: 50 at first, 100 at scale 2, then 20 / 2 * 2 = 20 and 40 / 2
    // * 2 = 40.
    EXPECT_EQ(drawn().positions.at(2), Vector3(50, 50, 0));
    box->GetTransform().SetLocalScale(Vector3(2));
    EXPECT_EQ(drawn().positions.at(2), Vector3(100, 100, 0));
    box->GetComponent<UiRect>()->SetSize({20, 40});
    EXPECT_EQ(drawn().positions.at(2), Vector3(20, 40, 0));
    box->GetComponent<Image>()->SetColor(Color::Red);
    EXPECT_EQ(drawn().colors.at(0), Color::Red);
    m_Canvas->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    EXPECT_EQ(drawn().colors.at(0).a, 0.5f);
    box->SetActive(false);
    EXPECT_TRUE(drawn().positions.empty());
}

} // namespace
} // namespace Orvane::Engine
