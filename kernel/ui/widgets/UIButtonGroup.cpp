/*
 * Keeps a toggle's on state and its clickability opposite to each other, so that a selected button
 * cannot be switched off by a click. The listener added by Initialize does this for changes that
 * notify. The silent changes bypass that listener, so the methods that make them set the
 * interactable state themselves.
 */
#include "kernel/ui/widgets/UIButtonGroup.h"

#include "engine/scene/SceneObject.h"
#include "kernel/data/SceneNodes.h"
#include "kernel/ui/UIUtils.h"

namespace Orvane
{

using namespace Engine;

void UIButtonGroup::OnCreate()
{
    if (!m_Toggle)
        m_Toggle = Owner().GetComponent<Toggle>();
}

void UIButtonGroup::Initialize(int nodeID, Action<int> changed)
{
    m_NodeID = nodeID;
    if (!m_Toggle)
        return;
    const Ref<UIButtonGroup> self = this;
    m_Toggle->onValueChanged.Add(Action<bool>(this, [self, changed = std::move(changed)](bool isOn) {
        // Only turning on is reported, but both directions update the interactable state.
        if (isOn && changed)
            changed(self->m_NodeID);
        if (self->m_Toggle)
            self->m_Toggle->SetInteractable(!isOn);
    }));
}

void UIButtonGroup::LoadNodeIcon(int nodeID)
{
    std::string icon;
    if (nodeID > 0 && m_Image && SceneNodes::TryGetIcon(nodeID, icon))
        UIUtils::LoadImageSprite(m_Image, icon);
}

void UIButtonGroup::ChangeToggleState(bool state, bool notifyOnTrueState)
{
    if (!m_Toggle)
        return;
    if (!state)
        return m_Toggle->SetOn(false);
    // Set here because the silent branch below never reaches the listener.
    m_Toggle->SetInteractable(false);
    if (notifyOnTrueState)
        m_Toggle->SetOn(true);
    else
        m_Toggle->SetOnSilently(true);
}

bool UIButtonGroup::CheckToggleState()
{
    if (!m_Toggle || !m_Toggle->IsOn())
        return false;
    // Done by hand, since switching off silently does not run the listener that would unlock the
    // toggle.
    m_Toggle->SetInteractable(true);
    m_Toggle->SetOnSilently(false);
    return true;
}

void UIButtonGroupExtension::DisableAllButtonsButThis(const std::vector<Ref<UIButtonGroup>>& buttonGroup,
                                                      int index)
{
    for (std::size_t position = 0; position < buttonGroup.size(); ++position)
    {
        if (const Ref<UIButtonGroup>& button = buttonGroup[position])
            button->ChangeToggleState(int(position) == index, false);
    }
}

} // namespace Orvane
