/*
 * Streams the areas of a scene in and out around a moving position. The synchronizer calls Refresh
 * once it has moved far enough, which rebuilds the set of wanted areas. The root node calls Tick
 * on its updates, which starts loading wanted areas that are neither loaded nor loading and
 * destroys loaded ones no longer wanted. The two sides meet in the shared AreaState, so changing
 * the wanted set loads or destroys nothing by itself. The root node should exist before areas
 * load, because new instances are placed under it.
 */
#include "kernel/boot/scenes/SceneAreaManager.h"

#include "engine/base/Immortal.h"
#include "engine/base/OrderedMap.h"
#include "engine/base/OrderedSet.h"
#include "engine/scene/SceneObject.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/pools/ListPool.h"
#include "kernel/core/runtime/RoutineHost.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/GlobalSOConfig.h"
#include "kernel/data/tables/SceneAreasSOConfig.h"

#include <fmt/format.h>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr int mc_DefaultArea = 1;

// prepareAreas says what is wanted and keeps an area after it has loaded; the other collections
// record progress. An id sits in loadingHandles during instantiation, then enters loadedAreas and
// loadedGOs together.
struct AreaState
{
    float loadDistanceSq = SceneAreaManager::mc_DefaultLoadDistanceSq;
    SceneAreaManager::LoadProgress loadProgress;
    Ref<Transform> rootNode;
    OrderedSet<int> prepareAreas;
    OrderedSet<int> loadedAreas;
    OrderedMap<int, Ref<SceneObject>> loadedGOs;
    OrderedMap<int, InstanceHandle> loadingHandles;
    /// The routine of each running instantiation, so that `Clear` can end it with its handle.
    OrderedMap<int, RoutineHandle> loadingRoutines;
};

AreaState& Areas()
{
    return Immortal<AreaState>();
}

float DistanceSq(const Vector3& a, const Vector3& b)
{
    const Vector3 delta = a - b;
    return delta.x * delta.x + delta.y * delta.y + delta.z * delta.z;
}

const SceneAreasSOConfig* AreaTable()
{
    return DataSOManager::Get<SceneAreasSOConfig>();
}

} // namespace

void SceneAreaManager::Initialize()
{
    DataSOManager::AsyncGet<GlobalSOConfig>([](const GlobalSOConfig& global) {
        // The default distance applies until the config arrives. Squaring it spares a square root
        // later: 50 becomes 2500, and a centre offset by 30 and 40 gives 900 + 1600 = 2500, just
        // within range.
        if (const GlobalSOData* common = global.Common())
            Areas().loadDistanceSq = common->areaLoadDistance * common->areaLoadDistance;
    });
}

void SceneAreaManager::Tick()
{
    LoadAreas();
    UnloadAreas();
}

void SceneAreaManager::Refresh(const Vector3& position)
{
    // Starts from nothing, so an area asked for through LoadArea is dropped here unless the
    // position brings it in again. Neighbours are taken from the current area only, not from its
    // neighbours in turn.
    Areas().prepareAreas.clear();
    if (const SceneAreasSOData* current = GetCurrentArea(position))
    {
        Areas().prepareAreas.insert(current->id);
        for (const int adjacent : current->adjacentIDs)
            Areas().prepareAreas.insert(adjacent);
    }
    FillDistanceAreas(position);
}

void SceneAreaManager::LoadArea(int areaID)
{
    if (!Areas().loadedAreas.contains(areaID))
        Areas().prepareAreas.insert(areaID);
}

// Acts only on a loaded area; one still loading stays wanted. The instance itself is destroyed by
// the next UnloadAreas.
void SceneAreaManager::UnloadArea(int areaID)
{
    if (Areas().loadedAreas.contains(areaID))
        Areas().prepareAreas.erase(areaID);
}

void SceneAreaManager::LoadDefaultArea()
{
    LoadArea(mc_DefaultArea);
}

const SceneAreasSOData* SceneAreaManager::GetCurrentArea(const Vector3& position)
{
    const SceneAreasSOConfig* table = AreaTable();
    if (!table)
        return nullptr;
    // Where areas overlap, the first matching row in table order wins.
    for (const auto& row : table->datas)
        if (row && InAreaRange(position, row->center, row->size))
            return row.get();
    return nullptr;
}

