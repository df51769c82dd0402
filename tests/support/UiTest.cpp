/*
 * Plays a user's part by queueing input and then running a frame, so that the interface has
 * reacted by the time a call returns. The larger gestures are made of the small ones: a click is a
 * press and a release, and a drag puts moves between them. Show supplies the objects to act on, as
 * copies of a template below the test's canvas.
 */
#include "tests/support/UiTest.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace Orvane::Tests
{

using namespace Engine;

using Engine::Input;
using Engine::Ref;
using Engine::SceneObject;
using Engine::Vector2;

namespace
{

// StepFrames is protected in SceneTest; the using declaration makes it public here for the free
// functions. The type is only named, as it has no test body and cannot be created.
struct Frames : SceneTest
{
    using SceneTest::StepFrames;
};

} // namespace

Vector2 User::CenterOf(Ref<SceneObject> object)
{
    // Brings the canvases up to date first, since the corners may be asked for before a frame has
    // laid them out.
    Engine::Canvas::UpdateAll();
    const auto corners = object->GetComponent<Engine::UiRect>()->WorldCorners();
    // Corners 0 and 2 lie opposite each other, so their mean is the middle, also of a rotated
    // rectangle.
    return Engine::WorldToScreen((corners[0] + corners[2]) * 0.5f,
                                 object->GetComponentInParent<Engine::Canvas>()->EventCamera());
}

void User::MoveTo(Vector2 point)
{
    Input::SendPointerMove(point);
    Frames::StepFrames();
}

void User::Press(Vector2 point)
{
    Input::SendPointerMove(point);
    Input::SendButton(Engine::PointerButton::Primary, true);
    Frames::StepFrames();
}

void User::Release()
{
    Input::SendButton(Engine::PointerButton::Primary, false);
    Frames::StepFrames();
}

void User::Click(Vector2 point)
{
    Press(point);
    Release();
}

void User::Click(Ref<SceneObject> object)
{
    Click(CenterOf(object));
}

void User::Drag(Vector2 from, Vector2 to, int steps)
{
    Press(from);
    // Starts at 1, as the press has already put the pointer at `from`. With 5 steps the moves
    // reach 0.2, 0.4, 0.6, 0.8 and 1 of the way, so the last one lands on `to` before the release.
    for (int step = 1; step <= steps; ++step)
        MoveTo(Engine::LerpClamped(from, to, float(step) / float(steps)));
    Release();
}

void User::Scroll(Vector2 point, Vector2 notches)
{
    Input::SendPointerMove(point);
    Input::SendScroll(notches);
    Frames::StepFrames();
}

void User::Type(std::string text)
{
    Input::SendText(std::move(text));
    Frames::StepFrames();
}

void User::Hit(Engine::Key key)
{
    // Down and up get a frame each, so that the key is seen held for one frame.
    for (const bool down : {true, false})
    {
        Input::SendKey(key, down);
        Frames::StepFrames();
    }
}

Ref<SceneObject> CreateTestCanvas(std::string name)
{
    const Ref<SceneObject> canvas = SceneObject::Create(std::move(name));
    canvas->AddComponent<Engine::Canvas>();
    canvas->AddComponent<Engine::Raycaster>();
    canvas->AddComponent<Engine::EventSystem>();
    return canvas;
}

Ref<SceneObject> UiTest::Show(std::string_view json)
{
    const Ref<SceneObject> original = Template(json);
    const Ref<SceneObject> copy = Instantiate(original, m_Canvas->GetTransform());
    copy->SetName(original->Name());
    StepFrames();
    return copy;
}

} // namespace Orvane::Tests
