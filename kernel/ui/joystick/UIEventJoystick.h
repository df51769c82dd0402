#pragma once

#include "kernel/ui/joystick/JoystickElement.h"

namespace Orvane
{

/// The prompt's turn about z for a direction, in degrees: left 0, down 90, right 180, up 270.
float JoystickPromptAngle(Engine::Vector2 direction);

/// A joystick that raises "JoystickEvent.Movement" in every frame of a press, with the direction in the plane
/// `m_Plane`, or "JoystickEvent.Stop" while the direction is zero and once at the release. It turns the
/// prompt towards the direction.
class UIEventJoystick final : public JoystickElement
{
public:
    void OnPointerDown(Engine::PointerEvent& event) override;
    void OnPointerUp(Engine::PointerEvent& event) override;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;
    void OnAdjustResolution(int width, int height);

    bool m_Update = false;
    AxisPair m_Plane = AxisPair::XY;
    Engine::Vector2 m_Limit{1.0f};
    Engine::Ref<Engine::Transform> m_Prompt;

    ORVANE_TYPE(UIEventJoystick, JoystickElement, m_Plane, m_Prompt)
};

/// An event joystick whose background is fixed, appears under the finger, or also follows it.
class UIEventVariableJoystick final : public JoystickElement
{
public:
    enum class Mode
    {
        Fixed = 0,
        Floating = 1,
        Movement = 2,
    };

    float MoveThreshold() const { return m_MoveThreshold; }
    void SetMoveThreshold(float threshold) { m_MoveThreshold = std::abs(threshold); }

    /// `Fixed` puts the background back where it was on the first frame and shows it; the others hide it.
    void SetMode(Mode mode);

    void OnPointerDown(Engine::PointerEvent& event) override;
    void OnPointerUp(Engine::PointerEvent& event) override;

protected:
    void HandleInput(float magnitude, Engine::Vector2 normalized, Engine::Vector2 radius,
                     Engine::Ref<Engine::Camera> camera) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnUpdate() override;
    void OnAdjustResolution(int width, int height);

    bool m_Update = false;
    AxisPair m_Plane = AxisPair::XY;
    Mode m_Mode = Mode::Fixed;
    float m_MoveThreshold = 1.0f;
    Engine::Vector2 m_FixedPosition{0.0f};
    Engine::Vector2 m_Limit{1.0f};
    Engine::Ref<Engine::Transform> m_Prompt;
    bool m_Listening = false;

    ORVANE_TYPE(UIEventVariableJoystick, JoystickElement, m_Plane, m_Mode, m_MoveThreshold, m_Prompt)
};
ORVANE_ENUM(UIEventVariableJoystick::Mode, Fixed, Floating, Movement)

} // namespace Orvane
