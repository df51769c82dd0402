/*
 * Ties three joystick events to this component for as long as it listens. Only the movement event
 * passes anything on; the start and stop handlers are empty.
 */
#include "game/movement/JoystickSteer.h"

#include "game/core/lifecycle/StaticManageSystem.h"
#include "kernel/events/EventDispatcher.h"

namespace Orvane
{

void JoystickSteer::SteerMovement(Engine::Vector3 direction)
{
    // A zero vector is dropped here, so it never replaces a heading handed over earlier.
    if (direction != Engine::Vector3(0.0f))
        StaticParamUtils::InformSteer(direction);
}

void JoystickSteer::AddListeners()
{
    EventDispatcher::AddEventListener(Events::JoystickEvent::Movement, {this, &JoystickSteer::SteerMovement});
    EventDispatcher::AddEventListener(Events::JoystickEvent::Start, {this, &JoystickSteer::SteerStart});
    EventDispatcher::AddEventListener(Events::JoystickEvent::Stop, {this, &JoystickSteer::SteerStop});
}

void JoystickSteer::RemoveListeners()
{
    // Each removal names the same event, object and method as its registration, so the two lists
    // must change together.
    EventDispatcher::RemoveEventListener(Events::JoystickEvent::Movement,
                                         {this, &JoystickSteer::SteerMovement});
    EventDispatcher::RemoveEventListener(Events::JoystickEvent::Start, {this, &JoystickSteer::SteerStart});
    EventDispatcher::RemoveEventListener(Events::JoystickEvent::Stop, {this, &JoystickSteer::SteerStop});
}

} // namespace Orvane
