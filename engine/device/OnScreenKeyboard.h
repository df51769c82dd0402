#pragma once

#include "engine/base/Action.h"
#include "engine/base/Event.h"
#include "engine/math/Rect.h"

#include <optional>
#include <string>

namespace Orvane::Engine
{

/// The system keyboard that covers the lower part of a phone's screen, in screen pixels. The platform layer
/// reports it; the desktop has none, so it stays hidden unless a test shows it. Main thread only.
class OnScreenKeyboard
{
public:
    OnScreenKeyboard() = delete;

    static bool IsVisible();
    /// The area it covers; empty while hidden.
    static Rect Area();
    static void Report(bool visible, Rect area = {});
};

/// A text field of the phone's own, drawn by the platform above the app. The desktop draws none: a stand-in
/// keeps the settings and the text, and the keyboard event is raised only by the platform or a test.
class NativeTextInput
{
public:
    enum class ReturnKeyType
    {
        Default,
        Done,
        Send,
        Search,
    };

    /// Raised with whether the keyboard opened and its height in screen pixels.
    static Event<bool, int>& KeyboardShown();

    Action<> returnPressed;
    bool clearButton = true;
    bool manualHideControl = true;
    bool doneButton = true;
    ReturnKeyType returnKeyType = ReturnKeyType::Default;
    std::string text;
};

/// The part of the screen that no notch or bar covers, in screen pixels.
class SafeArea
{
public:
    SafeArea() = delete;

    /// The whole screen unless the platform reported another.
    static Rect Get();
    static void Report(std::optional<Rect> area);
};

} // namespace Orvane::Engine
