#pragma once

#include "engine/ui/UiEvents.h"

namespace Orvane
{

/// Sits on the guide's highlight frame: reports the frame's pointer events to the step, detects a long
/// press, and passes each event on to the target when the target itself lies under the pointer, so that
/// the target reacts as if touched directly.
class GuidePermeatePointer : public Engine::Component,
                             public Engine::PressHandler,
                             public Engine::ClickHandler,
                             public Engine::HoverHandler
{
public:
    using PointerFunc = Engine::Action<Engine::PointerEvent&>;

    /// Ends the press and drops the callbacks; the target stays.
    void Clear();

    void SetTarget(Engine::Ref<Engine::SceneObject> target) { m_Target = target; }
    Engine::Ref<Engine::SceneObject> Target() const { return m_Target; }

    void SetPointerClick(PointerFunc func) { m_PointerClick = std::move(func); }
    void SetPointerDown(PointerFunc func) { m_PointerDown = std::move(func); }
    void SetPointerUp(PointerFunc func) { m_PointerUp = std::move(func); }
    void SetPointerEnter(PointerFunc func) { m_PointerEnter = std::move(func); }
    void SetPointerExit(PointerFunc func) { m_PointerExit = std::move(func); }
    /// Comes once a press has lasted longer than the press interval.
    void SetPointerPress(PointerFunc func) { m_PointerPress = std::move(func); }

    void OnPointerClick(Engine::PointerEvent& eventData) override;
    void OnPointerDown(Engine::PointerEvent& eventData) override;
    void OnPointerUp(Engine::PointerEvent& eventData) override;
    void OnPointerEnter(Engine::PointerEvent& eventData) override;
    void OnPointerExit(Engine::PointerEvent& eventData) override;

protected:
    void OnUpdate() override;

private:
    /// Hands the event to the target when one of the hits at its position is the target itself.
    template <class Handler>
    bool PassPointer(Engine::PointerEvent& eventData, void (Handler::*method)(Engine::PointerEvent&));

    void EndPress();

    bool m_Pressing = false;
    bool m_TargetDown = false;
    float m_PressTime = 0.0f;
    float m_PressInterval = 3.0f;
    PointerFunc m_PointerClick;
    PointerFunc m_PointerDown;
    PointerFunc m_PointerUp;
    PointerFunc m_PointerEnter;
    PointerFunc m_PointerExit;
    PointerFunc m_PointerPress;
    Engine::PointerEvent m_EventData;
    Engine::Ref<Engine::SceneObject> m_Target;

    ORVANE_TYPE(GuidePermeatePointer, Engine::Component, m_PressInterval, m_Target)
};

} // namespace Orvane
