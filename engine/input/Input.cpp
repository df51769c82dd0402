/*
 * Turns queued input reports into a state that stands still for a whole frame. The Send functions
 * append to a queue; in the input phase BeginFrame wipes the last frame's edges and applies
 * reports from the front until one refuses, and then the listeners run. A report refuses when it
 * would hide a press, release or touch phase already shown in this frame, and everything behind it
 * waits too, which keeps the order. The primary button and the fingers share one touch path, so
 * both drive the same pointer.
 */
#include "engine/input/Input.h"

#include "engine/base/AtLoad.h"
#include "engine/base/Immortal.h"
#include "engine/scene/MainLoop.h"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <variant>

namespace Orvane::Engine
{
namespace
{

struct Switch
{
    bool held = false;
    bool pressed = false;
    bool released = false;

    bool HasChanged() const { return pressed || released; }
    void Settle() { pressed = released = false; }

    // The edges are worked out against the old held value, so held must be written last. They
    // accumulate: a key that goes down and up in one frame ends with pressed and released both
    // true and held false.
    void Set(bool down)
    {
        pressed |= down && !held;
        released |= !down && held;
        held = down;
    }
};

struct PointerReport
{
    Vector2 position;
};

struct ButtonReport
{
    PointerButton button;
    bool down;
};

struct ScrollReport
{
    Vector2 notches;
};

struct KeyReport
{
    Key key;
    bool down;
};

using Report = std::variant<PointerReport, ButtonReport, ScrollReport, KeyReport, Touch, Keystroke>;

struct State
{
    std::deque<Report> reports;
    Vector2 pointer;
    Vector2 scroll;
    std::map<PointerButton, Switch> buttons;
    std::map<Key, Switch> keys;
    std::vector<Touch> touches;
    std::vector<Keystroke> keystrokes;
    /// The finger that moves the pointer and holds its primary button.
    std::optional<int> leadingFinger;
    bool textEntry = false;
    Event<> updated;

    void BeginFrame()
    {
        // Settling first clears every reason for a refusal, so the report at the front always gets
        // through and the queue cannot stall. Press, release and press of the primary button sent
        // together show as pressed, released and pressed in three successive frames.
        Settle();
        while (!reports.empty() &&
               std::visit([&](const auto& next) { return TryApply(next); }, reports.front()))
            reports.pop_front();
    }

    void Settle()
    {
        scroll = {};
        keystrokes.clear();
        for (auto& [_, button] : buttons)
            button.Settle();
        for (auto& [_, key] : keys)
            key.Settle();
        std::erase_if(touches, [](const Touch& touch) { return touch.IsOver(); });
        for (Touch& touch : touches)
            touch = {touch.fingerID, touch.position, {}, TouchPhase::Stationary};
    }

    bool TryApply(const PointerReport& report)
    {
        // A move waits until a button's edge has been shown, so that the click is seen where it
        // happened.
        if (std::ranges::any_of(buttons, [](const auto& entry) { return entry.second.HasChanged(); }))
            return false;
        pointer = report.position;
        return TryApply(Touch{Input::mc_PointerFinger, pointer, {}, TouchPhase::Moved});
    }

    bool TryApply(const ButtonReport& report)
    {
        if (buttons[report.button].HasChanged())
            return false;
        const TouchPhase phase = report.down ? TouchPhase::Began : TouchPhase::Ended;
        if (report.button == PointerButton::Primary)
            return TryApply(Touch{Input::mc_PointerFinger, pointer, {}, phase});
        buttons[report.button].Set(report.down);
        return true;
    }

    bool TryApply(const ScrollReport& report)
    {
        scroll += report.notches;
        return true;
    }

    bool TryApply(const KeyReport& report)
    {
        // Keys have no refusal, and a repeat still adds a keystroke though it leaves the switch
        // alone.
        keys[report.key].Set(report.down);
        return !report.down || TryApply(Keystroke{report.key});
    }

    bool TryApply(const Keystroke& keystroke)
    {
        keystrokes.push_back(keystroke);
        return true;
    }

