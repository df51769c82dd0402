/*
 * Keeps each scene's decorations in memory and turns them into text lines and back. Initialize
 * takes them from the file or, when that has no text, from the default nodes; both ways go through
 * AddNode, so duplicates and bad scene ids are dropped in one place. Edits reach the data at once,
 * or wait in two queues until SynchronousCache applies them.
 */
#include "kernel/data/local/SceneNodeDatabase.h"

#include "engine/base/Text.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/data/SceneDefaultNodes.h"

namespace Orvane
{

using namespace Engine;

void PlacedNodes::Clear()
{
    m_Nodes.clear();
    m_HasRemovals = false;
}

void PlacedNodes::AddNode(int sceneID, PlacedNode node)
{
    if (sceneID < 1)
        return;
    // Nodes compare by node id alone: adding {5,3} to a scene that holds {5,2} lands in the error
    // branch and leaves renovation 2.
    if (m_Nodes[sceneID].insert(node).second)
        LogManager::FormatDebug("SceneNodeDatabase add node: sID={0} nID={1} rID={2}", sceneID, node.nodeID,
                                node.renovateID);
    else
        LogManager::FormatError("SceneNodeDatabase repeat to add the node: sID={0} nID={1}", sceneID,
                                node.nodeID);
}

void PlacedNodes::RemoveNode(int sceneID, PlacedNode node)
{
    // Matches by node id, so the caller's renovation id need not agree. Indexing makes an empty
    // set for an unknown scene, which the walk over all scenes skips.
    if (sceneID < 1 || !m_Nodes[sceneID].erase(node))
        return;
    m_HasRemovals = true;
    LogManager::FormatDebug("SceneNodeDatabase remove node: sID={0} nID={1} rID={2}", sceneID, node.nodeID,
                            node.renovateID);
}

bool PlacedNodes::TryGetNodes(int sceneID, const Set*& nodes) const
{
    // Uses find, as indexing would create the scene. The pointer leads into m_Nodes, so do not
    // keep it across changes.
    const auto found = m_Nodes.find(sceneID);
    nodes = found != m_Nodes.end() ? &found->second : nullptr;
    return nodes != nullptr;
}

void PlacedNodes::ForEach(const Action<int, const Set&>& func) const
{
    // Walks a copy, so func may add or remove nodes; such changes show only in the next walk.
    for (const auto& [sceneID, nodes] : OrderedMap<int, Set>(m_Nodes))
    {
        if (func && !nodes.empty())
            func(sceneID, nodes);
    }
}

void PlacedNodes::ForEach(int sceneID, const Action<PlacedNode>& func) const
{
    const Set* nodes = nullptr;
    if (!func || !TryGetNodes(sceneID, nodes))
        return;
    for (const PlacedNode& node : Set(*nodes))
    {
        if (node.nodeID > 0)
            func(node);
    }
}

void SceneNodeDatabase::Queue(std::vector<Cache>& queue, int sceneID, Node node)
{
    if (sceneID >= 1 && node.nodeID >= 1)
        queue.push_back({sceneID, node});
}

void SceneNodeDatabase::SynchronousCache()
{
    // The exchange empties each queue before its entries are applied. A node queued in both ends
    // up absent, whichever call came first.
    for (const auto& [sceneID, node] : std::exchange(m_AddCache, {}))
        AddNode(sceneID, node);
    for (const auto& [sceneID, node] : std::exchange(m_RemoveCache, {}))
        RemoveNode(sceneID, node);
}

void SceneNodeDatabase::ParseData(std::string_view content)
{
    m_Data.Clear();
    for (const std::string& line : Split(content, '\n'))
    {
        const std::vector<std::string> parts = Split(line, ':');
        if (const auto sceneID = parts.size() >= 2 ? ParseNumber<int>(Trim(parts[0])) : std::nullopt)
            ParseNodes(*sceneID, parts[1]);
    }
}

void SceneNodeDatabase::ParseNodes(int sceneID, std::string_view list)
{
    for (const std::string& entry : Split(list, ';'))
    {
        const std::vector<std::string> ids = Split(entry, ',');
        // Skips an entry without a comma, such as the blank one that may follow the last ';'.
        if (ids.size() < 2)
            continue;
        const auto nodeID = ParseNumber<int>(Trim(ids[0]));
        const auto renovateID = ParseNumber<int>(Trim(ids[1]));
        if (nodeID && renovateID)
            AddNode(sceneID, {*nodeID, *renovateID});
    }
}

std::string SceneNodeDatabase::PackData()
{
    std::string text;
    m_Data.ForEach([&](int sceneID, const PlacedNodes::Set& nodes) {
        text += fmt::format("{}:", sceneID);
        for (const Node& node : nodes)
            text += fmt::format("{},{};", node.nodeID, node.renovateID);
        text += '\n';
    });

    // The empty text is not written, and the removed nodes would be back at the next start.
    return text.empty() && m_Data.HasRemovals() ? "\n" : text;
}

void SceneNodeDatabase::Initialize()
{
    // A file with only a newline counts as read, so a player who removed everything does not get
    // the defaults back.
    if (Load())
        return;

    LogManager::Info("SceneNodeDatabase load default data.");
    SceneDefaultNodes::ForEach([this](const SceneDefaultNodes::Data& scene) {
        for (const Node& node : scene.nodes)
            AddNode(scene.sceneID, node);
    });
}

// Pending changes go too, or the next SynchronousCache would bring them in. The removal mark is
// also reset, so a save right after this packs an empty text and the file stays.
void SceneNodeDatabase::Clear()
{
    m_Data.Clear();
    m_AddCache.clear();
    m_RemoveCache.clear();
}

} // namespace Orvane
