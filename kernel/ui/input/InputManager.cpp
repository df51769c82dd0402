/*
 * Answers where in the world the user clicks or touches, and keeps track of who holds the current
 * drag. All methods work on one shared state: two layer masks, the tick switch, the click limiter
 * and the drag with its callback. A position query first picks a screen point from the touches or
 * the pointer, then turns it into a world position, either by a ray against the horizontal mask or
 * by projecting it to a given depth. The tick switch starts off, so the interface check runs only
 * after Initialize has hooked up the events and one of them has turned it on.
 */
#include "kernel/ui/input/InputManager.h"

#include "engine/base/Device.h"
#include "engine/base/Immortal.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "kernel/core/runtime/Utils.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/media/camera/CameraManager.h"
#include "kernel/ui/UILayerManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr int DefaultHorizontalLayer = 11;
constexpr int DefaultEntityFiltLayer = 15;

int LayerBit(int layer)
{
    // The mask with 31 keeps the shift inside the width of the integer: layer 33 gives bit 1 and
    // layer -1 gives bit 31. The shift is done unsigned so that bit 31 is reached without shifting
    // into a sign bit.
    return static_cast<int>(1u << (static_cast<unsigned>(layer) & 31u));
}

struct InputState
{
    bool tick = false;
    int mask = LayerBit(DefaultHorizontalLayer);
    int filtMask = LayerBit(DefaultEntityFiltLayer);
    TouchRegulator regulator;
    Action<> dragOffed;
    bool dragging = false;
    Ref<Object> dragOwner;
};

InputState& State()
{
    return Immortal<InputState>();
}

/// The single touch of this frame, when there is exactly one.
const Touch* SingleTouch()
{
    // The result points into the input system's own list and is not a copy, so use it within the
    // frame. Two fingers give null, which keeps a pinch from counting as a click.
    const std::span<const Touch> touches = Input::Touches();
    return touches.size() == 1 ? &touches.front() : nullptr;
}

bool IsStillTouching(const Touch& touch)
{
    return touch.phase == TouchPhase::Began || touch.phase == TouchPhase::Moved ||
           touch.phase == TouchPhase::Stationary;
}

/// Where a click that ended in this frame was, on phones and on the desktop.
std::optional<Vector2> ReleasedPoint()
{
    if (Device::IsPhone())
    {
        // Lifting one finger while another is still listed finds nothing, because the list then
        // holds two touches.
        const Touch* touch = SingleTouch();
        if (touch && touch->phase == TouchPhase::Ended)
            return touch->position;
        return std::nullopt;
    }
    if (Input::WasReleased(PointerButton::Primary))
        return Input::PointerPosition();
    return std::nullopt;
}

bool Found(bool found, Vector3 position, Vector3& worldPos)
{
    // Writing zero on failure keeps an older position from surviving in the caller's variable.
    worldPos = found ? position : Vector3(0.0f);
    return found;
}

Vector3 AtDepth(const Camera& camera, Vector2 point, float z)
{
    return camera.ScreenToWorldPoint(Vector3(point.x, point.y, z));
}

Vector3 YZero(Vector3 position)
{
    position.y = 0.0f;
    return position;
}

} // namespace

void InputManager::Initialize()
{
    EventDispatcher::AddEventListener(Events::InputEvent::TickOn, Action(&InputManager::TickOn));
    EventDispatcher::AddEventListener(Events::InputEvent::TickOff, Action(&InputManager::TickOff));
}

void InputManager::Exit()
{
    EventDispatcher::RemoveEventListener(Events::InputEvent::TickOn, Action(&InputManager::TickOn));
    EventDispatcher::RemoveEventListener(Events::InputEvent::TickOff, Action(&InputManager::TickOff));
}

void InputManager::TickOn()
{
    State().tick = true;
}

void InputManager::TickOff()
{
    State().tick = false;
}

void InputManager::Tick()
{
    if (State().tick && CameraManager::ExistMainCamera())
        UILayerManager::CheckUIRaycast();
}

void InputManager::SetHorizontalMask(int layer)
{
    State().mask = LayerBit(layer);
}

int InputManager::HorizontalMask()
{
    return State().mask;
}

void InputManager::SetEntityFiltMask(int layer)
{
    State().filtMask = LayerBit(layer);
}

int InputManager::EntityFiltMask()
{
    return State().filtMask;
}

bool InputManager::CheckEntityFilt(const Ref<Camera>&)
{
    return false;
}

void InputManager::SetDetectionPeriod(float period)
{
    State().regulator.SetPeriod(period);
}

void InputManager::DragOn(Ref<Object> obj)
{
    // A running drag is not handed over: a second call changes nothing, even from the object that
    // already owns it.
    if (!obj || IsDragging())
        return;
    State().dragging = true;
    State().dragOwner = obj;
}

