/*
 * Turns the primary pointer into click, long-press and hint events for the scene object hit by a
 * physics raycast. `Tick` drives it all through one shared state: a press stores the object under
 * the pointer, holding checks that it is still there, and a release or the press limit consumes
 * it. Each stored target therefore yields a click or a long press, not both.
 */
#include "kernel/ui/input/InputDispatcher.h"

#include "engine/base/Immortal.h"
#include "engine/input/Input.h"
#include "engine/physics/ScenePhysics.h"
#include "engine/render/Camera.h"
#include "engine/scene/FrameTime.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/media/camera/CameraManager.h"
#include "kernel/ui/UILayerManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr int DefaultLayer = 15;

struct DispatchState
{
    bool enable = false;
    /// The hint of the current press has not begun.
    bool once = false;
    bool press = false;
    float pressTime = 0.0f;
    float pressLimit = 3.0f;
    float castDistance = 500.0f;
    int mask = 1 << DefaultLayer;
    Ref<SceneObject> castTarget;
};

DispatchState& State()
{
    return Immortal<DispatchState>();
}

/// The object of the collider under the pointer, if any.
Ref<SceneObject> Cast()
{
    const Ref<Camera> camera = CameraManager::MainCamera();
    if (!camera)
        return nullptr;
    const auto hit = ScenePhysics::Raycast(camera->ScreenPointToRay(Input::PointerPosition()),
                                           State().castDistance, State().mask);
    return hit ? Ref<SceneObject>(&hit->collider->Owner()) : nullptr;
}

} // namespace

void InputDispatcher::Initialize()
{
    State().castTarget = nullptr;
    On();
}

void InputDispatcher::On()
{
    State().enable = true;
}

void InputDispatcher::Off()
{
    State().enable = false;
    LongPress(false);
}

bool InputDispatcher::Enabled()
{
    return State().enable;
}

void InputDispatcher::SetMask(int layer)
{
    // Selects a single layer, replacing the previous mask: layer 8 gives 256. Masking with 31
    // keeps the shift within the width of the integer, so 33 acts as layer 1.
    State().mask = static_cast<int>(1u << (static_cast<unsigned>(layer) & 31u));
}

void InputDispatcher::SetDistance(float distance)
{
    State().castDistance = distance;
}

void InputDispatcher::SetPressLimit(float seconds)
{
    State().pressLimit = seconds;
}

void InputDispatcher::Tick()
{
    DispatchState& state = State();
    if (!state.enable || !CameraManager::ExistMainCamera())
        return;

    if (UILayerManager::CheckUIRaycast())
    {
        // A press that moves over the interface must not click or long-press later.
        if (state.press)
        {
            // Ends the press before the target is dropped, because the closing hint is sent to
            // `castTarget`.
            LongPress(false);
            state.castTarget = nullptr;
        }
        return;
    }

    if (state.press)
    {
        const float elapsed = FrameTime::Now() - state.pressTime;
        if (state.once && elapsed >= mc_PressBegin)
        {
            state.once = false;
            SendHint(true);
        }
        if (elapsed >= state.pressLimit)
        {
            // The hint must end first, since `SendPress` takes the target out of the state. The
            // later release then finds no target and sends no click.
            LongPress(false);
            SendPress();
        }
    }

    if (Input::WasReleased(PointerButton::Primary))
    {
        LongPress(false);
        SendClick();
    }
    else if (Input::WasPressed(PointerButton::Primary))
    {
        LongPress(true);
        CastTarget();
    }
    else if (Input::IsHeld(PointerButton::Primary))
        CheckTarget();
    else
        LongPress(false);
}

void InputDispatcher::LongPress(bool press)
{
    DispatchState& state = State();
    // `once` turns false only when the hint has begun, so a press that ends earlier sends no
    // closing hint.
    if (!press && !state.once && state.press)
        SendHint(false);
    state.once = press;
    state.press = press;
    state.pressTime = FrameTime::Now();
}

void InputDispatcher::CastTarget()
{
    State().castTarget = Cast();
}

void InputDispatcher::CheckTarget()
{
    DispatchState& state = State();
    // Testing `press` first spares the raycast once the press has ended. A press begun on empty
    // space has a null target and is cancelled as soon as the pointer reaches an object.
    if (!state.press || Cast() == state.castTarget)
        return;
    LongPress(false);
    state.castTarget = nullptr;
}

void InputDispatcher::SendClick()
{
    // The target is cleared before the event goes out, so listeners already see a state without
    // it.
    if (const Ref<SceneObject> target = std::exchange(State().castTarget, nullptr))
        EventDispatcher::TriggerEvent(Events::InputEvent::InformClick, target);
}

void InputDispatcher::SendPress()
{
    if (const Ref<SceneObject> target = std::exchange(State().castTarget, nullptr))
        EventDispatcher::TriggerEvent(Events::InputEvent::InformPress, target);
}

void InputDispatcher::SendHint(bool begin)
{
    if (const Ref<SceneObject> target = State().castTarget)
        EventDispatcher::TriggerEvent(Events::InputEvent::InformHint, target, begin);
}

} // namespace Orvane
