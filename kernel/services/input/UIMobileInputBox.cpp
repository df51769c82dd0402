/*
 * Keeps an input field clear of the on-screen keyboard by shifting a movable node, and sets the
 * Android return key. The keyboard is noticed in two ways: through messages raised by
 * `JavaBridge`, and through `HandleMove`, which compares focus and visibility with the last known
 * state. Both lead through `MoveBy` or `MoveBack` to `MoveTo`, which jumps or glides. `OnCreate`
 * must record the resting position before any move, since all targets are computed from it. When
 * editing ends, `OnEndEdit` sends the text if the return key is Send, then reports the end.
 */
#include "kernel/services/input/UIMobileInputBox.h"

#include "engine/base/Text.h"
#include "engine/device/Java.h"
#include "engine/device/OnScreenKeyboard.h"
#include "engine/render/Screen.h"
#include "engine/scene/FrameTime.h"
#include "engine/ui/EventSystem.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/services/device/JavaBridge.h"
#include "kernel/ui/UILayerManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace Orvane
{
using namespace Engine;

namespace
{

// Shares of the screen height, used as an estimate when the system reports no keyboard area.
constexpr float mc_PortraitKeyboard = 0.45f;
constexpr float mc_LandscapeKeyboard = 0.6f;

float ScreenHeight()
{
    return static_cast<float>(Screen::Height());
}

float DesignHeight()
{
    return static_cast<float>(SystemConfig::Setting().ResolutionHeight());
}

/// The Android editor action of a return key.
int EditorAction(MobileInputUtils::ReturnKey key)
{
    // The numbers are Android's own editor action constants, so they cannot be renumbered;
    // `Default` leaves the switch and gives 0.
    switch (key)
    {
    case MobileInputUtils::ReturnKey::Done:
        return 6;
    case MobileInputUtils::ReturnKey::Send:
        return 4;
    case MobileInputUtils::ReturnKey::Search:
        return 3;
    case MobileInputUtils::ReturnKey::Default:
        break;
    }
    return 0;
}

} // namespace

void MobileInputUtils::AddInputEvent(NativeTextInput* input, KeyboardFunc keyboardFunc, Action<> pressedFunc)
{
    if (!input || !keyboardFunc)
        return LogManager::Error("MobileInput add event parameter is invalid");
    input->returnPressed = std::move(pressedFunc);
    input->clearButton = false;
    input->manualHideControl = false;
    input->doneButton = false;
    input->returnKeyType = NativeTextInput::ReturnKeyType::Send;
    // The keyboard event is static and not tied to `input`, so the handler hears the keyboard for
    // other inputs as well. It stays registered until `RemoveInputEvent` gets a matching handler.
    NativeTextInput::KeyboardShown().Add(std::move(keyboardFunc));
}

void MobileInputUtils::RemoveInputEvent(NativeTextInput* input, const KeyboardFunc& keyboardFunc)
{
    if (!input || !keyboardFunc)
        return LogManager::Error("MobileInput remove event parameter is invalid");
    input->returnPressed = nullptr;
    NativeTextInput::KeyboardShown().Remove(keyboardFunc);
}

void MobileInputUtils::ClearInputText(NativeTextInput* input)
{
    if (input)
        input->text.clear();
}

int MobileInputUtils::CalculateLines(const std::string& content, int maxLineCharactersCount)
{
    int lines = 0;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t end = content.find('\n', start);
        // On the last line `end` is `npos`; the huge length that results is cut by `substr` to the
        // rest of the text.
        const std::string_view line = std::string_view(content).substr(start, end - start);
        ++lines;
        // Counts UTF-16 units, not bytes. With a width of 10, a line of 25 units counts as 1 + 25
        // / 10 = 3. A width of zero or less turns wrapping off and avoids the division; empty text
        // counts as one line.
        if (maxLineCharactersCount > 0)
            lines += Utf16Length(line) / maxLineCharactersCount;
        if (end == std::string::npos)
            return lines;
        start = end + 1;
    }
}

bool MobileInputUtils::IsPortrait()
{
    // A square screen counts as portrait.
    return Screen::Height() >= Screen::Width();
}

float MobileInputUtils::GetKeyboardHeight(float height)
{
    // Converts screen pixels to design units: with a screen 2000 high and a design 1000 high, 800
    // becomes 400.
    return height / (ScreenHeight() / DesignHeight());
}

