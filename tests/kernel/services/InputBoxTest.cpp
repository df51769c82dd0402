/*
 * Drives the mobile input box and its MobileInputUtils helpers without a phone. Bridge events go
 * in as JSON text and native input events are raised by hand; the effects are read back from the
 * movable node, the callbacks and the recorded Java calls. The fixture builds a scaled canvas with
 * one box on it and steps frames, because the return key is set with a delay while the node moves
 * at once. The line-count cases need none of this and run as a plain test.
 */
#include "engine/device/Java.h"
#include "engine/device/OnScreenKeyboard.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiRect.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/services/input/UIMobileInputBox.h"
#include "kernel/ui/UILayerManager.h"
#include "tests/support/KernelTest.h"

#include <nlohmann/json.hpp>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using Engine::JavaCall;
using Engine::JavaStandIn;
using ReturnKey = MobileInputUtils::ReturnKey;

class InputBoxTest : public KernelTest
{
protected:
    InputBoxTest()
    {
        // The event dispatcher and the Java recorder are in place before the box is activated
        // below, so nothing it does on activation can miss them.
        SystemConfig::Initialize();
        EventDispatcher::Initialize();
        JavaSide::SetCurrent(m_Java);
        // A root canvas that scales the 540 × 960 screen from a design of half its size.
        const Ref<SceneObject> root = SceneObject::Create("UIRoot");
        auto scaler = root->AddComponent<Engine::CanvasScaler>();
        scaler->referenceResolution = {270.0f, 480.0f};
        // With match at 1 the scale follows the height alone: 960 / 480 = 2, so 600 screen pixels
        // of keyboard become 300 canvas units.
        scaler->match = 1.0f;
        UILayerManager::RegisterUIRoot(*root);

        m_Node = SceneObject::Create("Movable")->AddComponent<Engine::UiRect>();
        const Ref<SceneObject> object = SceneObject::Create("Input");
        object->AddComponent<Engine::UiRect>();
        m_Field = object->AddComponent<Engine::InputField>();
        // The object stays inactive while the box gets its node, field and key type, so that
        // activation finds all three set.
        object->SetActive(false);
        m_Box = object->AddComponent<UIMobileInputBox>();
        m_Box->SetMovableNode(m_Node);
        m_Box->SetInputField(m_Field);
        m_Box->SetKeyType(ReturnKey::Send);
        object->SetActive(true);
        StepFrames();
    }

    // The current Java side is shared by the whole process, so it is cleared for the next test.
    ~InputBoxTest() override { JavaSide::SetCurrent(nullptr); }

    static void Keyboard(bool show, int height)
    {
        // The bridge message is JSON inside JSON: the inner object is dumped to a string and
        // travels as the value of "data".
        const nlohmann::ordered_json inner = {{"action", "KEYBOARD"}, {"show", show}, {"height", height}};
        EventDispatcher::TriggerEvent(Events::BridgeEvent::HandleData, Engine::Json{{"data", inner.dump()}});
    }

    int ImeCalls() const
    {
        // Counts over the whole life of the fixture, so the expected numbers in a test add up from
        // step to step.
        return static_cast<int>(std::ranges::count(m_Java->Calls(), "SetImeOption", &JavaCall::method));
    }

    std::shared_ptr<JavaStandIn> m_Java = std::make_shared<JavaStandIn>();
    Ref<Engine::UiRect> m_Node;
    Ref<Engine::InputField> m_Field;
    Ref<UIMobileInputBox> m_Box;
};

TEST_F(InputBoxTest, TheKeyboardMessageRaisesTheNodeAndSetsTheReturnKeyTwoFramesLater)
{
    Keyboard(true, 600);
    // No frame has been stepped yet: the node moves inside the event itself, by 600 / 2 = 300
    // units.
    EXPECT_EQ(m_Node->AnchoredPosition().y, 300.0f);
    StepFrames();
    EXPECT_EQ(ImeCalls(), 0);
    StepFrames();
    ASSERT_EQ(ImeCalls(), 1);
    // The argument 4 goes with ReturnKey::Send, which the fixture gave to the box.
    EXPECT_EQ(m_Java->Calls().back(),
              (JavaCall{{MobileInputUtils::KeyboardUtilsClass}, "SetImeOption", {4}}));

    Keyboard(false, 0);
    EXPECT_EQ(m_Node->AnchoredPosition().y, 0.0f);

    // A height of 0 sets the return key and moves nothing; other messages are ignored.
    Keyboard(true, 0);
    // Text that does not parse and a message without "data" must both pass without throwing out of
    // the dispatcher.
    EventDispatcher::TriggerEvent(Events::BridgeEvent::HandleData, Engine::Json{{"data", "not json"}});
    EventDispatcher::TriggerEvent(Events::BridgeEvent::HandleData, Engine::Json{{"other", 1}});
    StepFrames(2);
    // One call from the first show and one from the show with height 0; the hide and the two
    // ignored messages added none.
    EXPECT_EQ(ImeCalls(), 2);
    EXPECT_EQ(m_Node->AnchoredPosition().y, 0.0f);

    // A height that no int holds makes the message unreadable.
    for (const char* height : {"1e300", "-1e300", "3000000000", "\"600\"", "600.5"})
        EventDispatcher::TriggerEvent(
            Events::BridgeEvent::HandleData,
            Engine::Json{
                {"data", fmt::format(R"({{"action":"KEYBOARD","show":true,"height":{}}})", height)}});
    // Two frames are what a readable message would need to set the return key, so an unchanged
    // count shows that all five were dropped.
    StepFrames(2);
    EXPECT_EQ(ImeCalls(), 2);
    EXPECT_EQ(m_Node->AnchoredPosition().y, 0.0f);

    // A message that goes on past a NUL is not a keyboard message, whatever comes before the NUL.
    const std::string shown = R"({"action":"KEYBOARD","show":true,"height":600})";
    // The lengths are spelled out because a string built from a bare literal would stop at the NUL
    // and lose what follows it.
    for (const std::string& after : {std::string(1, '\0'), std::string("\0{}", 3), std::string("\0x", 2)})
        EventDispatcher::TriggerEvent(Events::BridgeEvent::HandleData, Engine::Json{{"data", shown + after}});
    StepFrames(2);
    EXPECT_EQ(ImeCalls(), 2);
    // Had the part before the NUL been read alone, its height of 600 would have put the node at
    // 300.
    EXPECT_EQ(m_Node->AnchoredPosition().y, 0.0f);
}

