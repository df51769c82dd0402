#pragma once

#include "engine/ui/Control.h"

namespace Orvane::Engine
{

class Toggle;

/// Of the toggles that name it, at most one is on.
class ToggleGroup final : public Component
{
public:
    /// Whether a click may switch off the one that is on.
    bool allowSwitchOff = false;

private:
    friend class Toggle;

    std::vector<Ref<Toggle>> m_Members;

    ORVANE_TYPE(ToggleGroup, Component, allowSwitchOff)
};

/// A switch, whose check mark shows while it is on.
class Toggle : public Control, public ClickHandler
{
public:
    Event<bool> onValueChanged;

    bool IsOn() const { return m_IsOn; }
    void SetOn(bool on) { Set(on, true); }
    void SetOnSilently(bool on) { Set(on, false); }

    void SetGroup(Ref<ToggleGroup> group);

    void OnPointerClick(PointerEvent& event) override { OnSubmit(event); }
    void OnSubmit(UiEvent& event) override;

protected:
    void OnEnable() override;
    void OnChanged() override;

private:
    void Set(bool on, bool notify);
    void SwitchOthersOff(bool notify);

    bool m_IsOn = false;
    Ref<Graphic> m_CheckMark;
    Ref<ToggleGroup> m_Group;

    ORVANE_TYPE(Toggle, Control, m_IsOn, m_CheckMark, m_Group)
};

} // namespace Orvane::Engine
