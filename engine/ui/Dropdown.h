#pragma once

#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"

namespace Orvane::Engine
{

/// One choice out of a list, which opens over everything else in the canvas.
///
/// The list is a copy of an inactive template, and opens where that lies. The template's first `Toggle` is
/// the pattern of the items; its parent needs a layout group, and its first label gets the option's text.
class Dropdown : public Control, public ClickHandler
{
public:
    Event<int> onValueChanged;

    const std::vector<std::string>& Options() const { return m_Options; }
    void SetOptions(std::vector<std::string> options);

    /// The index of the chosen option, held within the list.
    int Value() const { return m_Value; }
    void SetValue(int value);

    Ref<UiRect> ListTemplate() const { return m_ListTemplate; }

    bool IsOpen() const { return bool(m_Cover); }
    void Open();
    void Close();

    void OnPointerClick(PointerEvent& event) override { OnSubmit(event); }
    void OnSubmit(UiEvent& event) override;
    void OnCancel(UiEvent&) override { Close(); }

protected:
    void OnChanged() override;

private:
    void AddItems(Toggle& pattern);

    std::vector<std::string> m_Options;
    int m_Value = 0;
    Ref<TextLabel> m_Caption;
    Ref<UiRect> m_ListTemplate;
    /// Lies over the whole canvas while the list is open, holds the list, and closes it when clicked.
    Ref<SceneObject> m_Cover;

    ORVANE_TYPE(Dropdown, Control, m_Options, m_Value, m_Caption, m_ListTemplate)
};

} // namespace Orvane::Engine
