/*
 * Collects navigation data by scene id from the component into static state and keeps at most one
 * of them active through a single handle. `InitInstance` must have filled the map before `AddData`
 * can find anything.
 */
#include "kernel/world/NavMeshController.h"

#include "engine/base/Immortal.h"
#include "kernel/core/log/LogManager.h"

#include <fmt/format.h>

#include <map>

namespace Orvane
{

using namespace Engine;
namespace
{

struct NavMeshState
{
    std::map<int, Ref<Engine::NavMeshData>> datas;
    Engine::NavMeshDataInstance handle;
};

NavMeshState& State()
{
    return Immortal<NavMeshState>();
}

} // namespace

void NavMeshController::InitInstance()
{
    NavMeshState& state = State();
    for (const Data& entry : m_NavMeshs)
    {
        if (entry.sceneID <= 0 || !entry.data)
            continue;
        // `emplace` keeps the first entry for a scene; a duplicate is only logged.
        if (!state.datas.emplace(entry.sceneID, entry.data).second)
            LogManager::Error(fmt::format("NavMeshController duplicate add data: {}", entry.sceneID));
    }
    LogManager::Debug(fmt::format("NavMeshController fill data complete: {}", state.datas.size()));
    // The map now holds the references, so the component's list is dropped.
    m_NavMeshs.clear();
}

void NavMeshController::OnDestroy()
{
    State().datas.clear();
    SingletonBehaviour::OnDestroy();
}

void NavMeshController::AddData(int sceneID)
{
    if (sceneID <= 0)
        return;
    NavMeshState& state = State();
    const auto found = state.datas.find(sceneID);
    if (found == state.datas.end() || !found->second)
        return;
    // Runs only once the new data are known to exist, so a request for an unknown scene leaves the
    // active data in place.
    Remove();
    state.handle = Engine::Navigation::AddNavMeshData(*found->second);
    LogManager::Info(fmt::format("NavMeshController add data: {}", sceneID));
}

void NavMeshController::Remove()
{
    NavMeshState& state = State();
    if (!state.handle.IsValid())
        return;
    Engine::Navigation::RemoveNavMeshData(state.handle);
    // An empty handle makes a second `Remove` do nothing.
    state.handle = {};
}

bool NavMeshController::HasData(int sceneID)
{
    return State().datas.contains(sceneID);
}

const Engine::NavMeshDataInstance& NavMeshController::Handle()
{
    return State().handle;
}

} // namespace Orvane
