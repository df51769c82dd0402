#pragma once

#include "engine/base/Action.h"
#include "engine/base/OrderedMap.h"
#include "engine/base/OrderedSet.h"
#include "kernel/data/local/LocalDatabase.h"

namespace Orvane
{

/// A decoration in a scene. Two are equal when their node ids are.
struct PlacedNode
{
    int nodeID = 0;
    int renovateID = 0; ///< The renovation that it was chosen for.

    static const PlacedNode Null;

    bool operator==(const PlacedNode& other) const { return nodeID == other.nodeID; }

    struct Hash
    {
        std::size_t operator()(const PlacedNode& node) const { return std::hash<int>()(node.nodeID); }
    };
};

inline constexpr PlacedNode PlacedNode::Null{};

/// The decorations of each scene. Scene ids below 1 are ignored.
class PlacedNodes
{
public:
    using Set = Engine::OrderedSet<PlacedNode, PlacedNode::Hash>;

    void Clear();

    /// A node that is there already is logged and keeps its renovation.
    void AddNode(int sceneID, PlacedNode node);
    void RemoveNode(int sceneID, PlacedNode node);

    /// The set may be empty.
    bool TryGetNodes(int sceneID, const Set*& nodes) const;

    /// Every scene that has nodes, in the order in which they were first touched.
    void ForEach(const Engine::Action<int, const Set&>& func) const;
    void ForEach(int sceneID, const Engine::Action<PlacedNode>& func) const;

    /// Whether a node has been removed since the last `Clear`.
    bool HasRemovals() const { return m_HasRemovals; }

private:
    Engine::OrderedMap<int, Set> m_Nodes;
    bool m_HasRemovals = false;
};

/// Remembers how the player has decorated the scenes, as lines like "1001:5,2;7,3;". Without a file it starts
/// from `SceneDefaultNodes`. It never saves by itself.
class SceneNodeDatabase final : public LocalDatabase<SceneNodeDatabase, PlacedNodes>
{
public:
    using Node = PlacedNode;

    /// These queue a change for `SynchronousCache`. Ids below 1 are ignored.
    void AddCacheNode(int sceneID, Node node) { Queue(m_AddCache, sceneID, node); }
    void RemoveCacheNode(int sceneID, Node node) { Queue(m_RemoveCache, sceneID, node); }

    /// Applies the queued additions, and then the removals.
    void SynchronousCache();

    void AddNode(int sceneID, Node node) { m_Data.AddNode(sceneID, node); }
    void RemoveNode(int sceneID, Node node) { m_Data.RemoveNode(sceneID, node); }
    void ForEach(int sceneID, const Engine::Action<Node>& func) const { m_Data.ForEach(sceneID, func); }

    std::string DataFilename() const override { return "SceneNodeArchive.txt"; }
    void ParseData(std::string_view content) override;
    std::string PackData() override;
    void Initialize() override;
    void Clear() override;
    PlacedNodes& GetData() override { return m_Data; }
    void SetData(PlacedNodes) override { RefuseSetData("SceneNodeDatabase"); }

private:
    struct Cache
    {
        int sceneID = 0;
        Node node;
    };

    static void Queue(std::vector<Cache>& queue, int sceneID, Node node);
    void ParseNodes(int sceneID, std::string_view list);

    PlacedNodes m_Data;
    std::vector<Cache> m_AddCache;
    std::vector<Cache> m_RemoveCache;
};

} // namespace Orvane