bool SceneAreaManager::InAreaRange(const Vector3& position, const Vector3& center, const Vector3& size)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        const float half = size[axis] / 2.0f;
        // Both ends count as inside: centre 10 and size 4 accept 8 to 12. The negated form also
        // rejects a position that is not a number.
        if (!(center[axis] - half <= position[axis] && position[axis] <= center[axis] + half))
            return false;
    }
    return true;
}

void SceneAreaManager::FillDistanceAreas(const Vector3& position)
{
    const SceneAreasSOConfig* table = AreaTable();
    if (!table)
        return;
    AreaState& areas = Areas();
    // Distance is measured to the centre, not the edge, so a position close to the border of a
    // large area may still not qualify.
    for (const auto& row : table->datas)
        if (row && !areas.prepareAreas.contains(row->id) &&
            DistanceSq(position, row->center) <= areas.loadDistanceSq)
            areas.prepareAreas.insert(row->id);
}

void SceneAreaManager::Clear()
{
    AreaState& areas = Areas();
    areas.prepareAreas.clear();
    areas.loadedAreas.clear();
    areas.loadedGOs.clear();
    // A routine left running would go on with a released handle.
    const OrderedMap<int, RoutineHandle> routines = std::exchange(areas.loadingRoutines, {});
    for (const auto& [areaID, routine] : routines)
        RoutineHost::CoroutineOff(routine);
    const OrderedMap<int, InstanceHandle> handles = std::exchange(areas.loadingHandles, {});
    for (const auto& [areaID, handle] : handles)
        AddressManager::ReleaseInstance(handle);
}

void SceneAreaManager::SetRootNode(Ref<Transform> root)
{
    Areas().rootNode = root;
}

Ref<Transform> SceneAreaManager::RootNode()
{
    return Areas().rootNode;
}

void SceneAreaManager::GenerateRootNode()
{
    const Ref<SceneObject> root = SceneObject::Create(std::string(mc_RootName));
    root->SetActive(true);
    // This component makes the streaming run: its OnCreate requests the config and registers the
    // node as parent, and its OnUpdate drives Tick.
    root->AddComponent<SceneAreaRootNode>();
}

void SceneAreaManager::RegisterLoadProgress(LoadProgress progress)
{
    if (!(Areas().loadProgress == progress))
        Areas().loadProgress = std::move(progress);
}

// Clears the slot only for the callback that holds it, so a listener that has been replaced cannot
// remove its successor.
void SceneAreaManager::UnregisterLoadProgress(const LoadProgress& progress)
{
    if (Areas().loadProgress == progress)
        Areas().loadProgress = {};
}

void SceneAreaManager::AreaProgress(float progress)
{
    // Called through a copy, so the callback may unregister itself while it runs. Areas loading
    // side by side each report their own percentage here, not a total.
    if (const LoadProgress callback = Areas().loadProgress)
        callback(progress);
}

float SceneAreaManager::LoadDistanceSq()
{
    return Areas().loadDistanceSq;
}

bool SceneAreaManager::IsWanted(int areaID)
{
    return Areas().prepareAreas.contains(areaID);
}

bool SceneAreaManager::IsLoaded(int areaID)
{
    return Areas().loadedAreas.contains(areaID);
}

bool SceneAreaManager::IsLoading(int areaID)
{
    return Areas().loadingHandles.contains(areaID);
}

Ref<SceneObject> SceneAreaManager::LoadedInstance(int areaID)
{
    const Ref<SceneObject>* instance = Areas().loadedGOs.TryGet(areaID);
    return instance ? *instance : Ref<SceneObject>();
}

void SceneAreaManager::LoadAreas()
{
    // The ids are gathered first because a started routine can change the collections being
    // walked.
    ScratchList<int> starts;
    const AreaState& areas = Areas();
    for (const int areaID : areas.prepareAreas)
        if (!areas.loadedAreas.contains(areaID) && !areas.loadingHandles.contains(areaID))
            starts->push_back(areaID);
    for (const int areaID : *starts)
    {
        const RoutineHandle routine = RoutineHost::CoroutineOn(AsyncLoad(areaID));
        // A routine that has already finished has done its own erasing, so storing it now would
        // leave a stale entry.
        if (routine.IsRunning())
            Areas().loadingRoutines.insert_or_assign(areaID, routine);
    }
}

