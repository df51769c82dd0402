/*
 * Switches a toggle and keeps its group exclusive: one that goes on switches the other members off
 * before its own listeners are told.
 */
#include "engine/ui/Toggle.h"

namespace Orvane::Engine
{

void Toggle::SetGroup(Ref<ToggleGroup> group)
{
    // Leaving first keeps `OnEnable`, which joins the same group again, from listing the toggle
    // twice.
    if (m_Group)
        std::erase_if(m_Group->m_Members,
                      [this](const Ref<Toggle>& member) { return !member || member == this; });
    m_Group = group;
    if (m_Group)
        m_Group->m_Members.push_back(this);
    SwitchOthersOff(true);
}

void Toggle::OnSubmit(UiEvent&)
{
    if (AcceptsInput() && (!m_IsOn || !m_Group || m_Group->allowSwitchOff))
        SetOn(!m_IsOn);
}

void Toggle::OnEnable()
{
    Control::OnEnable();
    SetGroup(m_Group);
}

void Toggle::OnChanged()
{
    Control::OnChanged();
    if (m_CheckMark)
        m_CheckMark->SetTint(m_IsOn ? Color::White : Color::Clear);
}

void Toggle::Set(bool on, bool notify)
{
    if (on == m_IsOn)
        return;
    Change(m_IsOn, on);
    SwitchOthersOff(notify);
    if (notify)
        onValueChanged.Raise(on);
}

void Toggle::SwitchOthersOff(bool notify)
{
    if (!m_IsOn || !m_Group)
        return;
    // A copy, since listeners called from `Set` may join or leave the group.
    for (const Ref<Toggle>& other : std::vector(m_Group->m_Members))
    {
        if (other && other != this)
            other->Set(false, notify);
    }
}

} // namespace Orvane::Engine
