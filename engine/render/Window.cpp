#include "engine/render/Window.h"

#include "engine/input/Input.h"
#include "engine/render/DisplayProbe.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTarget.h"

#include <GLES3/gl31.h>
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <link.h>
#include <set>
#include <stdexcept>
#include <thread>

namespace Orvane::Engine
{
namespace
{

/// How long the display has to answer the opening of a connection.
constexpr std::chrono::seconds mc_DisplayAnswerLimit{3};

/// A display that answers may still turn the window system's start away for a moment, as a server does while
/// it resets after its last client has gone, which a busy machine draws out. On a display that answered, the
/// start is tried 3 times in all, a second apart, before the window goes off screen.
constexpr int mc_StartTries = 3;
constexpr std::chrono::seconds mc_StartRetryPause{1};

void Require(bool succeeded)
{
    if (!succeeded)
        throw std::runtime_error(fmt::format("cannot open a window: {}", SDL_GetError()));
}

/// Starts the video on that driver and no other; gives why it did not start, in the window system's words.
std::string StartDriver(const char* driver)
{
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
    SDL_ClearError();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
        return {};
    const std::string error = SDL_GetError();
    return error.empty() ? fmt::format("the {} video driver did not start", driver) : error;
}

/// One try on the display that answered, and on the Wayland display where one is set; gives the display's
/// error when neither starts.
std::string StartOnDisplays(bool wayland)
{
    std::string error = StartDriver("x11");
    if (!error.empty() && wayland && StartDriver("wayland").empty())
        error.clear();
    return error;
}

/// Starts the video on the display, or else off screen; gives the reason when it is off screen and that was
/// not asked for.
std::string StartVideo()
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, Screen::NeverSleeps() ? "0" : "1");
    // Through EGL, which is what the GL functions that we link talk to.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    const char* const asked = SDL_getenv("SDL_VIDEODRIVER");
    const char* const x11 = SDL_getenv("DISPLAY");
    const char* const wayland = SDL_getenv("WAYLAND_DISPLAY");
    const bool chosen = asked && *asked;
    std::string reason = "no display is set (DISPLAY and WAYLAND_DISPLAY are empty)";
    // The X driver comes first, and it waits for the display's answer without a limit.
    const XDisplayAnswer x11Answer = x11 && *x11 && (!chosen || std::string_view(asked) == "x11")
                                         ? AskXDisplay(x11, mc_DisplayAnswerLimit)
                                         : XDisplayAnswer{};
    if (x11Answer.answered)
    {
        std::string error;
        for (int tries = 1;; ++tries)
        {
            error = StartOnDisplays(!chosen && wayland && *wayland);
            if (error.empty())
                return {};
            if (tries == mc_StartTries)
                break;
            std::this_thread::sleep_for(mc_StartRetryPause);
        }
        // The video driver gives its own words for a display that turned it away; the display's are the
        // reason.
        reason = fmt::format("the window could not be made on the display {} (DISPLAY), which answers: {} "
                             "({} tries)",
                             x11, x11Answer.refusal.empty() ? error : x11Answer.refusal, mc_StartTries);
    }
    else
    {
        const bool x11Silent = x11 && *x11 && (!chosen || std::string_view(asked) == "x11");
        if (x11Silent && wayland && *wayland && !chosen)
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
        if ((x11 && *x11 && !x11Silent) || (wayland && *wayland))
        {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
            {
                // Without an answer from the display the video may still start on a driver that shows
                // nothing.
                const std::string_view driver = SDL_GetCurrentVideoDriver();
                if (driver == "x11" || driver == "wayland" || chosen)
                    return {};
                SDL_QuitSubSystem(SDL_INIT_VIDEO);
            }
        }
        if (x11 && *x11)
            reason = fmt::format("the display {} (DISPLAY) does not answer", x11);
        else if (wayland && *wayland)
            reason = fmt::format("the display {} (WAYLAND_DISPLAY) does not answer", wayland);
        else if (chosen)
        {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
                return {};
        }
    }
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    Require(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0);
    return reason;
}

/// The files of the shared objects now loaded in the process.
std::set<std::string> LoadedObjects()
{
    std::set<std::string> objects;
    dl_iterate_phdr(
        [](dl_phdr_info* object, std::size_t, void* found) {
            if (object->dlpi_name && *object->dlpi_name)
                static_cast<std::set<std::string>*>(found)->insert(object->dlpi_name);
            return 0;
        },
        &objects);
    return objects;
}

