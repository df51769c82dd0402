#pragma once

#include "engine/base/Event.h"
#include "engine/render/Screen.h"

#include <string>

struct SDL_Window;
union SDL_Event;

namespace Orvane::Engine
{

/// How a window on a display takes the size it is given.
enum class WindowSize
{
    /// The screen has that size, whatever room the display has, and so has the window where it fits. Where it
    /// does not, the window is scaled down as `FitDisplay` scales it, and the frames are still drawn at that
    /// size and shown scaled; a resize by the user is shown scaled too.
    Exact,
    /// The size is scaled down, keeping its aspect, until the window with its frame fits the usable area of
    /// the display, in the middle of which it is placed. The screen then follows the window's size as the
    /// user changes it.
    FitDisplay,
};

/// The program's window, which brings the graphics device with it and gives the screen its size. Where there
/// is no display it exists off screen, at exactly its size. There is at most one at a time.
class Window
{
public:
    /// Throws `std::runtime_error` when the system has no OpenGL ES 3.1 to offer, and `std::length_error`
    /// when it cannot draw frames of that size.
    explicit Window(const std::string& title, int width = Screen::mc_DefaultWidth,
                    int height = Screen::mc_DefaultHeight, WindowSize sizing = WindowSize::Exact);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    /// Passes what the user has done on to `Input`, and raises the events below.
    void PollEvents();

    /// Shows the last frame; one that drew nothing new is shown again only where the display lost it.
    void Present();

    bool IsMinimized() const { return m_IsMinimized; }

    /// The size of the window on the display, which may differ from the screen's.
    Vector2Int Size() const { return m_Size; }

    /// Why the window is off screen although no one asked for that; empty when it is on a display, or off
    /// screen because `SDL_VIDEODRIVER` said so.
    const std::string& OffScreenReason() const { return m_OffScreenReason; }

    Event<> closeRequested;
    Event<bool> focusChanged;
    Event<bool> minimizedChanged;

private:
    void Open(const std::string& title, int width, int height);
    void FitDisplay();
    void Close();
    void Handle(const SDL_Event& event);
    void HandleWindowEvent(const SDL_Event& event);
    Vector2 PointerOnScreen(int x, int y) const;

    SDL_Window* m_Window = nullptr;
    void* m_Context = nullptr;
    Vector2Int m_Size;
    std::string m_OffScreenReason;
    /// The screen keeps its size when the window changes.
    bool m_FixedScreen = true;
    bool m_IsMinimized = false;
    /// The swap interval the context was last given; -2 until the first frame sets it.
    int m_SwapInterval = -2;
    /// The window's picture is gone or out of date, whether a frame drew or not.
    bool m_Stale = true;
};

} // namespace Orvane::Engine
