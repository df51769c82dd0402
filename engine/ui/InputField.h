#pragma once

#include "engine/ui/Control.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace Orvane::Engine
{

/// One line of text that the user edits while the field is selected.
///
/// It shows the text in a left-aligned label, which it slides sideways to keep the caret in view: give the
/// label a parent with a `RectMask`. The placeholder shows while the text is empty.
class InputField : public Control, public DragHandler
{
public:
    /// Raised with each change of the text.
    Event<const std::string&> onValueChanged;
    /// Raised when editing ends: by Enter, by Escape (which first puts the old text back) or by a press
    /// elsewhere.
    Event<const std::string&> onEndEdit;

    const std::string& Text() const { return m_Text; }
    /// Control characters, and what exceeds the limit, are dropped.
    void SetText(std::string_view text);

    /// 0 means no limit.
    void SetCharacterLimit(int limit);

    bool IsEditing() const { return m_Editing; }

    void OnPointerDown(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnSelect(UiEvent& event) override;
    void OnDeselect(UiEvent& event) override;
    void OnUpdateSelected(UiEvent& event) override;

protected:
    void OnChanged() override;

private:
    void Apply(const Keystroke& stroke, const UiEvent& event);
    void MoveCaret(std::size_t index, bool extend);
    void MoveCaretTo(const PointerEvent& event, bool extend);
    void Erase(std::size_t towards);
    void ReplaceSelection(std::string_view typed);
    void Replace(std::size_t begin, std::size_t end, std::string_view typed);
    std::size_t Length() const;

    void ShowCaret();
    void KeepInView(float x);

    std::string m_Text;
    int m_CharacterLimit = 0;
    bool m_Password = false;
    Ref<TextLabel> m_Label;
    Ref<Graphic> m_Placeholder;
    /// A child of the label, made at the first edit. It also marks the selection.
    Ref<Image> m_CaretImage;

    bool m_Editing = false;
    std::string m_TextBeforeEditing;
    /// The two ends of the selection, in characters.
    std::size_t m_Caret = 0;
    std::size_t m_Anchor = 0;
    float m_Slide = 0.0f;
    float m_BlinkStart = 0.0f;

    ORVANE_TYPE(InputField, Control, m_Text, m_CharacterLimit, m_Password, m_Label, m_Placeholder,
                m_CaretImage)
};

/// The input field of a form that is set in rich text. What is typed is shown as it stands.
class RichInputField final : public InputField
{
    ORVANE_TYPE(RichInputField, InputField)
};

} // namespace Orvane::Engine
