/*
 * Opening lays an invisible button over the root canvas and puts a copy of the list template
 * inside it, so a click beside the list lands on the cover and closes it. One item is cloned per
 * option from the copy's first toggle, and choosing one closes the list before the value is set.
 * The cover is also the open state.
 */
#include "engine/ui/Dropdown.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace Orvane::Engine
{
namespace
{

Ref<SceneObject> CreateCover(const Canvas& canvas, const Action<>& clicked)
{
    const Ref<SceneObject> cover = SceneObject::Create("Dropdown Cover", canvas.GetTransform());
    cover->AddComponent<FillRect>();
    cover->AddComponent<LayoutHints>()->SetIgnored(true);
    cover->AddComponent<Raycaster>();
    // Invisible, but it gives the raycast something to hit.
    cover->AddComponent<Image>()->SetColor(Color::Clear);
    cover->AddComponent<Button>()->onClick.Add(clicked);
    return cover;
}

Ref<SceneObject> CopyInto(UiRect& original, Transform& parent)
{
    const Vector2 size = original.Size();
    const Ref<SceneObject> copy = Instantiate(original.Owner(), original.GetTransform().Parent());
    copy->GetTransform().SetParent(parent);
    const Ref<UiRect> rect = copy->GetComponent<UiRect>();
    // With both anchors at one point the size delta is the size itself, so the copy keeps the
    // measured size whatever the cover's extent.
    rect->SetAnchors(Vector2(0.5f), Vector2(0.5f));
    rect->SetSizeDelta(size);
    copy->GetTransform().SetPosition(original.GetTransform().Position());
    copy->SetActive(true);
    return copy;
}

} // namespace

void Dropdown::SetOptions(std::vector<std::string> options)
{
    Close();
    Change(m_Options, std::move(options));
    // Brings the value into the new range: 4 with three options left becomes 2, and listeners hear
    // of it. An index that still fits raises nothing, even if its text is new.
    SetValue(m_Value);
}

void Dropdown::SetValue(int value)
{
    // An empty list gives the range 0 to 0, not 0 to -1.
    value = Clamp(value, 0, std::max(int(m_Options.size()) - 1, 0));
    if (value == m_Value)
        return;
    Change(m_Value, value);
    onValueChanged.Raise(value);
}

void Dropdown::Open()
{
    const Ref<Canvas> canvas = Owner().GetComponentInParent<Canvas>();
    if (IsOpen() || !canvas || !IsActiveAndEnabled())
        return;
    if (!m_ListTemplate || !m_ListTemplate->Owner().GetComponentInChildren<Toggle>())
        return Console::Error(fmt::format("The dropdown {} has no list template with a toggle.", Name()));

    m_Cover = CreateCover(canvas->Root(), {this, &Dropdown::Close});
    AddItems(*CopyInto(*m_ListTemplate, m_Cover->GetTransform())->GetComponentInChildren<Toggle>());
}

void Dropdown::AddItems(Toggle& pattern)
{
    for (int index = 0; const std::string& option : m_Options)
    {
        const Ref<SceneObject> item = Instantiate(pattern.Owner(), pattern.GetTransform().Parent());
        item->SetName(option);
        if (const Ref<TextLabel> label = item->GetComponentInChildren<TextLabel>())
            label->SetText(option);

        const Ref<Toggle> toggle = item->GetComponent<Toggle>();
        // Set silently and before the listener is added, so that marking the current option
        // doesn't choose it.
        toggle->SetOnSilently(index == m_Value);
        // The toggle's new state is ignored: either way the list closes and this index is chosen.
        // `index` is captured by value because the loop counts on.
        toggle->onValueChanged.Add({this, [this, index](bool) {
                                        Close();
                                        SetValue(index);
                                    }});
        ++index;
    }
    pattern.Owner().SetActive(false);
}

void Dropdown::Close()
{
    // Emptied before the cover is touched, so a nested call finds the dropdown closed.
    const Ref<SceneObject> cover = std::exchange(m_Cover, nullptr);
    if (cover)
        cover->SetActive(false);
    Destroy(cover);
}

void Dropdown::OnSubmit(UiEvent&)
{
    if (AcceptsInput())
        Open();
}

void Dropdown::OnChanged()
{
    Control::OnChanged();
    // The cast turns a negative value into a huge one, so a single test covers both ends.
    if (m_Caption)
        m_Caption->SetText(std::size_t(m_Value) < m_Options.size() ? m_Options[std::size_t(m_Value)] : "");
    if (!AcceptsInput())
        Close();
}

} // namespace Orvane::Engine
