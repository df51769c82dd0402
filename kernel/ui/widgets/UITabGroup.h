#pragma once

#include "engine/base/OrderedMap.h"
#include "engine/scene/Transform.h"
#include "kernel/Kernel.h"

namespace Orvane
{

/// One tab: a node shown while it is selected and one shown while it is not; either may be missing.
class UITabElement
{
public:
    UITabElement(Ref<Transform> showNode, Ref<Transform> hideNode)
        : m_ShowNode(std::move(showNode)), m_HideNode(std::move(hideNode))
    {
    }

    Ref<Transform> ShowNode() const { return m_ShowNode; }
    Ref<Transform> HideNode() const { return m_HideNode; }

    void Show() const { Switch(true); }
    void Hide() const { Switch(false); }

private:
    void Switch(bool selected) const;

    Ref<Transform> m_ShowNode;
    Ref<Transform> m_HideNode;
};

/// Tabs by id, of which `Show` selects exactly one.
class UITabGroup
{
public:
    int Count() const { return int(m_Tabs.size()); }
    void Clear() { m_Tabs.clear(); }

    /// A repeated id is logged, and the tab already there stays.
    void Add(int tabID, std::shared_ptr<UITabElement> tab);
    void Remove(int tabID) { m_Tabs.erase(tabID); }

    /// Selects the tab of that id and deselects all others; an unknown id changes nothing.
    void Show(int tabID) const;

private:
    OrderedMap<int, std::shared_ptr<UITabElement>> m_Tabs;
};

} // namespace Orvane
