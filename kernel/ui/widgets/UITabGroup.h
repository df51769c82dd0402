#pragma once

#include "engine/base/OrderedMap.h"
#include "engine/scene/Transform.h"

namespace Orvane
{

/// One tab: a node shown while it is selected and one shown while it is not; either may be missing.
class UITabElement
{
public:
    UITabElement(Engine::Ref<Engine::Transform> showNode, Engine::Ref<Engine::Transform> hideNode)
        : m_ShowNode(showNode), m_HideNode(hideNode)
    {
    }

    Engine::Ref<Engine::Transform> ShowNode() const { return m_ShowNode; }
    Engine::Ref<Engine::Transform> HideNode() const { return m_HideNode; }

    void Show() const { Switch(true); }
    void Hide() const { Switch(false); }

private:
    void Switch(bool selected) const;

    Engine::Ref<Engine::Transform> m_ShowNode;
    Engine::Ref<Engine::Transform> m_HideNode;
};

/// Tabs by id, of which `Show` selects exactly one.
class UITabGroup
{
public:
    int Count() const { return int(m_Tabs.size()); }
    void Clear() { m_Tabs.clear(); }

    /// A repeated id is logged, and the tab already there stays.
    void Add(int tabID, const std::shared_ptr<UITabElement>& tab);
    void Remove(int tabID) { m_Tabs.erase(tabID); }

    /// Selects the tab of that id and deselects all others; an unknown id changes nothing.
    void Show(int tabID) const;

private:
    Engine::OrderedMap<int, std::shared_ptr<UITabElement>> m_Tabs;
};

} // namespace Orvane