float MobileInputUtils::GetKeyboardHeight()
{
    float keyboard = OnScreenKeyboard::Area().height;
    LogManager::Debug(fmt::format("Mobile input keyboard: rh={} kh={}", DesignHeight(), keyboard));
    // On a portrait screen 2000 high with a design height of 1000, a reported height of 0 is
    // replaced by 0.45 * 2000 = 900, and the result is 450.
    if (keyboard <= 0.0f)
        keyboard = (IsPortrait() ? mc_PortraitKeyboard : mc_LandscapeKeyboard) * ScreenHeight();
    return DesignHeight() * keyboard / ScreenHeight();
}

void MobileInputUtils::AdjustUIHeight(Ref<UiRect> uiNode, bool show, float height)
{
    if (!uiNode)
        return;
    // Hiding sets the vertical position to 0, not to where the node was before, so this suits
    // nodes that rest at 0.
    uiNode->SetAnchoredPosition({uiNode->AnchoredPosition().x, show ? GetKeyboardHeight(height) : 0.0f});
}

void MobileInputUtils::SetAndroidInputKey(int imeOption)
{
    try
    {
        JavaSide::Current().CallStatic(KeyboardUtilsClass, "SetImeOption", {imeOption});
    }
    catch (const JavaError& error)
    {
        LogManager::Error(error.what());
    }
}

void UIMobileInputBox::OnCreate()
{
    if (m_MovableNode)
        m_OriginalPosition = m_MovableNode->AnchoredPosition();
    // Either field may be unset, and both report to the same handler.
    for (const Ref<InputField>& field : {m_InputField, Ref<InputField>(m_RichInputField)})
    {
        if (field)
            field->onEndEdit.Add({this, &UIMobileInputBox::OnEndEdit});
    }
}

void UIMobileInputBox::OnStart()
{
    EventDispatcher::AddEventListener(Events::BridgeEvent::HandleData,
                                      {this, &UIMobileInputBox::OnBridgeData});
}

void UIMobileInputBox::OnDestroy()
{
    // The listener is named by the same object and method as in `OnStart`; left registered, it
    // would be called on a destroyed box.
    EventDispatcher::RemoveEventListener(Events::BridgeEvent::HandleData,
                                         {this, &UIMobileInputBox::OnBridgeData});
    m_MoveRoutine.Stop();
}

std::string UIMobileInputBox::Text() const
{
    // The rich field wins when both are set, as in `HandleMove` and `Selected`.
    if (m_RichInputField)
        return m_RichInputField->Text();
    return m_InputField ? m_InputField->Text() : std::string();
}

void UIMobileInputBox::OnBridgeData(const Json& data)
{
    try
    {
        const auto found = data.find(JavaBridge::DATA);
        if (found == data.end() || !found->is_string())
            return;
        // The payload is JSON inside a JSON string, so it has to be parsed a second time.
        const Json message = ParseJson(found->get<std::string>());
        if (!message.is_object() || message.value(JavaBridge::ACTION, std::string()) != JavaBridge::KEYBOARD)
            return;
        // `at` and `get` throw when the key is missing or has another type, which the handlers
        // below turn into ignoring the message.
        const bool show = message.at(JavaBridge::SHOW).get<bool>();
        // A height that is no whole number of pixels, or that no int holds, makes the message unreadable.
        int height = 0;
        ReadJson(message.at(JavaBridge::HEIGHT), TypedPointer::To(height));
        LogManager::Debug(fmt::format("Keyboard show: {} h={}", show ? "True" : "False", height));
        if (!show)
            return MoveBack();
        SetReturnKey();
        MoveBy(static_cast<float>(height));
    }
    // Messages that are not about the keyboard, or that cannot be read, are not ours.
    catch (const JsonError&)
    {
    }
    catch (const Json::exception&)
    {
    }
}

void UIMobileInputBox::HandleMove()
{
    if (!m_MovableNode)
        return;
    const bool focused =
        (m_InputField && m_InputField->IsEditing()) || (m_RichInputField && m_RichInputField->IsEditing());
    const bool visible = OnScreenKeyboard::IsVisible();
    // Acts only on the change to visible, so repeated calls do not restart the move. Going back
    // needs both focus and keyboard gone; losing just one of them changes nothing.
    if (focused && visible && !m_KeyboardVisible)
    {
        // Set before the early returns below, so that a missing field or rectangle is not tried
        // again until the keyboard has gone.
        m_KeyboardVisible = true;
        SetReturnKey();
        const Ref<InputField> field = m_RichInputField ? Ref<InputField>(m_RichInputField) : m_InputField;
        if (!field)
            return;
        const Ref<UiRect> rect = field->Owner().GetComponent<UiRect>();
        if (!rect)
            return;
        const float keyboard = MobileInputUtils::GetKeyboardHeight() + m_ExtraOffset;
        const auto corners = rect->WorldCorners();
        const float bottom = std::min(corners[0].y, corners[1].y);
        const float limit =
            (MobileInputUtils::IsPortrait() ? m_PortraitMaxMovement : m_LandscapeMaxMovement) *
            ScreenHeight();
        // The cap keeps a low field from pushing the node too far. A field that is already above
        // the keyboard gives zero or less and stays put.
        const float overlap = std::min(keyboard - bottom, limit);
        if (overlap > 0.0f)
            MoveBy(overlap / ScreenHeight() * DesignHeight());
    }
    else if (!focused && !visible && m_KeyboardVisible)
    {
        m_KeyboardVisible = false;
        MoveBack();
    }
}

