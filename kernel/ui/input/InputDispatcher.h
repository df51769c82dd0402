#pragma once

#include "engine/scene/SceneObject.h"

namespace Orvane
{

/// Turns presses on the world into events about the collider under the pointer: "InputEvent.InformClick"
/// when released, "InputEvent.InformPress" when held to the press limit, and "InputEvent.InformHint" with
/// true once a press passes 0.6 s and with false when that press ends. A press over the interface, or one
/// that leaves its object, ends without a click. Main thread only.
class InputDispatcher
{
public:
    /// Seconds of holding before the hint begins.
    static constexpr float mc_PressBegin = 0.6f;

    InputDispatcher() = delete;

    /// Forgets the target and switches on.
    static void Initialize();
    static void Exit() { Off(); }
    static void On();
    /// Also ends a press.
    static void Off();
    static bool Enabled();

    /// The layer that the ray hits, counted modulo 32. 15 by default.
    static void SetMask(int layer);
    static void SetDistance(float distance);
    /// Seconds of holding that make a long press; 3 by default.
    static void SetPressLimit(float seconds);

    /// Once a frame, by its owner.
    static void Tick();

    /// The dispatcher listens to nothing; these keep the owner's calls in one place.
    static void AddListeners() {}
    static void RemoveListeners() {}

private:
    static void LongPress(bool press);
    static void CastTarget();
    static void CheckTarget();
    static void SendClick();
    static void SendPress();
    static void SendHint(bool begin);
};

} // namespace Orvane
