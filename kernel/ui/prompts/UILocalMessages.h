#pragma once

#include "engine/ui/Control.h"
#include "engine/ui/TextLabel.h"
#include "kernel/ui/prompts/UIAssistant.h"

// The message box and the tip, which work before any content is loaded.
//
// With `local`, a text id is looked up in `LocalLanguages`. Otherwise its text comes from the language table,
// perhaps frames later, and a negative id leaves the label as it is. A template may leave out any part.

namespace Orvane
{

/// A title, a message and up to three buttons. Each button runs its callback and then closes the box.
///
///     UIAssistant::ManualResourcesLoadUI<UILocalMessagePanel>([](Ref<UILocalMessagePanel> box) {
///         box->SetConfirmCallback(&Retry);
///         box->Show(UILocalMessagePanel::ShowMode::One, "The server does not answer.");
///     });
class UILocalMessagePanel final : public UIAssistantElement
{
public:
    /// Which of confirm and cancel are shown. The close button is the template's business.
    enum class ShowMode
    {
        None = 0,
        One = 1,
        Two = 2,
    };

    void SetCloseCallback(Engine::Action<> callback) { m_Close = std::move(callback); }
    void SetConfirmCallback(Engine::Action<> callback) { m_Confirm = std::move(callback); }
    void SetCancelCallback(Engine::Action<> callback) { m_Cancel = std::move(callback); }

    /// `buttonTextKeys` are the labels of confirm and cancel; one that is missing or negative stays.
    void Show(ShowMode mode, int messageKey, int titleKey = -1, const std::vector<int>& buttonTextKeys = {},
              bool local = false);
    void Show(ShowMode mode, std::string_view message, std::string_view title = {},
              const std::vector<int>& buttonTextKeys = {}, bool local = false);

    void RefreshUI() override {}

private:
    void OnCreate() override;
    void InitUI(const IUIData* /*uiData*/) override {}
    void Unloaded() override;

    void ShowButtons(ShowMode mode, const std::vector<int>& textKeys, bool local);
    void HandleClose() { Answer(m_Close); }
    void HandleConfirm() { Answer(m_Confirm); }
    void HandleCancel() { Answer(m_Cancel); }
    void Answer(const Engine::Action<>& callback);
    void PanelClose();

    Engine::Action<> m_Close;
    Engine::Action<> m_Confirm;
    Engine::Action<> m_Cancel;
    Engine::Ref<Engine::Button> m_CloseButton;
    Engine::Ref<Engine::Button> m_ConfirmButton;
    Engine::Ref<Engine::Button> m_CancelButton;
    Engine::Ref<Engine::TextLabel> m_ConfirmText;
    Engine::Ref<Engine::TextLabel> m_CancelText;
    Engine::Ref<Engine::TextLabel> m_TitleText;
    Engine::Ref<Engine::TextLabel> m_MessageText;
    Engine::Ref<Engine::RichTextLabel> m_TitleRichText;
    Engine::Ref<Engine::RichTextLabel> m_MessageRichText;

    ORVANE_TYPE(UILocalMessagePanel, UIAssistantElement, m_CloseButton, m_ConfirmButton, m_CancelButton,
                m_ConfirmText, m_CancelText, m_TitleText, m_MessageText, m_TitleRichText, m_MessageRichText)
};

/// A text that closes after `time` seconds. While it is up, a new text still closes at the earlier one's
/// time.
class UILocalMessageTips final : public UIAssistantElement
{
public:
    static constexpr float mc_DefaultTime = 2.0f;

    void Show(int messageKey, float time = mc_DefaultTime, bool local = false);
    void Show(std::string_view message, float time = mc_DefaultTime);

    void RefreshUI() override {}

private:
    void OnEnable() override { CancelAllCalls(); }
    void InitUI(const IUIData* /*uiData*/) override {}
    void Off();

    Engine::Ref<Engine::RichTextLabel> m_RichText;
    Engine::Ref<Engine::TextLabel> m_Text;

    ORVANE_TYPE(UILocalMessageTips, UIAssistantElement, m_RichText, m_Text)
};

/// Shows the one tip that the whole process shares.
class UITips
{
public:
    UITips() = delete;

    static void Show(int messageKey, float time = UILocalMessageTips::mc_DefaultTime, bool local = false);
    static void Show(std::string_view message, float time = UILocalMessageTips::mc_DefaultTime);
};

} // namespace Orvane
