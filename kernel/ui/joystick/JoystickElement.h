#pragma once

#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "kernel/core/math/AxisPair.h"

namespace Orvane
{

/// An on-screen joystick: a background with a handle that follows the finger. The input is the finger's
/// offset from the background's centre in background radii, with a dead zone, the rim as its limit, an
/// optional axis lock and optional snapping of each axis to -1, 0 or 1. Without a canvas or a background it
/// does nothing.
class JoystickElement : public Engine::Component, public Engine::PressHandler, public Engine::DragHandler
{
public:
    enum class Axis
    {
        Both = 0,
        Horizontal = 1,
        Vertical = 2,
    };

    float Horizontal() const;
    float Vertical() const;
    Engine::Vector2 Direction() const { return {Horizontal(), Vertical()}; }

    float HandleRange() const { return m_HandleRange; }
    void SetHandleRange(float range) { m_HandleRange = std::abs(range); }
    float Deadzone() const { return m_Deadzone; }
    void SetDeadzone(float deadzone) { m_Deadzone = std::abs(deadzone); }

    void OnDrag(Engine::PointerEvent& event) override;
    void OnPointerDown(Engine::PointerEvent& event) override;
    void OnPointerUp(Engine::PointerEvent& event) override;

protected:
    /// Turns the raw input into the final one; the base applies the dead zone and the rim.
    virtual void HandleInput(float magnitude, Engine::Vector2 normalized, Engine::Vector2 radius,
                             Engine::Ref<Engine::Camera> camera);
    void OnCreate() override;

    void BackgroundShow() { SetShown(m_Background, true); }
    void BackgroundHide() { SetShown(m_Background, false); }
    void HandleShow() { SetShown(m_Handle, true); }
    void HandleHide() { SetShown(m_Handle, false); }

    /// The anchored position that puts the background's centre under a screen point; zero when that fails.
    Engine::Vector2 ScreenToAnchored(Engine::Vector2 screenPoint);
    void SetBackgroundAnchored(Engine::Vector2 position);
    Engine::Vector2 GetBackgroundAnchored() const;
    void AccumulationBackgroundAnchored(Engine::Vector2 difference);
    /// Pulls the background along behind a finger that is more than `threshold` radii out.
    void FollowFinger(float magnitude, Engine::Vector2 normalized, Engine::Vector2 radius, float threshold);

    bool m_FastH = false;
    bool m_FastV = false;
    Axis m_Axis = Axis::Both;
    float m_HandleRange = 1.0f;
    float m_Deadzone = 0.0f;
    Engine::Ref<Engine::UiRect> m_Background;
    Engine::Ref<Engine::UiRect> m_Handle;
    Engine::Ref<Engine::UiRect> m_Rect;
    Engine::Ref<Engine::Canvas> m_Canvas;
    Engine::Ref<Engine::Camera> m_Camera;
    Engine::Vector2 m_Input{0.0f};

private:
    static void SetShown(const Engine::Ref<Engine::UiRect>& rect, bool shown);
    float Snap(float value, bool horizontal) const;

    ORVANE_TYPE(JoystickElement, Engine::Component, m_FastH, m_FastV, m_Axis, m_HandleRange, m_Deadzone,
                m_Background, m_Handle, m_Canvas)
};
ORVANE_ENUM(JoystickElement::Axis, Both, Horizontal, Vertical)

/// A joystick whose background stays where the template put it.
class FixedJoystick final : public JoystickElement
{
    ORVANE_TYPE(FixedJoystick, JoystickElement)
};

/// A joystick whose background appears under the finger and is pulled along beyond the threshold.
class MovementJoystick final : public JoystickElement
{
public:
    float MoveThreshold() const { return m_MoveThreshold; }
    void SetMoveThreshold(float threshold) { m_MoveThreshold = std::abs(threshold); }

    void OnPointerDown(Engine::PointerEvent& event) override;
    void OnPointerUp(Engine::PointerEvent& event) override;

protected:
    void HandleInput(float magnitude, Engine::Vector2 normalized, Engine::Vector2 radius,
                     Engine::Ref<Engine::Camera> camera) override;

private:
    void OnStart() override;

    float m_MoveThreshold = 1.0f;

    ORVANE_TYPE(MovementJoystick, JoystickElement, m_MoveThreshold)
};

} // namespace Orvane
