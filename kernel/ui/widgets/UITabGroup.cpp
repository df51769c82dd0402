#include "kernel/ui/widgets/UITabGroup.h"

#include "engine/scene/SceneObject.h"
#include "kernel/core/log/LogManager.h"

namespace Orvane
{

void UITabElement::Switch(bool selected) const
{
    if (m_ShowNode)
        m_ShowNode->Owner().SetActive(selected);
    if (m_HideNode)
        m_HideNode->Owner().SetActive(!selected);
}

void UITabGroup::Add(int tabID, const std::shared_ptr<UITabElement>& tab)
{
    if (!tab)
        return;
    if (!m_Tabs.try_emplace(tabID, tab).second)
        LogManager::Error(fmt::format("Repeatedly add the tab element: {}", tabID));
}

void UITabGroup::Show(int tabID) const
{
    if (!m_Tabs.contains(tabID))
        return;
    for (const auto& [id, tab] : m_Tabs)
    {
        if (id == tabID)
            tab->Show();
        else
            tab->Hide();
    }
}

} // namespace Orvane
