#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace Orvane
{

/// Hands the on-screen joystick's heading to steering: each non-zero "JoystickEvent.Movement" vector becomes
/// the frame's steer direction, and a later one in the same frame replaces it. Listens from the scene's start
/// until its object is destroyed.
class JoystickSteer final : public Engine::Component
{
public:
    void SteerMovement(Engine::Vector3 direction);
    void SteerStart() {}
    void SteerStop() {}

private:
    void OnStart() override { AddListeners(); }
    void OnDestroy() override { RemoveListeners(); }

    void AddListeners();
    void RemoveListeners();

    bool m_KeyboardControl = true;

    ORVANE_TYPE(JoystickSteer, Engine::Component, m_KeyboardControl)
};

} // namespace Orvane
