/*
 * Edits one line of UTF-8 text by character index. Selecting the field starts editing, each update
 * feeds the keystrokes to `Apply` and redraws the caret, and deselecting ends it. Edits of the
 * text go through `Replace`, and caret moves through `MoveCaret`, which keeps the index within the
 * text. `OnChanged` copies the text to the label, whose layout then turns indexes into positions
 * and back.
 */
#include "engine/ui/InputField.h"

#include "engine/base/Text.h"
#include "engine/scene/FrameTime.h"
#include "engine/ui/EventSystem.h"

namespace Orvane::Engine
{
namespace
{

constexpr float CaretWidth = 2.0f;
constexpr float BlinkPeriod = 1.0f;
constexpr Color SelectionColor{0.25f, 0.5f, 1.0f, 0.35f};

} // namespace

std::size_t InputField::Length() const
{
    // Counts decoded characters, not bytes, because the caret and the anchor are indexes into the
    // decoded text.
    return DecodeUtf8(m_Text).size();
}

void InputField::SetText(std::string_view text)
{
    Replace(0, Length(), text);
}

void InputField::SetCharacterLimit(int limit)
{
    m_CharacterLimit = limit;
    // Passing the text through `Replace` again cuts it to the new limit and reports the change.
    SetText(m_Text);
}

void InputField::Replace(std::size_t begin, std::size_t end, std::string_view typed)
{
    std::u32string text = DecodeUtf8(m_Text).erase(begin, end - begin);
    std::u32string added = DecodeUtf8(typed);
    std::erase_if(added, [](char32_t character) { return character < U' ' || character == U'\x7F'; });
    // Only the new characters are cut, not those around them: with a limit of 5, typing "xyz" over
    // the "b" of "abcd" gives "axycd". The `std::min` keeps the subtraction from wrapping when the
    // text is already over the limit.
    if (const auto limit = std::size_t(m_CharacterLimit); m_CharacterLimit > 0)
        added = added.substr(0, limit - std::min(limit, text.size()));

    const std::string result = EncodeUtf8(text.insert(begin, added));
    // With a selection the work goes on even if the text stays the same, so that the selection
    // still collapses.
    if (result == m_Text && begin == end)
        return;
    const bool changed = std::exchange(m_Text, result) != result;
    OnChanged();
    MoveCaret(begin + added.size(), false);
    // Raised last, from the local copy, so a handler may set the text again without disturbing
    // this call.
    if (changed)
        onValueChanged.Raise(result);
}

void InputField::ReplaceSelection(std::string_view typed)
{
    Replace(std::min(m_Caret, m_Anchor), std::max(m_Caret, m_Anchor), typed);
}

void InputField::Erase(std::size_t towards)
{
    // Without a selection, the character next to the caret is selected first. At either end of the
    // text nothing gets selected, and `Replace` returns early.
    if (m_Caret == m_Anchor)
        MoveCaret(towards, true);
    ReplaceSelection("");
}

void InputField::MoveCaret(std::size_t index, bool extend)
{
    m_Caret = std::min(index, Length());
    if (!extend)
        m_Anchor = m_Caret;
    // Restarting the blink shows the caret lit right after each move.
    m_BlinkStart = FrameTime::UnscaledNow();
}

void InputField::MoveCaretTo(const PointerEvent& event, bool extend)
{
    if (!m_Editing || !m_Label)
        return;
    if (const auto point = m_Label->GetRect().ScreenToLocal(event.position, event.pressHit.camera))
        MoveCaret(m_Label->GetLayout().NearestCaret(*point), extend);
}

void InputField::OnPointerDown(PointerEvent& event)
{
    Control::OnPointerDown(event);
    MoveCaretTo(event, Input::IsHeld(Key::Shift));
}

void InputField::OnDrag(PointerEvent& event)
{
    MoveCaretTo(event, true);
}

void InputField::OnSelect(UiEvent&)
{
    if (!AcceptsInput())
        return;
    m_Editing = true;
    m_TextBeforeEditing = m_Text;
    MoveCaret(Length(), false);
    Input::SetTextEntry(true);
}

void InputField::OnDeselect(UiEvent&)
{
    // Clearing the flag first lets the rest run once per edit, although `OnChanged` calls this
    // too.
    if (!std::exchange(m_Editing, false))
        return;
    Input::SetTextEntry(false);
    if (m_CaretImage)
        m_CaretImage->SetEnabled(false);
    KeepInView(0.0f);
    onEndEdit.Raise(std::string(m_Text));
}

void InputField::OnUpdateSelected(UiEvent& event)
{
    for (const Keystroke& stroke : Input::Keystrokes())
    {
        // Tested for each stroke, since an earlier one may have ended the editing.
        if (m_Editing)
            Apply(stroke, event);
    }
    if (m_Editing && m_Label)
        ShowCaret();
}

void InputField::Apply(const Keystroke& stroke, const UiEvent& event)
{
    const bool extend = Input::IsHeld(Key::Shift);
    // With 2 to 5 selected, Left without Shift goes to 2 and Right to 5, instead of one step from
    // the caret.
    const bool collapses = !extend && m_Caret != m_Anchor;
    const std::size_t before = m_Caret - (m_Caret > 0 ? 1 : 0);
    switch (stroke.key)
    {
    case Key::None:
        return ReplaceSelection(stroke.text);
    case Key::Backspace:
        return Erase(before);
    case Key::Delete:
        return Erase(m_Caret + 1);
    case Key::Left:
        return MoveCaret(collapses ? std::min(m_Caret, m_Anchor) : before, extend);
    case Key::Right:
        return MoveCaret(collapses ? std::max(m_Caret, m_Anchor) : m_Caret + 1, extend);
    case Key::Home:
        return MoveCaret(0, extend);
    case Key::End:
        return MoveCaret(Length(), extend);
    case Key::Escape:
        // Comes before the deselection, so that `onEndEdit` reports the restored text.
        SetText(m_TextBeforeEditing);
        [[fallthrough]];
    case Key::Enter:
        if (event.system)
            event.system->Select(nullptr);
        return;
    default:
        return;
    }
}

void InputField::OnChanged()
{
    Control::OnChanged();
    if (m_Placeholder)
        m_Placeholder->SetEnabled(m_Text.empty());
    if (m_Label)
    {
        m_Label->SetWraps(false);
        m_Label->SetLiteral(true);
        // One star per character keeps caret indexes valid in the label's layout.
        m_Label->SetText(m_Password ? std::string(Length(), '*') : m_Text);
    }

    // A disabled field is no longer told that it has lost the selection.
    if (UiEvent event; !AcceptsInput())
        OnDeselect(event);
}

void InputField::ShowCaret()
{
    if (!m_CaretImage)
    {
        m_CaretImage = SceneObject::Create("Caret", m_Label->GetTransform())->AddComponent<Image>();
        m_CaretImage->SetRaycastTarget(false);
    }

    const TextLayout& layout = m_Label->GetLayout();
    const Rect caret = layout.CaretAt(m_Caret);
    const std::vector<Rect> selection =
        layout.Cover(std::min(m_Caret, m_Anchor), std::max(m_Caret, m_Anchor));
    // One image serves as both the thin caret and the selection mark.
    const Rect mark =
        selection.empty() ? Rect{caret.x, caret.y, CaretWidth, caret.height} : selection.front();
    const bool isLit = Repeat(FrameTime::UnscaledNow() - m_BlinkStart, BlinkPeriod) < BlinkPeriod * 0.5f;

    const Rect area = m_Label->GetRect().LocalRect();
    m_CaretImage->SetEnabled(true);
    m_CaretImage->SetColor(!selection.empty() ? SelectionColor : isLit ? m_Label->GetColor() : Color::Clear);
    m_CaretImage->GetRect().SetSpan(Horizontal, mark.x - area.x, mark.width);
    m_CaretImage->GetRect().SetSpan(Vertical, area.YMax() - mark.YMax(), mark.height);
    KeepInView(caret.x - area.x);
}

void InputField::KeepInView(float x)
{
    if (!m_Label)
        return;
    UiRect& rect = m_Label->GetRect();
    const float room = rect.Size().x - CaretWidth;
    const float overhang = std::max(m_Label->GetLayout().Size().x - room, 0.0f);
    // `m_Slide` is how far the label has moved left. With a room of 100, a text width of 250 and
    // the caret at 130, a slide of 0 becomes 30; moving the caret back to 20 then makes it 20. The
    // outer clamp leaves no gap beyond either end of the text.
    const float slide = Clamp(Clamp(m_Slide, x - room, x), 0.0f, overhang);
    rect.SetAnchoredPosition(rect.AnchoredPosition() + Vector2(std::exchange(m_Slide, slide) - slide, 0.0f));
}

} // namespace Orvane::Engine
