/*
 * Builds, from the rows of ScenesSOConfig, a process-wide list of the nodes each scene starts
 * with. Initialize requests the table and its callback fills the list before raising the flag, so
 * a caller that waits for Initialized sees all accepted rows.
 */
#include "kernel/data/SceneDefaultNodes.h"

#include "engine/base/Immortal.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/ScenesSOConfig.h"

namespace Orvane
{

using namespace Engine;

namespace
{

using Scenes = OrderedMap<int, SceneDefaultNodes::Data>;

struct State
{
    bool initialized = false;
    Scenes scenes;
};

void AddScene(int /*index*/, const ScenesSOData* row)
{
    Scenes& scenes = Immortal<State>().scenes;
    // The first row of an id wins.
    if (!row || row->id < 1 || scenes.contains(row->id))
        return;

    SceneDefaultNodes::Data& scene = scenes[row->id];
    scene.sceneID = row->id;
    for (const auto& [nodeID, renovateID] : row->nodes)
    {
        // Nodes (0, 5) and (3, 1) leave only {3, 1}; a scene with none left is still listed.
        if (nodeID >= 1)
            scene.nodes.push_back({nodeID, renovateID});
    }
    LogManager::FormatDebug("SceneDefaultNodes add the data( {0} ) finish", row->id);
}

} // namespace

void SceneDefaultNodes::Initialize()
{
    DataSOManager::AsyncGet<ScenesSOConfig>([](const ScenesSOConfig& table) {
        table.ForEach(&AddScene);
        Immortal<State>().initialized = true;
    });
}

void SceneDefaultNodes::Exit()
{
    Immortal<State>() = State();
}

bool SceneDefaultNodes::Initialized()
{
    return Immortal<State>().initialized;
}

void SceneDefaultNodes::ForEach(const Action<const Data&>& func)
{
    if (!func)
        return;
    // Walks a copy, so func may call Exit without breaking the loop.
    for (const auto& entry : Scenes(Immortal<State>().scenes))
        func(entry.second);
}

} // namespace Orvane
