#pragma once

#include "engine/base/Event.h"
#include "engine/render/Screen.h"

#include <string>

struct SDL_Window;
union SDL_Event;

namespace Orvane::Engine
{

/// The program's window, which brings the graphics device with it and gives the screen its size. Where there
/// is no display it exists off screen. There is at most one at a time.
class Window
{
public:
    /// Throws `std::runtime_error` when the system has no OpenGL ES 3.1 to offer.
    explicit Window(const std::string& title, int width = Screen::mc_DefaultWidth,
                    int height = Screen::mc_DefaultHeight);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    /// Passes what the user has done on to `Input`, and raises the events below.
    void PollEvents();

    /// Shows the last frame.
    void Present();

    bool IsMinimized() const { return m_IsMinimized; }

    /// Why the window is off screen although no one asked for that; empty when it is on a display, or off
    /// screen because `SDL_VIDEODRIVER` said so.
    const std::string& OffScreenReason() const { return m_OffScreenReason; }

    Event<> closeRequested;
    Event<bool> focusChanged;
    Event<bool> minimizedChanged;

private:
    void Open(const std::string& title, int width, int height);
    void Close();
    void Handle(const SDL_Event& event);
    void HandleWindowEvent(const SDL_Event& event);
    Vector2 PointerOnScreen(int x, int y) const;

    SDL_Window* m_Window = nullptr;
    void* m_Context = nullptr;
    Vector2Int m_Size;
    std::string m_OffScreenReason;
    bool m_IsMinimized = false;
    /// The swap interval the context was last given; -2 until the first frame sets it.
    int m_SwapInterval = -2;
};

} // namespace Orvane::Engine