    bool TryApply(const Touch& report)
    {
        const auto touch = std::ranges::find(touches, report.fingerID, &Touch::fingerID);
        // A move or an end for an unknown finger is dropped but counts as applied; refusing it
        // would block the queue.
        if (touch == touches.end())
            return report.phase != TouchPhase::Began || TryBegin(report);
        if (touch->phase == TouchPhase::Began || touch->IsOver())
            return false;

        // Several moves in one frame add up: from x 10 to 14 and then 11, the delta is 4, then 1.
        // An end that follows a move is taken in the same frame and keeps that delta.
        touch->delta += report.position - touch->position;
        touch->position = report.position;
        if (report.IsOver())
            touch->phase = report.phase;
        else if (touch->delta != Vector2())
            touch->phase = TouchPhase::Moved;
        LeadPointer(*touch);
        return true;
    }

    bool TryBegin(const Touch& touch)
    {
        // A new leader would press the primary button in the frame that already shows its release,
        // so the touch waits.
        if (buttons[PointerButton::Primary].released)
            return false;
        if (!leadingFinger)
            leadingFinger = touch.fingerID;
        touches.push_back(touch);
        LeadPointer(touch);
        return true;
    }

    /// What the devices reported is over when the engine shuts down; the listeners stay.
    void Forget()
    {
        reports.clear();
        pointer = {};
        scroll = {};
        buttons.clear();
        keys.clear();
        touches.clear();
        keystrokes.clear();
        leadingFinger.reset();
        textEntry = false;
    }

    void LeadPointer(const Touch& touch)
    {
        if (leadingFinger != touch.fingerID)
            return;
        pointer = touch.position;
        buttons[PointerButton::Primary].Set(!touch.IsOver());
        // Fingers still down do not inherit the lead; the next touch to begin takes it.
        if (touch.IsOver())
            leadingFinger.reset();
    }
};

State& TheState()
{
    return Immortal<State>();
}

void UpdateInput()
{
    TheState().BeginFrame();
    TheState().updated.Raise();
}

void ForgetInput()
{
    TheState().Forget();
}

const AtLoad scheduled{[] {
    MainLoop::On(Phase::Input).Add(&UpdateInput);
    MainLoop::On(Phase::Shutdown).Add(&ForgetInput);
}};

} // namespace

Vector2 Input::PointerPosition()
{
    return TheState().pointer;
}

Vector2 Input::ScrollDelta()
{
    return TheState().scroll;
}

bool Input::IsHeld(PointerButton button)
{
    return TheState().buttons[button].held;
}

bool Input::WasPressed(PointerButton button)
{
    return TheState().buttons[button].pressed;
}

bool Input::WasReleased(PointerButton button)
{
    return TheState().buttons[button].released;
}

bool Input::IsHeld(Key key)
{
    return TheState().keys[key].held;
}

bool Input::WasPressed(Key key)
{
    return TheState().keys[key].pressed;
}

bool Input::WasReleased(Key key)
{
    return TheState().keys[key].released;
}

// The span looks into the live list, so it must not be kept past the next frame's update or a
// shutdown.
std::span<const Touch> Input::Touches()
{
    return TheState().touches;
}

std::span<const Keystroke> Input::Keystrokes()
{
    return TheState().keystrokes;
}

bool Input::IsTextEntryOn()
{
    return TheState().textEntry;
}

void Input::SetTextEntry(bool on)
{
    TheState().textEntry = on;
}

Event<>& Input::Updated()
{
    return TheState().updated;
}

void Input::SendPointerMove(Vector2 position)
{
    TheState().reports.push_back(PointerReport{position});
}

void Input::SendButton(PointerButton button, bool down)
{
    TheState().reports.push_back(ButtonReport{button, down});
}

void Input::SendScroll(Vector2 notches)
{
    TheState().reports.push_back(ScrollReport{notches});
}

void Input::SendTouch(int fingerID, TouchPhase phase, Vector2 position)
{
    TheState().reports.push_back(Touch{fingerID, position, {}, phase});
}

void Input::SendKey(Key key, bool down)
{
    TheState().reports.push_back(KeyReport{key, down});
}

void Input::SendText(std::string text)
{
    // Key::None marks the entry as text, which leaves the key switches alone.
    TheState().reports.push_back(Keystroke{Key::None, std::move(text)});
}

} // namespace Orvane::Engine
