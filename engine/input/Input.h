#pragma once

#include "engine/base/Event.h"
#include "engine/math/Vector.h"

#include <span>
#include <string>

namespace Orvane::Engine
{

enum class PointerButton
{
    Primary,
    Secondary,
    Middle,
};

/// The keys that have a meaning of their own. What is typed arrives as text.
enum class Key
{
    None,
    /// Also a phone's back key.
    Escape,
    Enter,
    Tab,
    Space,
    Backspace,
    Delete,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    Shift,
    Control,
};

enum class TouchPhase
{
    Began,
    Moved,
    Stationary,
    Ended,
    Canceled,
};

struct Touch
{
    int fingerID = 0;
    Vector2 position;
    /// The movement since the last frame.
    Vector2 delta;
    TouchPhase phase = TouchPhase::Began;

    bool IsOver() const { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
};

/// One step of typing: a key that went down or repeated, or else a piece of text.
struct Keystroke
{
    Key key = Key::None;
    std::string text;
};

/// The pointer, the fingers and the keyboard as they stand for one whole frame. Positions are screen pixels
/// from the bottom left. The primary button also counts as a touch, and the first touch as the pointer with
/// its primary button. Main thread only. Whatever is held or waiting is let go when the main loop shuts
/// down.
class Input
{
public:
    /// The finger of the touch that stands for the primary button.
    static constexpr int mc_PointerFinger = -1;

    static Vector2 PointerPosition();
    /// This frame's turn of the wheel in notches; y is positive away from the user.
    static Vector2 ScrollDelta();

    static bool IsHeld(PointerButton button);
    static bool WasPressed(PointerButton button);
    static bool WasReleased(PointerButton button);

    static bool IsHeld(Key key);
    static bool WasPressed(Key key);
    static bool WasReleased(Key key);

    /// In the order in which they began. A touch is listed for the last time in the frame in which it ends.
    static std::span<const Touch> Touches();

    /// What was typed in this frame, in order.
    static std::span<const Keystroke> Keystrokes();

    /// While text entry is on, the window asks the system for its input method or on-screen keyboard.
    static bool IsTextEntryOn();
    static void SetTextEntry(bool on);

    /// Raised in every frame's input phase, once the state above is that frame's.
    static Event<>& Updated();

    // The window and tests report what happened through these. It shows from the next frame on, in order.
    // What follows a press or a release of the same button or finger waits one more frame, so that even the
    // shortest tap is seen to begin and to end, each at its own place.

    static void SendPointerMove(Vector2 position);
    static void SendButton(PointerButton button, bool down);
    static void SendScroll(Vector2 notches);
    static void SendTouch(int fingerID, TouchPhase phase, Vector2 position);
    /// Sending a held key down again is a repeat.
    static void SendKey(Key key, bool down);
    static void SendText(std::string text);
};

} // namespace Orvane::Engine
