/*
 * Fills and closes the message box and the tip. Texts reach the template through `Labels`, either
 * at once or when the language table delivers them. A button click goes through `Answer` and a
 * tip's timer through `Off`, and both end in `InformAssistantUnload` followed by `CloseUI`, which
 * together cover all three values of `UIType`.
 */
#include "kernel/ui/prompts/UILocalMessages.h"

#include "kernel/core/text/LocalLanguages.h"

namespace Orvane
{

using namespace Engine;

namespace
{

/// One text of a template, which may have a plain label for it, a rich one, both or none.
struct Labels
{
    Ref<TextLabel> plain;
    Ref<TextLabel> rich = {};

    void Write(std::string_view text) const
    {
        UIUtils::SetTextContent(plain, text);
        UIUtils::SetTextContent(rich, text);
    }

    void Resolve(int key, bool local) const
    {
        // The callback takes a copy of the labels, because this object is a temporary that may be
        // gone when the text arrives. With no label at all, the table is not asked.
        if (local)
            Write(LocalLanguages::GetContent(key));
        else if (plain || rich)
            LanguageUtils::AsyncContent(key, [*this](const std::string& text) { Write(text); });
    }
};

void Listen(Ref<Button> button, Action<> listener)
{
    if (button)
        button->onClick.Add(std::move(listener));
}

void ShowButton(Ref<Button> button)
{
    if (button)
        button->Owner().SetActive(true);
}

void HideButton(Ref<Button> button)
{
    if (button)
        button->Owner().SetActive(false);
}

} // namespace

void UILocalMessagePanel::OnCreate()
{
    Listen(m_CloseButton, {this, &UILocalMessagePanel::HandleClose});
    Listen(m_ConfirmButton, {this, &UILocalMessagePanel::HandleConfirm});
    Listen(m_CancelButton, {this, &UILocalMessagePanel::HandleCancel});
}

void UILocalMessagePanel::Show(ShowMode mode, int messageKey, int titleKey,
                               const std::vector<int>& buttonTextKeys, bool local)
{
    Labels{m_TitleText, m_TitleRichText}.Resolve(titleKey, local);
    Labels{m_MessageText, m_MessageRichText}.Resolve(messageKey, local);
    ShowButtons(mode, buttonTextKeys, local);
}

void UILocalMessagePanel::Show(ShowMode mode, std::string_view message, std::string_view title,
                               const std::vector<int>& buttonTextKeys, bool local)
{
    Labels{m_TitleText, m_TitleRichText}.Write(title);
    Labels{m_MessageText, m_MessageRichText}.Write(message);
    ShowButtons(mode, buttonTextKeys, local);
}

void UILocalMessagePanel::ShowButtons(ShowMode mode, const std::vector<int>& textKeys, bool local)
{
    const auto offer = [&](Ref<Button> button, Ref<TextLabel> label, std::size_t place, bool shown) {
        // Mode `Two` with keys {5, -1} gives confirm the text 5 and shows cancel with the label it
        // has. Mode `One` hides cancel and ignores its key.
        if (shown && place < textKeys.size() && textKeys[place] >= 0)
            Labels{label}.Resolve(textKeys[place], local);
        shown ? ShowButton(button) : HideButton(button);
    };
    offer(m_ConfirmButton, m_ConfirmText, 0, mode == ShowMode::One || mode == ShowMode::Two);
    offer(m_CancelButton, m_CancelText, 1, mode == ShowMode::Two);
}

void UILocalMessagePanel::Answer(const Action<>& callback)
{
    // The callback may destroy the box. `self` then tests as null and the closing is skipped.
    const Ref<UILocalMessagePanel> self = this;
    callback();
    if (self)
        PanelClose();
}

void UILocalMessagePanel::PanelClose()
{
    InformAssistantUnload<UILocalMessagePanel>();
    CloseUI();
}

void UILocalMessagePanel::Unloaded()
{
    // A stored box is shown again later, and without this it would still run the callbacks of its
    // previous showing.
    m_Close = nullptr;
    m_Confirm = nullptr;
    m_Cancel = nullptr;
}

void UILocalMessageTips::Show(int messageKey, float time, bool local)
{
    Labels{m_Text, m_RichText}.Resolve(messageKey, local);
    // Calls add up while the tip is open: with 2 seconds each, texts at 0 and 1 schedule `Off` at
    // 2 and 3, and the first one closes it. `OnEnable` cancels what is left over.
    CallAfter(time, {this, &UILocalMessageTips::Off});
}

void UILocalMessageTips::Show(std::string_view message, float time)
{
    Labels{m_Text, m_RichText}.Write(message);
    CallAfter(time, {this, &UILocalMessageTips::Off});
}

void UILocalMessageTips::Off()
{
    InformAssistantUnload<UILocalMessageTips>();
    CloseUI();
}

void UITips::Show(int messageKey, float time, bool local)
{
    // The tip is shown before the callback runs, so the cancelling in `OnEnable` comes before the
    // new timer is set.
    UIAssistant::ResourcesLoadUI<UILocalMessageTips>(
        UIAssistant::UIType::Node, [=](Ref<UILocalMessageTips> tip) { tip->Show(messageKey, time, local); });
}

void UITips::Show(std::string_view message, float time)
{
    // The lambda holds only a view of the caller's text, which is enough because the delivery
    // happens inside this call.
    UIAssistant::ResourcesLoadUI<UILocalMessageTips>(
        UIAssistant::UIType::Node, [=](Ref<UILocalMessageTips> tip) { tip->Show(message, time); });
}

} // namespace Orvane