void UIMobileInputBox::MoveBy(float movement)
{
    if (movement == 0.0f || !m_MovableNode)
        return;
    const Rect safe = SafeArea::Get();
    const float above = ScreenHeight() - (safe.y + safe.height);
    const float scale = UILayerManager::UIScaleFactor();
    // Starts from the resting position, so repeated calls replace the shift and do not add up.
    // With a screen of 2000 and a safe area ending at 1900, `above` is 100; a movement of 900, a
    // scale of 2 and a resting height of 50 give 800 / 2 + 50 = 450. A scale of zero or less
    // counts as 1.
    const float y = (movement - above) / (scale > 0.0f ? scale : 1.0f) + m_OriginalPosition.y;
    MoveTo({m_OriginalPosition.x, y});
}

void UIMobileInputBox::MoveBack()
{
    if (m_MovableNode)
        MoveTo(m_OriginalPosition);
}

// The callers have checked `m_MovableNode`; it is used here without a test.
void UIMobileInputBox::MoveTo(Vector2 target)
{
    if (!m_SmoothMove)
        return m_MovableNode->SetAnchoredPosition(target);
    // Two glides at once would both write the node's position, so the old one ends first. The new
    // one starts from where the node is now, which avoids a jump when the direction changes
    // midway.
    m_MoveRoutine.Stop();
    m_MoveRoutine = StartRoutine(GradualMove(m_MovableNode->AnchoredPosition(), target));
}

Routine UIMobileInputBox::GradualMove(Vector2 from, Vector2 to)
{
    float elapsed = 0.0f;
    // The node is tested again after each frame, since it may have been destroyed meanwhile. A
    // duration of zero skips the loop and with it the division.
    while (m_MovableNode && elapsed < m_MoveDuration)
    {
        const float t = std::clamp(elapsed / m_MoveDuration, 0.0f, 1.0f);
        m_MovableNode->SetAnchoredPosition(from + (to - from) * t);
        co_await NextFrame();
        elapsed += FrameTime::Delta();
    }
    // The last step in the loop falls short of the target, so the exact position is set here.
    if (m_MovableNode)
        m_MovableNode->SetAnchoredPosition(to);
}

void UIMobileInputBox::SetReturnKey()
{
    if (m_InputField || m_RichInputField)
        StartRoutine(ReturnKeyLater());
}

Routine UIMobileInputBox::ReturnKeyLater()
{
    co_await NextFrame();
    // The key type is read one frame after the request, so a change made in the same frame still
    // counts.
    const int action = EditorAction(m_KeyType);
    co_await NextFrame();
    MobileInputUtils::SetAndroidInputKey(action);
}

void UIMobileInputBox::OnEndEdit(const std::string& /*text*/)
{
    switch (m_KeyType)
    {
    case MobileInputUtils::ReturnKey::Done:
        LogManager::Debug("Mobile input return key done.");
        break;
    case MobileInputUtils::ReturnKey::Send:
        SendText();
        break;
    case MobileInputUtils::ReturnKey::Search:
        LogManager::Debug("Mobile input return key search.");
        break;
    case MobileInputUtils::ReturnKey::Default:
        LogManager::Debug("Mobile input return key default.");
        break;
    }
    // Runs after `SendText`, so with the Send key the fields are already empty when `onEnded` is
    // called.
    if (onEnded)
        onEnded();
}

void UIMobileInputBox::SendText()
{
    // A copy taken before the fields are cleared. Empty text is not sent, and the fields are
    // cleared even when `onSend` is not set.
    const std::string text = Text();
    if (text.empty())
        return;
    if (onSend)
        onSend(text);
    TextEmpty();
}

void UIMobileInputBox::Selected()
{
    const Ref<InputField> field = m_RichInputField ? Ref<InputField>(m_RichInputField) : m_InputField;
    if (const Ref<EventSystem> events = EventSystem::Current(); events && field)
        events->Select(&field->Owner());
}

void UIMobileInputBox::TextEmpty()
{
    if (m_InputField)
        m_InputField->SetText("");
    if (m_RichInputField)
        m_RichInputField->SetText("");
}

} // namespace Orvane