Routine SceneAreaManager::AsyncLoad(int areaID)
{
    AreaState& areas = Areas();
    if (areas.loadingHandles.contains(areaID))
        co_return;
    // The instance exists and only its mark is missing, so no second copy is made.
    if (areas.loadedGOs.contains(areaID))
    {
        areas.loadedAreas.insert(areaID);
        co_return;
    }

    const SceneAreasSOConfig* table = AreaTable();
    const SceneAreasSOData* row = table ? table->Get(areaID) : nullptr;
    if (!row)
    {
        LogManager::Error(fmt::format("The config data of the scene area cannot be found: {0}", areaID));
        co_return;
    }
    if (row->prefab.empty())
    {
        LogManager::Error(fmt::format("The scene area prefab is null: {0}", areaID));
        co_return;
    }

    const std::string address = row->prefab;
    const InstanceHandle handle = AddressManager::StartInstantiate(address, areas.rootNode, true);
    // Recorded before the first wait, so the next LoadAreas does not start the same area twice.
    areas.loadingHandles.insert_or_assign(areaID, handle);
    while (!handle.IsDone())
    {
        AreaProgress(handle.GetDownloadStatus().Percent());
        co_await NextFrame{};
    }
    // Cleared for success and failure alike. A failed area that is still wanted is tried again by
    // a later Tick; one that loaded after it stopped being wanted is marked loaded and then
    // unloaded.
    Areas().loadingHandles.erase(areaID);
    Areas().loadingRoutines.erase(areaID);
    if (const Ref<SceneObject> instance = handle.Result())
    {
        Areas().loadedAreas.insert(areaID);
        Areas().loadedGOs.insert_or_assign(areaID, instance);
        LogManager::Debug(fmt::format("The scene area( {0} ) prefab load completed: {1}", areaID, address));
    }
    else
    {
        AddressManager::ReleaseInstance(handle);
        LogManager::Error("The scene area prefab loading failed: " + address);
    }
}

void SceneAreaManager::UnloadAreas()
{
    // Gathered first because the second loop erases from the set that the first one walks.
    ScratchList<int> unloads;
    AreaState& areas = Areas();
    for (const int areaID : areas.loadedAreas)
        if (!areas.prepareAreas.contains(areaID))
            unloads->push_back(areaID);
    for (const int areaID : *unloads)
    {
        if (const Ref<SceneObject>* instance = areas.loadedGOs.TryGet(areaID))
        {
            Destroy(*instance);
            areas.loadedGOs.erase(areaID);
        }
        areas.loadedAreas.erase(areaID);
    }
}

void SceneAreaRootNode::OnCreate()
{
    SceneAreaManager::Initialize();
    SceneAreaManager::SetRootNode(&GetTransform());
}

void SceneAreaRootNode::OnUpdate()
{
    SceneAreaManager::Tick();
}

void SceneAreaRootNode::OnDestroy()
{
    SceneAreaManager::Exit();
    SceneAreaManager::SetRootNode({});
}

void SceneAreaSynchronizer::OnCreate()
{
    m_Transform = &GetTransform();
    m_LastPos = m_Transform->Position();
}

void SceneAreaSynchronizer::OnStart()
{
    // Asks for the areas around the starting point, since OnUpdate waits for movement.
    SceneAreaManager::Refresh(m_LastPos);
}

void SceneAreaSynchronizer::OnUpdate()
{
    if (!m_Transform)
        return;
    const Vector3 position = m_Transform->Position();
    const Vector3 delta = position - m_LastPos;
    // m_LastPos changes only on a refresh, so small steps add up. If mc_MinMove were 1, steps of
    // 0.4 in one direction would give 0.16, 0.64 and then 1.44, and the third would refresh.
    if (delta.x * delta.x + delta.y * delta.y + delta.z * delta.z < mc_MinMove * mc_MinMove)
        return;
    m_LastPos = position;
    SceneAreaManager::Refresh(position);
}

} // namespace Orvane
