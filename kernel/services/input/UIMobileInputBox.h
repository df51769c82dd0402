#pragma once

#include "engine/base/Json.h"
#include "engine/device/OnScreenKeyboard.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Control.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiRect.h"

#include <string>

namespace Orvane
{

/// Keyboard heights, line counts and the Android return key, for text fields above the system keyboard.
class MobileInputUtils
{
public:
    MobileInputUtils() = delete;

    static constexpr int MAX_LINES_COUNT = 5;
    static constexpr int MAX_LINE_CHARACTERS_COUNT = 33;
    static constexpr float MIN_INPUT_HEIGHT = 144.0f;
    static constexpr float LINE_HEIGHT = 48.0f;
    static constexpr float CONTAINER_BOTTOM_OFFSET = 160.0f;
    static constexpr char KeyboardUtilsClass[] = "com.corvistane.plugin.KeyboardUtils";

    enum class ReturnKey
    {
        Default = 0,
        Done = 1,
        Send = 2,
        Search = 3,
    };

    using KeyboardFunc = Engine::Action<bool, int>;

    /// Makes the return key of the phone's own field send, turns its extra buttons off and lets
    /// `keyboardFunc` hear the keyboard. A missing field or function is logged.
    static void AddInputEvent(Engine::NativeTextInput* input, KeyboardFunc keyboardFunc,
                              Engine::Action<> pressedFunc);
    static void RemoveInputEvent(Engine::NativeTextInput* input, const KeyboardFunc& keyboardFunc);
    static void ClearInputText(Engine::NativeTextInput* input);

    /// The parts between line feeds, and for each one its length in UTF-16 units divided by the maximum.
    static int CalculateLines(const std::string& content, int maxLineCharactersCount);
    /// A height in screen pixels, in design units.
    static float GetKeyboardHeight(float height);
    /// The keyboard's height in design units; a hidden keyboard counts as 0.45 of a portrait screen, or 0.6
    /// of a landscape one.
    static float GetKeyboardHeight();
    static void AdjustUIHeight(Engine::Ref<Engine::UiRect> uiNode, bool show, float height);
    /// A failing Java call is logged.
    static void SetAndroidInputKey(int imeOption);
    static void SetIOSInputKey(int /*type*/) {}
    static bool IsPortrait();
};
ORVANE_ENUM(MobileInputUtils::ReturnKey, Default, Done, Send, Search)

/// The menu of a text field (paste, select, new line); its click does nothing of its own.
class UIMobileInputAssistor final : public Engine::Component
{
public:
    void OnPointerClick() {}

private:
    Engine::Ref<Engine::SceneObject> m_MenuNode;
    Engine::Ref<Engine::Button> m_PasteButton;
    Engine::Ref<Engine::Button> m_SelectButton;
    Engine::Ref<Engine::Button> m_NewlineButton;

    ORVANE_TYPE(UIMobileInputAssistor, Engine::Component, m_MenuNode, m_PasteButton, m_SelectButton,
                m_NewlineButton)
};

/// Keeps a text field usable above the system keyboard: moves a part of the UI up by the keyboard's height
/// while it is open, tells the Android keyboard which return key to show, and turns that key into sending.
class UIMobileInputBox final : public Engine::Component
{
public:
    Engine::Action<const std::string&> onSend;
    Engine::Action<> onEnded;

    std::string Text() const;
    /// Polls the field's focus and the keyboard, and acts on a change since the last call.
    void HandleMove();
    void Selected();
    void TextEmpty();

    void SetKeyType(MobileInputUtils::ReturnKey type) { m_KeyType = type; }
    void SetMovableNode(Engine::Ref<Engine::UiRect> node) { m_MovableNode = node; }
    void SetInputField(Engine::Ref<Engine::InputField> field) { m_InputField = field; }
    void SetSmoothMove(bool smooth) { m_SmoothMove = smooth; }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void OnBridgeData(const Engine::Json& data);
    void OnEndEdit(const std::string& text);
    void MoveBy(float movement);
    void MoveBack();
    void MoveTo(Engine::Vector2 target);
    void SetReturnKey();
    void SendText();
    Engine::Routine GradualMove(Engine::Vector2 from, Engine::Vector2 to);
    Engine::Routine ReturnKeyLater();

    bool m_KeyboardVisible = false;
    bool m_HideMobileInput = true;
    bool m_SmoothMove = false;
    float m_MoveDuration = 0.3f;
    float m_ExtraOffset = 0.1f;
    float m_LandscapeMaxMovement = 0.9f;
    float m_PortraitMaxMovement = 0.7f;
    MobileInputUtils::ReturnKey m_KeyType = MobileInputUtils::ReturnKey::Default;
    Engine::Ref<Engine::UiRect> m_MovableNode;
    Engine::Ref<Engine::InputField> m_InputField;
    Engine::Ref<Engine::RichInputField> m_RichInputField;
    Engine::RoutineHandle m_MoveRoutine;
    Engine::Vector2 m_OriginalPosition{0.0f};

    ORVANE_TYPE(UIMobileInputBox, Engine::Component, m_HideMobileInput, m_SmoothMove, m_MoveDuration,
                m_ExtraOffset, m_LandscapeMaxMovement, m_PortraitMaxMovement, m_KeyType, m_MovableNode,
                m_InputField, m_RichInputField)
};

} // namespace Orvane
