/*
 * Turns the rows of SceneNodesSOConfig into nodes with ready-made asset addresses and answers
 * lookups by id. The table arrives through a callback that adds each row and then sets the
 * initialized flag. The lookups all go through Find and differ in what they log and in what they
 * hand back on a miss.
 */
#include "kernel/data/SceneNodes.h"

#include "engine/base/Immortal.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/SceneNodesSOConfig.h"

#include <unordered_map>

namespace Orvane
{

using namespace Engine;

namespace
{

struct State
{
    bool initialized = false;
    std::unordered_map<int, SceneNodes::Node> nodes;
};

// The pointer leads into the map itself. An unordered_map doesn't move its elements when it grows,
// so the pointer holds while rows are added, until Exit drops the map.
const SceneNodes::Node* Find(int id)
{
    const auto& nodes = Immortal<State>().nodes;
    const auto found = nodes.find(id);
    return found != nodes.end() ? &found->second : nullptr;
}

} // namespace

void SceneNodes::Initialize()
{
    const auto addRow = [](int index, const SceneNodesSOData* row) {
        // Logs the row's index, since a null row has no id to show.
        if (!row || row->id <= 0 || Find(row->id))
            return LogManager::FormatError("SceneNodes add the data( {0} ) invalid or null data!", index);

        Node& node = Immortal<State>().nodes[row->id];
        node.m_ID = row->id;
        node.m_SceneID = row->scene;
        node.m_Type = row->type;
        node.m_Name = row->nodeName;
        node.m_Prefab = fmt::format("SceneNode/{}.prefab", row->prefab);
        // An empty icon name stays empty instead of becoming "Textures/Renovate/.png", because
        // TryGetIcon reports a missing icon by the empty text.
        node.m_Icon = row->icon.empty() ? "" : fmt::format("Textures/Renovate/{}.png", row->icon);
    };
    DataSOManager::AsyncGet<SceneNodesSOConfig>([addRow](const SceneNodesSOConfig& table) {
        table.ForEach(addRow);
        Immortal<State>().initialized = true;
    });
}

void SceneNodes::Exit()
{
    Immortal<State>() = {};
}

bool SceneNodes::Initialized()
{
    return Immortal<State>().initialized;
}

bool SceneNodes::TryGetNode(int id, const Node*& node)
{
    if (!Initialized())
        LogManager::Error("SceneNodes is not initialized!");
    node = Find(id);
    return node != nullptr;
}

bool SceneNodes::TryGetPrefab(int id, std::string& prefab, std::string& name)
{
    const Node* node = Find(id);
    if (!node)
        LogManager::Error("SceneNodes is not initialized or cannot find the node!");
    prefab = node ? node->Prefab() : "";
    name = node ? node->Name() : "";
    return node != nullptr;
}

bool SceneNodes::TryGetName(int id, std::string& name)
{
    std::string prefab;
    return TryGetPrefab(id, prefab, name);
}

bool SceneNodes::TryGetIcon(int id, std::string& icon)
{
    const Node* node = Find(id);
    icon = node ? node->Icon() : "";
    return !icon.empty();
}

} // namespace Orvane