/// Keeps what the video and the graphics driver loaded until the process ends. They would otherwise be
/// unloaded with the last window, while the caches that their globals hold are still allocated: the memory
/// is then lost for good, and a later window loads them all again.
void KeepLoaded(const std::set<std::string>& before)
{
    for (const std::string& object : LoadedObjects())
    {
        if (before.contains(object))
            continue;
        // Asking again for a loaded object with this flag marks it as never to be unloaded; the call's own
        // reference is given back at once.
        if (void* handle = dlopen(object.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE))
            dlclose(handle);
    }
}

void SendKey(SDL_Keycode code, bool down)
{
    static constexpr std::pair<SDL_Keycode, Key> Keys[] = {
        {SDLK_ESCAPE, Key::Escape},       {SDLK_AC_BACK, Key::Escape}, {SDLK_RETURN, Key::Enter},
        {SDLK_KP_ENTER, Key::Enter},      {SDLK_TAB, Key::Tab},        {SDLK_SPACE, Key::Space},
        {SDLK_BACKSPACE, Key::Backspace}, {SDLK_DELETE, Key::Delete},  {SDLK_LEFT, Key::Left},
        {SDLK_RIGHT, Key::Right},         {SDLK_UP, Key::Up},          {SDLK_DOWN, Key::Down},
        {SDLK_HOME, Key::Home},           {SDLK_END, Key::End},        {SDLK_LSHIFT, Key::Shift},
        {SDLK_RSHIFT, Key::Shift},        {SDLK_LCTRL, Key::Control},  {SDLK_RCTRL, Key::Control}};
    for (const auto& [known, key] : Keys)
    {
        if (known == code)
            Input::SendKey(key, down);
    }
}

void SendButton(Uint8 button, bool down)
{
    switch (button)
    {
    case SDL_BUTTON_LEFT:
        return Input::SendButton(PointerButton::Primary, down);
    case SDL_BUTTON_RIGHT:
        return Input::SendButton(PointerButton::Secondary, down);
    case SDL_BUTTON_MIDDLE:
        return Input::SendButton(PointerButton::Middle, down);
    }
}

void SendTouch(const SDL_TouchFingerEvent& finger, TouchPhase phase)
{
    const int fingerID = static_cast<int>(finger.fingerId & std::numeric_limits<int>::max());
    Input::SendTouch(fingerID, phase, Vector2(finger.x, 1.0f - finger.y) * Screen::Size());
}

} // namespace

Window::Window(const std::string& title, int width, int height, WindowSize sizing)
    : m_Size(width, height), m_FixedScreen(sizing == WindowSize::Exact)
{
    const std::set<std::string> loaded = LoadedObjects();
    m_OffScreenReason = StartVideo();
    try
    {
        Open(title, width, height);
        KeepLoaded(loaded);
        Gpu::Attach();
        const int largest = std::min(Gpu::MaxTextureSize(), Picture::mc_LargestSide);
        if (width > largest || height > largest)
            throw std::length_error(
                fmt::format("cannot draw frames of {}x{}: the largest side that this renderer draws is {}",
                            width, height, largest));
    }
    catch (...)
    {
        Gpu::Detach();
        Close();
        throw;
    }
    Screen::SetResolution(width, height);
    FitDisplay();
}

Window::~Window()
{
    Gpu::Detach();
    Close();
}

void Window::Open(const std::string& title, int width, int height)
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
        SDL_GL_SetAttribute(channel, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    m_Window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    Require(m_Window);
    m_Context = SDL_GL_CreateContext(m_Window);
    Require(m_Context);
}

