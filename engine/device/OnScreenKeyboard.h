#pragma once

#include "engine/math/Rect.h"

#include <optional>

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