// A line counts 1 plus its UTF-16 units divided by the maximum, rounded down. For 10 and 66
// letters with a maximum of 33 that is (1 + 0) + (1 + 2) = 4. An exactly full line therefore
// already counts as two, and a maximum of 0 adds nothing.
TEST(InputBoxLinesTest, EachLineAddsOneLinePerFullMaximumOfItsUtf16Units)
{
    // Takes a string rather than a char, since the characters outside ASCII are several bytes
    // long.
    const auto repeated = [](std::string_view character, int count) {
        std::string text;
        for (int index = 0; index < count; ++index)
            text += character;
        return text;
    };
    const struct
    {
        std::string content;
        int maximum;
        int lines;
    } cases[] = {
        {repeated("a", 10) + "\n" + repeated("b", 66), 33, 4},
        {"abc", 0, 1},
        {"", 33, 1},
        {"\n\n", 33, 3},
        {repeated("a", 32), 33, 1},
        {repeated("a", 33), 33, 2},
        {repeated("\u4E2D", 11), 33, 1},
        {repeated("\u4E2D", 33), 33, 2},
        {repeated("\U0001F600", 16), 33, 1},
        {repeated("\U0001F600", 17), 33, 2},
        {repeated("\u4E2D", 40) + "\n" + repeated("\U0001F600", 33), 33, 5},
    };
    // The wide cases tell the units apart: 11 Chinese characters are 33 bytes but 11 units, so one
    // line; 17 emoji are 17 code points but 34 units, so two.
    for (const auto& [content, maximum, lines] : cases)
        EXPECT_EQ(MobileInputUtils::CalculateLines(content, maximum), lines) << content << " / " << maximum;
}

TEST_F(InputBoxTest, SendingTakesTheTextAndEndingAlwaysTellsTheOwner)
{
    std::vector<std::string> sent;
    int ended = 0;
    m_Box->onSend = [&](const std::string& text) { sent.push_back(text); };
    m_Box->onEnded = [&] { ++ended; };
    // Ending with empty text raises onEnded but sends nothing, which is why ended reaches 2 while
    // sent holds one entry.
    m_Field->onEndEdit.Raise("");
    m_Field->SetText("hello");
    m_Field->onEndEdit.Raise("hello");
    EXPECT_EQ(sent, std::vector<std::string>{"hello"});
    EXPECT_EQ(ended, 2);
    // The box empties the field after sending, so the same text is not left there to be sent
    // again.
    EXPECT_EQ(m_Field->Text(), "");

    // Without a keyboard area the keyboard counts as 0.45 of the portrait screen.
    EXPECT_FLOAT_EQ(MobileInputUtils::GetKeyboardHeight(),
                    0.45f * SystemConfig::Setting().ResolutionHeight());
}

TEST_F(InputBoxTest, ThePhonesOwnFieldSendsOnReturnAndHearsTheKeyboard)
{
    Engine::NativeTextInput field;
    field.text = "draft";
    std::vector<std::pair<bool, int>> heard;
    int pressed = 0;
    // Kept in a named object because removal is given the same callback that was added.
    const MobileInputUtils::KeyboardFunc keyboard = [&](bool show, int height) {
        heard.emplace_back(show, height);
    };
    MobileInputUtils::AddInputEvent(&field, keyboard, [&] { ++pressed; });
    // A null field is refused with one log line and no crash.
    MobileInputUtils::AddInputEvent(nullptr, keyboard, {});
    EXPECT_EQ(m_Console.Count("MobileInput add event parameter is invalid"), 1);
    EXPECT_EQ(field.returnKeyType, Engine::NativeTextInput::ReturnKeyType::Send);
    EXPECT_FALSE(field.clearButton || field.manualHideControl || field.doneButton);
    // This event is static and not tied to a field, so the callback must be removed before the
    // locals it captures go out of scope.
    Engine::NativeTextInput::KeyboardShown().Raise(true, 700);
    field.returnPressed();
    MobileInputUtils::ClearInputText(&field);

    MobileInputUtils::RemoveInputEvent(&field, keyboard);
    MobileInputUtils::RemoveInputEvent(&field, nullptr);
    // Raised after the removal: heard must still hold only the first pair.
    Engine::NativeTextInput::KeyboardShown().Raise(false, 0);
    EXPECT_EQ(heard, (std::vector<std::pair<bool, int>>{{true, 700}}));
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(field.text, "");
    // Removal also empties the return handler, so a later press cannot reach the captured counter.
    EXPECT_FALSE(field.returnPressed);
    EXPECT_EQ(m_Console.Count("MobileInput remove event parameter is invalid"), 1);
}

} // namespace
} // namespace Orvane::Tests
