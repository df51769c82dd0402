#pragma once

#include "engine/base/Enum.h"

#include <string>

namespace Orvane
{

/// Every decoration that can be placed in a scene, by id. Main thread only.
class SceneNodes
{
public:
    SceneNodes() = delete;

    enum class NodeType
    {
        General = 0,
        Choose = 1,
    };

    class Node
    {
    public:
        int ID() const { return m_ID; }
        int Scene() const { return m_SceneID; }
        NodeType Type() const { return m_Type; }

        /// What the node's instance is called, and found by.
        const std::string& Name() const { return m_Name; }

        /// Addresses; that of the icon is empty when there is none.
        const std::string& Prefab() const { return m_Prefab; }
        const std::string& Icon() const { return m_Icon; }

    private:
        friend SceneNodes;

        int m_ID = 0;
        int m_SceneID = 0;
        NodeType m_Type = NodeType::General;
        std::string m_Name;
        std::string m_Prefab;
        std::string m_Icon;
    };

    /// `Initialized` follows when `SceneNodesSOConfig` has arrived.
    static void Initialize();
    static void Exit();
    static bool Initialized();

    /// Logs an error only before the table has arrived. The node is valid until `Exit`.
    static bool TryGetNode(int id, const Node*& node);

    /// These two log an error for every miss, and empty the texts.
    static bool TryGetPrefab(int id, std::string& prefab, std::string& name);
    static bool TryGetName(int id, std::string& name);

    /// False, silently, also for a node without an icon.
    static bool TryGetIcon(int id, std::string& icon);
};
ORVANE_ENUM(SceneNodes::NodeType, General, Choose)

} // namespace Orvane
