#pragma once

#include "engine/base/Enum.h"
#include "engine/ui/Control.h"
#include "engine/ui/TextLabel.h"

namespace Orvane
{

/// Spins a UI element about one of its local axes at a constant speed.
class UIRotateAssistor final : public Engine::Component
{
public:
    enum class Axis
    {
        X = 0,
        Y = 1,
        Z = 2,
    };

    void SetClockwise(bool clockwise) { m_Clockwise = clockwise; }
    /// Held within 0.1 to 1000 degrees a second.
    void SetSpeed(float speed);
    /// Goes on from the element's present angle about the new axis.
    void ChangeAxis(Axis axis);

    float Speed() const { return m_Speed; }
    float CurrentAngle() const { return m_CurrentAngle; }

private:
    static constexpr float mc_MinSpeed = 0.1f;
    static constexpr float mc_MaxSpeed = 1000.0f;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    int AxisIndex() const { return static_cast<int>(m_Axis); }

    bool m_Clockwise = false;
    Axis m_Axis = Axis::Z;
    float m_Speed = 200.0f;
    Engine::Ref<Engine::UiRect> m_RectTransform;
    float m_CurrentAngle = 0.0f;
    Engine::Vector3 m_RotationVector{0.0f};

    ORVANE_TYPE(UIRotateAssistor, Engine::Component, m_Clockwise, m_Axis, m_Speed, m_RectTransform)
};
ORVANE_ENUM(UIRotateAssistor::Axis, X, Y, Z)

/// A prize wheel: pending spin tickets, and a turn onto the sector that a result of
/// "UIEvent.TurntableTurning" names, reported when the wheel stops.
class UITurntableAssistor final : public Engine::Component
{
public:
    struct Result
    {
        int id = 0;
        int estimate = 0;
        int award = 0;
    };

    /// Tickets below 1 are ignored.
    void Add(int clickID);
    void Register(Engine::Action<const Result&> turned) { m_Turned = std::move(turned); }
    /// The newest pending ticket; -1 and false without one.
    bool FindLastClickID(int& clickID) const;
    int PendingCount() const { return int(m_ClickIDs.size()); }

private:
    void OnCreate() override;
    void OnDestroy() override { RemoveListeners(); }
    void AddListeners();
    void RemoveListeners();
    void OnTurnClick();
    void Turning(Result result);
    void HandleTurned(const Result& result);
    void ButtonEnabled();
    void ButtonDisabled();

    float m_Time = 5.0f;
    float m_AssistAngle = -3600.0f;
    Engine::Ref<Engine::SceneObject> m_Node;
    Engine::Ref<Engine::Button> m_Button;
    Engine::Ref<Engine::TextLabel> m_Text;
    std::vector<int> m_Indexes{0, 2, 4, 3, 5, 1};
    std::vector<float> m_Angles{0.0f, 60.0f, 120.0f, 180.0f, 240.0f, 300.0f};
    std::vector<int> m_ClickIDs;
    Engine::Action<const Result&> m_Turned;

    ORVANE_TYPE(UITurntableAssistor, Engine::Component, m_Time, m_AssistAngle, m_Node, m_Button, m_Text,
                m_Indexes, m_Angles)
};

} // namespace Orvane