void Window::FitDisplay()
{
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    const int display = SDL_GetWindowDisplayIndex(m_Window);
    SDL_Rect usable{};
    if (driver == "offscreen" || display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0)
        return;
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    // The window manager tells the frame's size once it has framed the window, which takes a moment.
    constexpr int FrameChecks = 40;
    constexpr Uint32 FrameCheckDelay = 5;
    for (int check = 0; check < FrameChecks; ++check)
    {
        SDL_PumpEvents();
        if (SDL_GetWindowBordersSize(m_Window, &top, &left, &bottom, &right) == 0 &&
            top + left + bottom + right > 0)
            break;
        top = left = bottom = right = 0;
        SDL_Delay(FrameCheckDelay);
    }
    const Vector2 room(usable.w - left - right, usable.h - top - bottom);
    const float scale =
        std::min({1.0f, room.x / static_cast<float>(m_Size.x), room.y / static_cast<float>(m_Size.y)});
    const Vector2Int size(std::max(1, static_cast<int>(std::floor(m_Size.x * scale))),
                          std::max(1, static_cast<int>(std::floor(m_Size.y * scale))));
    SDL_SetWindowSize(m_Window, size.x, size.y);
    SDL_SetWindowPosition(m_Window, usable.x + left + (static_cast<int>(room.x) - size.x) / 2,
                          usable.y + top + (static_cast<int>(room.y) - size.y) / 2);
    m_Size = size;
    if (!m_FixedScreen)
        Screen::SetResolution(size.x, size.y);
    // The window's drawable keeps the size that it had when the context was made current until the next
    // swap: without one here the first frame would be laid out for the size before the fit.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(m_Window);
}

void Window::Close()
{
    if (m_Context)
        SDL_GL_DeleteContext(m_Context);
    if (m_Window)
        SDL_DestroyWindow(m_Window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::PollEvents()
{
    if (Input::IsTextEntryOn() != static_cast<bool>(SDL_IsTextInputActive()))
        (Input::IsTextEntryOn() ? SDL_StartTextInput : SDL_StopTextInput)();
    for (SDL_Event event; SDL_PollEvent(&event);)
        Handle(event);
}

void Window::Handle(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_QUIT:
        return closeRequested.Raise();
    case SDL_WINDOWEVENT:
        return HandleWindowEvent(event);
    case SDL_MOUSEMOTION:
        return Input::SendPointerMove(PointerOnScreen(event.motion.x, event.motion.y));
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        Input::SendPointerMove(PointerOnScreen(event.button.x, event.button.y));
        return SendButton(event.button.button, event.type == SDL_MOUSEBUTTONDOWN);
    case SDL_MOUSEWHEEL:
        return Input::SendScroll({event.wheel.preciseX, event.wheel.preciseY});
    case SDL_FINGERDOWN:
        return SendTouch(event.tfinger, TouchPhase::Began);
    case SDL_FINGERMOTION:
        return SendTouch(event.tfinger, TouchPhase::Moved);
    case SDL_FINGERUP:
        return SendTouch(event.tfinger, TouchPhase::Ended);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return SendKey(event.key.keysym.sym, event.type == SDL_KEYDOWN);
    case SDL_TEXTINPUT:
        return Input::SendText(event.text.text);
    }
}

void Window::HandleWindowEvent(const SDL_Event& event)
{
    switch (event.window.event)
    {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
        m_Stale = true;
        return;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        m_Stale = true;
        if (const Vector2Int size(event.window.data1, event.window.data2);
            std::exchange(m_Size, size) != size && !m_FixedScreen)
            Screen::SetResolution(size.x, size.y);
        return;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        return focusChanged.Raise(true);
    case SDL_WINDOWEVENT_FOCUS_LOST:
        return focusChanged.Raise(false);
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
        const bool minimized = event.window.event == SDL_WINDOWEVENT_MINIMIZED;
        if (std::exchange(m_IsMinimized, minimized) != minimized)
            minimizedChanged.Raise(minimized);
    }
}

Vector2 Window::PointerOnScreen(int x, int y) const
{
    return Vector2(x, m_Size.y - 1 - y) * Screen::Size() / Vector2(m_Size);
}

void Window::Present()
{
    if (!Graphics::LastFrameDrew() && !m_Stale && m_SwapInterval == Screen::VSyncCount())
        return;
    m_Stale = false;
    Vector2Int size;
    SDL_GL_GetDrawableSize(m_Window, &size.x, &size.y);
    RenderTarget& frame = Screen::Target();
    frame.Activate();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, frame.Width(), frame.Height(), 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    if (m_SwapInterval != Screen::VSyncCount() && SDL_GL_SetSwapInterval(Screen::VSyncCount()) == 0)
        m_SwapInterval = Screen::VSyncCount();
    SDL_GL_SwapWindow(m_Window);
}

} // namespace Orvane::Engine
