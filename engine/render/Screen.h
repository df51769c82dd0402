#pragma once

#include "engine/base/Enum.h"
#include "engine/math/Vector.h"
#include "engine/render/Picture.h"

#include <string>

namespace Orvane::Engine
{

class RenderTarget;

/// Which way up the screen is shown, or that it turns with the device within the allowed orientations.
enum class ScreenOrientation
{
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    AutoRotation,
};
ORVANE_ENUM(ScreenOrientation, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation)

/// What the user sees. It has the window's size, or the default size while no window is open.
class Screen
{
public:
    static constexpr int mc_DefaultWidth = 540;
    static constexpr int mc_DefaultHeight = 960;

    static int Width();
    static int Height();
    static Vector2 Size() { return Vector2(Width(), Height()); }

    /// From now on the screen has this many pixels and is stretched over the window, until that is resized.
    static void SetResolution(int width, int height);

    /// The frames a second that the program does not exceed; below 1 it keeps to its own default.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int rate);

    /// How many display refreshes a presented frame waits for; 0 presents at once. Negative counts are 0.
    static int VSyncCount();
    static void SetVSyncCount(int count);

    /// Whether the display may dim and sleep while the program runs, as the system's setting says, or never.
    /// Applied to the display at once and to every window that opens later; the system's setting unless set.
    static bool NeverSleeps();
    static void SetNeverSleeps(bool never);

    /// `AutoRotation` unless set. A fixed orientation is also the only one allowed to turn to.
    static ScreenOrientation Orientation();
    static void SetOrientation(ScreenOrientation orientation);

    /// Which of the four fixed orientations automatic rotation may turn to; all of them unless set. The
    /// platform is told the allowed ones (and, without any, all of them); a desktop window never turns.
    static bool IsAutorotationAllowed(ScreenOrientation orientation);
    static void SetAutorotationAllowed(ScreenOrientation orientation, bool allowed);

    /// The orientations that the platform is told are allowed, by the platform's names, split by spaces.
    static std::string AllowedOrientationNames();

    /// Holds the last frame until the next one is drawn.
    static RenderTarget& Target();

    /// The last frame as the user sees it, which is opaque. Throws when there is no device.
    static Picture Capture();
};

} // namespace Orvane::Engine
