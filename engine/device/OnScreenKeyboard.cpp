/*
 * Keeps what was last reported about the keyboard and the safe area in one shared state: each
 * Report overwrites its part, and the getters read it back.
 */
#include "engine/device/OnScreenKeyboard.h"

#include "engine/base/Immortal.h"
#include "engine/render/Screen.h"

namespace Orvane::Engine
{
namespace
{

struct ScreenState
{
    bool keyboardVisible = false;
    Rect keyboardArea;
    std::optional<Rect> safeArea;
};

} // namespace

bool OnScreenKeyboard::IsVisible()
{
    return Immortal<ScreenState>().keyboardVisible;
}

Rect OnScreenKeyboard::Area()
{
    const ScreenState& state = Immortal<ScreenState>();
    // A report of a hidden keyboard may still carry an area, which is stored, so the getter checks
    // visibility itself.
    return state.keyboardVisible ? state.keyboardArea : Rect();
}

void OnScreenKeyboard::Report(bool visible, Rect area)
{
    Immortal<ScreenState>().keyboardVisible = visible;
    Immortal<ScreenState>().keyboardArea = area;
}

Event<bool, int>& NativeTextInput::KeyboardShown()
{
    static Event<bool, int> shown;
    return shown;
}

Rect SafeArea::Get()
{
    // Until an area is reported the fallback is worked out on each call, so it follows the current
    // screen size.
    const auto& area = Immortal<ScreenState>().safeArea;
    return area ? *area
                : Rect{0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

void SafeArea::Report(std::optional<Rect> area)
{
    Immortal<ScreenState>().safeArea = area;
}

} // namespace Orvane::Engine