void InputManager::DragOff()
{
    // The drag is cleared before the callback runs, so the callback sees no drag and may start a
    // new one with DragOn.
    UnsetDrag();
    // The slot is emptied before the call, not after it, so that a callback registered from inside
    // the running one is kept for the next drag.
    const Action<> callback = std::exchange(State().dragOffed, nullptr);
    callback();
}

void InputManager::UnsetDrag()
{
    State().dragging = false;
    State().dragOwner = nullptr;
}

bool InputManager::IsDragging()
{
    return State().dragging;
}

bool InputManager::IsDragging(const Ref<Object>& obj)
{
    // False when nobody drags as well as when the asker is the owner, so a false answer does not
    // mean that a drag is under way.
    return State().dragging && State().dragOwner != obj;
}

void InputManager::RegisterDragOffed(Action<> callback)
{
    State().dragOffed = std::move(callback);
}

bool InputManager::DetectionClickPosition(const Ref<Camera>& camera, Vector3& worldPos)
{
    worldPos = Vector3(0.0f);
    const std::optional<Vector2> point = ReleasedPoint();
    // IsReady has to come last because a true answer spends the period; frames without a camera or
    // a click must not use it up. It is spent before the ray is cast, so with a period of 0.5 a
    // click at 10.0 that hits nothing still blocks one at 10.3.
    if (!camera || !point || !State().regulator.IsReady())
        return false;
    return Utils::IsCameraRaycast(camera, *point, State().mask, worldPos);
}

bool InputManager::DetectionClickWorldPosition(const Ref<Camera>& camera, float z, Vector3& worldPos)
{
    // Without a camera the point stays empty, which also keeps the next line from dereferencing
    // the camera.
    const std::optional<Vector2> point = camera ? ReleasedPoint() : std::nullopt;
    return Found(point.has_value(), point ? AtDepth(*camera, *point, z) : Vector3(0.0f), worldPos);
}

bool InputManager::DetectionClickWorldPosition(float z, Vector3& worldPos)
{
    return DetectionClickWorldPosition(CameraManager::MainCamera(), z, worldPos);
}

bool InputManager::AlwaysClickWorldPosition(const Ref<Camera>& camera, float z, Vector3& worldPos)
{
    std::optional<Vector2> point;
    if (!camera)
        point = std::nullopt;
    else if (Device::IsPhone())
    {
        // A touch that ended in this frame is left out here, whereas ReleasedPoint accepts only
        // that phase, so on a phone the two kinds of query do not both find the same touch in one
        // frame.
        if (const Touch* touch = SingleTouch(); touch && IsStillTouching(*touch))
            point = touch->position;
    }
    else if (Input::WasPressed(PointerButton::Primary) || Input::IsHeld(PointerButton::Primary))
        point = Input::PointerPosition();

    return Found(point.has_value(), point ? AtDepth(*camera, *point, z) : Vector3(0.0f), worldPos);
}

bool InputManager::AlwaysClickWorldPosition(float z, Vector3& worldPos)
{
    return AlwaysClickWorldPosition(CameraManager::MainCamera(), z, worldPos);
}

bool InputManager::TryConvertPosition(const Ref<Camera>& camera, Vector3& worldPos)
{
    worldPos = Vector3(0.0f);
    if (!camera)
        return false;

    // On the desktop no button is needed; hovering is enough. On phones this value is replaced by
    // the first touch, whatever its phase and however many fingers are down.
    Vector2 point = Input::PointerPosition();
    if (Device::IsPhone())
    {
        const std::span<const Touch> touches = Input::Touches();
        if (touches.empty())
            return false;
        point = touches.front().position;
    }
    return Utils::IsCameraRaycast(camera, point, State().mask, worldPos);
}

bool InputManager::ScreenCenterPosition(const Ref<Camera>& camera, Vector3& worldPos)
{
    worldPos = Vector3(0.0f);
    return camera && Utils::IsCameraRaycast(camera, Screen::Size() * 0.5f, State().mask, worldPos);
}

Vector3 InputManager::GetClickWorldPosition()
{
    Vector3 worldPos;
    // The answer can be dropped because worldPos is zeroed before any early return. Callers
    // therefore cannot tell a failure from a hit at the origin.
    TryConvertPosition(CameraManager::MainCamera(), worldPos);
    return worldPos;
}

Vector3 InputManager::GetClickWorldPositionYZero()
{
    return YZero(GetClickWorldPosition());
}

Vector3 InputManager::GetScreenCenterWorldPosition()
{
    Vector3 worldPos;
    ScreenCenterPosition(CameraManager::MainCamera(), worldPos);
    return worldPos;
}

Vector3 InputManager::GetScreenCenterWorldPositionYZero()
{
    return YZero(GetScreenCenterWorldPosition());
}

} // namespace Orvane
