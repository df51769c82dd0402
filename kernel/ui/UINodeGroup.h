#pragma once

#include "engine/base/Immortal.h"
#include "engine/base/OrderedMap.h"
#include "engine/scene/SceneObject.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/ui/UIUtils.h"

#include <span>

namespace Orvane
{

/// Nodes under keys, shown or hidden all together, or so that only the named ones are shown or hidden. The
/// group only refers to its nodes; it never destroys them.
template <class T>
class UINodeGroup
{
public:
    int Count() const { return static_cast<int>(m_Nodes.size()); }
    void Clear() { m_Nodes.clear(); }

    /// Of two nodes under one key, the first stays.
    void Add(const T& key, Engine::Ref<Engine::Transform> node)
    {
        if (!node)
            return;
        if (m_Nodes.contains(key))
            return LogManager::FormatError("Repeatedly add the node: {0}", key);
        m_Nodes[key] = node;
    }

    template <std::derived_from<Engine::Component> Node>
    void Add(const T& key, const Engine::Ref<Node>& node)
    {
        if (node)
            Add(key, Engine::Ref<Engine::Transform>(&node->GetTransform()));
    }

    void Remove(const T& key) { m_Nodes.erase(key); }

    void ShowAll() { SetAll(true); }
    void HideAll() { SetAll(false); }

    /// Only the nodes of `keys` are shown; nothing happens for no keys. Keys without a node are skipped.
    void Show(std::span<const T> keys) { SetOnly(keys, true); }
    /// Only the nodes of `keys` are hidden.
    void Hide(std::span<const T> keys) { SetOnly(keys, false); }

private:
    void SetAll(bool shown)
    {
        for (const auto& [key, node] : m_Nodes)
            UIUtils::NodeActive(node, shown);
    }

    void SetOnly(std::span<const T> keys, bool shown)
    {
        if (keys.empty() || m_Nodes.empty())
            return;
        SetAll(!shown);
        for (const T& key : keys)
        {
            if (const Engine::Ref<Engine::Transform>* node = m_Nodes.TryGet(key))
                UIUtils::NodeActive(*node, shown);
        }
    }

    Engine::OrderedMap<T, Engine::Ref<Engine::Transform>> m_Nodes;
};

/// A node that knows its own id and its parent's; a parent id below 1 marks the top of a chain.
class ITreeNode
{
public:
    virtual ~ITreeNode() = default;

    virtual int NodeID() const = 0;
    virtual int ParentNodeID() const = 0;
    /// Where the children of this node go.
    virtual Engine::Ref<Engine::Transform> NodeTransform() const = 0;
    virtual void SetParentNode(Engine::Ref<Engine::Transform> parent) = 0;
};

/// Links nodes that the caller made into a tree by their ids: add every node of a tree, then build once. The
/// nodes of one type share one registry, which every build empties.
template <std::derived_from<ITreeNode> T>
class UITreeBuilder
{
public:
    UITreeBuilder() = delete;

    /// Of two nodes with one id, the first stays.
    static void Add(Engine::Ref<T> node)
    {
        if (!node)
            return;
        const int id = node->NodeID();
        if (State().nodes.contains(id))
            return LogManager::FormatError("Repeatedly add node: {0}", id);
        State().nodes[id] = node;
        if (node->ParentNodeID() >= 1)
            State().nonzeroNodes.push_back(node);
    }

    /// Every node goes under its parent. Throws `std::out_of_range` at a node whose parent was not added,
    /// leaving the registry as it is.
    static void Build()
    {
        Link("UI tree build completed: ", [](const T& node) { return Stored(node.ParentNodeID()); });
    }

    /// Every node goes under the top of its chain. A node in a cycle of parents is logged and left alone.
    static void BuildTwoLayerTree()
    {
        Link("UI two layer tree build completed: ", [](const T& node) { return FindZeroNode(node); });
    }

    static void Clear()
    {
        State().nodes.clear();
        State().nonzeroNodes.clear();
    }

private:
    struct Registry
    {
        Engine::OrderedMap<int, Engine::Ref<T>> nodes;
        std::vector<Engine::Ref<T>> nonzeroNodes;
    };

    static Registry& State() { return Engine::Immortal<Registry>(); }

    static Engine::Ref<T> Stored(int id)
    {
        const Engine::Ref<T>* node = State().nodes.TryGet(id);
        if (!node)
            throw std::out_of_range(fmt::format("UITreeBuilder has no node {0}", id));
        return *node;
    }

    /// Null for a node whose chain of parents goes round.
    static Engine::Ref<T> FindZeroNode(const T& start)
    {
        std::vector<int> visited{start.NodeID()};
        Engine::Ref<T> current = Stored(start.ParentNodeID());
        while (current && current->ParentNodeID() >= 1)
        {
            if (std::ranges::count(visited, current->NodeID()) > 0)
            {
                LogManager::FormatError("The node parents form a cycle: {0}", start.NodeID());
                return nullptr;
            }
            visited.push_back(current->NodeID());

            const Engine::Ref<T>* parent = State().nodes.TryGet(current->ParentNodeID());
            if (!parent)
            {
                LogManager::FormatError("The node data is not filled up: {0}", current->ParentNodeID());
                break;
            }
            current = *parent;
        }
        return current;
    }

    template <class FindParent>
    static void Link(std::string_view completed, const FindParent& findParent)
    {
        Registry& state = State();
        if (!state.nonzeroNodes.empty())
        {
            for (const Engine::Ref<T>& node : state.nonzeroNodes)
            {
                if (!node)
                    continue;
                if (const Engine::Ref<T> parent = findParent(*node))
                    node->SetParentNode(parent->NodeTransform());
            }
            LogManager::Debug(
                fmt::format("{0}{1} all={2}", completed, state.nonzeroNodes.size(), state.nodes.size()));
        }
        Clear();
    }
};

} // namespace Orvane
