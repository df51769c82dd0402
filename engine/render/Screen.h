#pragma once

#include "engine/math/Vector.h"
#include "engine/render/Picture.h"

namespace Orvane::Engine
{

class RenderTarget;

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

    /// Holds the last frame until the next one is drawn.
    static RenderTarget& Target();

    /// The last frame as the user sees it, which is opaque. Throws when there is no device.
    static Picture Capture();
};

} // namespace Orvane::Engine
