#pragma once

#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/SceneTest.h"

namespace Orvane::Tests
{

/// Operates the interface through injected input, running the frames that it takes. For any `SceneTest`.
namespace User
{

/// The middle of an object's rectangle, in screen pixels.
Engine::Vector2 CenterOf(Engine::Ref<Engine::SceneObject> object);

void MoveTo(Engine::Vector2 point);
void Press(Engine::Vector2 point);
void Release();
void Click(Engine::Vector2 point);
void Click(Engine::Ref<Engine::SceneObject> object);

/// Presses, moves in equal steps of one frame each, and lets go.
void Drag(Engine::Vector2 from, Engine::Vector2 to, int steps = 5);
void Scroll(Engine::Vector2 point, Engine::Vector2 notches);

void Type(std::string text);
void Hit(Engine::Key key);

} // namespace User

/// An overlay canvas with one unit to the pixel, a raycaster and the event system.
Engine::Ref<Engine::SceneObject> CreateTestCanvas(std::string name = "Canvas");

/// A scene test with such a canvas, on a screen of 540 x 960 that is not really drawn.
class UiTest : public SceneTest
{
protected:
    /// Puts a copy of the template on the canvas, and runs a frame.
    Engine::Ref<Engine::SceneObject> Show(std::string_view json);

    /// The component on the first active object of that name or path.
    template <class T>
    static Engine::Ref<T> Find(std::string_view name)
    {
        return Engine::SceneObject::Find(name)->GetComponent<T>();
    }

    Engine::Ref<Engine::SceneObject> m_Canvas = CreateTestCanvas();
};

} // namespace Orvane::Tests
