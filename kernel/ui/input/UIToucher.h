#pragma once

#include "engine/ui/UiEvents.h"

namespace Orvane
{

/// Records whether the pointer presses on its object and whether it is over it, in two phases that all
/// instances share: 0 none, 1 began in this frame, 2 goes on, 3 ended in this frame. A 1 or a 3 lasts for the
/// rest of the frame in which it was set. Creating or destroying any instance resets both. Main thread only.
class UIToucher final : public Engine::Component, public Engine::PressHandler, public Engine::HoverHandler
{
public:
    static constexpr int mc_None = 0;
    static constexpr int mc_Began = 1;
    static constexpr int mc_Continuing = 2;
    static constexpr int mc_Ended = 3;

    static bool Down() { return ms_ClickStep == mc_Began; }
    static bool Press() { return ms_ClickStep == mc_Began || ms_ClickStep == mc_Continuing; }
    static bool Up() { return ms_ClickStep == mc_Ended; }
    static bool Enter() { return ms_EnterStep == mc_Began; }
    static bool Within() { return ms_EnterStep == mc_Began || ms_EnterStep == mc_Continuing; }
    static bool Exit() { return ms_EnterStep == mc_Ended; }
    static Engine::Vector3 MousePosition();

    void OnPointerDown(Engine::PointerEvent& event) override;
    void OnPointerUp(Engine::PointerEvent& event) override;
    void OnPointerEnter(Engine::PointerEvent& event) override;
    void OnPointerExit(Engine::PointerEvent& event) override;

private:
    void OnCreate() override { Reset(); }
    void OnDestroy() override { Reset(); }
    void OnLateUpdate() override;
    void OnFocus(bool focused) override;

    static void Reset();

    static inline int ms_ClickStep = mc_None;
    static inline int ms_EnterStep = mc_None;

    ORVANE_TYPE(UIToucher, Engine::Component)
};

/// What game code reads of `UIToucher`'s press phase.
class TouchManager
{
public:
    TouchManager() = delete;

    static bool Down() { return UIToucher::Down(); }
    static bool Press() { return UIToucher::Press(); }
    static bool Up() { return UIToucher::Up(); }
    static Engine::Vector3 MousePosition() { return UIToucher::MousePosition(); }
};

} // namespace Orvane
