/*
 * Loads the shooting map's blocks and boundary, fits the field to them once they stand, and keeps
 * steered entities off obstacle cells. `Load` starts the layout, and `Tick`, called each frame,
 * waits for it and then does its work a single time: the blocks get their depth edge, and synced
 * units standing on a block are moved to a free place. `SteerBlockSystem` works apart from that,
 * from the grid's own cells, and corrects each steered position after the steering has moved it.
 * `Exit` clears the shared state, so that a later `Load` starts afresh.
 */
#include "sample/module/FieldMap.h"

#include "engine/ecs/Query.h"
#include "engine/ecs/World.h"
#include "engine/render/Renderer.h"
#include "game/grid/GridUtils.h"
#include "game/ground/GameGroups.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/sync/TransformComponents.h"
#include "game/movement/SteerSystems.h"
#include "game/scene/SceneBlockComponents.h"
#include "game/scene/SceneMapFactory.h"
#include "game/scene/SceneMapManager.h"
#include "game/sync/EntityTransformManager.h"
#include "kernel/world/ecs/EntityWorldManager.h"
#include "sample/module/FieldLayout.h"

#include <set>
#include <utility>
#include <vector>

namespace Orvane
{

using namespace Engine;

namespace
{

struct State
{
    // Stays true after the layout is done, until `Exit`: it records that `Load` ran, not that work
    // is still pending.
    bool loading = false;
    bool settled = false;
};

State& MapState()
{
    static State state;
    return state;
}

/// Lets every block stand in depth as the units do, up to the far edge of the run of blocked cells that it
/// belongs to along its column: a unit beside a wall is then drawn in front of all of it, or behind all of
/// it, as one before or beyond a wall across the view is.
template <class Blocked>
void StandBlocks(EntityManager& entities, const Blocked& isBlocked)
{
    static const PropertyID upright("_Upright");
    static const PropertyID farEdgeID("_FarEdge");
    Query<const SceneBlockComponent, const LocalTransform>(entities).ForEach(
        [&](const SceneBlockComponent& block, const LocalTransform& transform) {
            Ref<SceneObject> clone;
            if (!SceneMapFactory::TryGetCloneObj(block.nameID, clone) || !clone)
                return;
            const std::int32_t column = Sample::FieldLayout::CellOf(transform.position.x);
            std::int32_t row = Sample::FieldLayout::CellOf(transform.position.z);
            // Climbs to the last blocked cell of the run: with rows 4, 5 and 6 blocked, the blocks
            // at all three end at row 6 and share the far edge `mc_GridCorner + 7`. The bound ends
            // the climb at the grid's last row.
            while (row < Sample::FieldLayout::mc_GridCells - 1 && isBlocked(column, row + 1))
                ++row;
            // Cells are one unit: the far side of the run's last cell.
            const float farEdge = Sample::FieldLayout::mc_GridCorner + static_cast<float>(row + 1);
            for (const Ref<Renderer>& renderer : clone->GetComponentsInChildren<Renderer>(Inactive::Include))
            {
                renderer->properties.SetInt(upright, 1);
                renderer->properties.SetFloat(farEdgeID, farEdge);
            }
        });
}

} // namespace

void FieldMap::Load()
{
    if (std::exchange(MapState().loading, true))
        return;
    DataSOManager::Perch<SM1001SOConfig>();
    DataSOManager::Perch<MapBoundarySOConfig>();
    SceneMapFactory::Initialize();
    ShotMapManager::Instance().Initialize();
    EntityWorldManager::GetWorld().GetOrCreateSystem<SteerBlockSystem>();
}

bool FieldMap::IsLoaded()
{
    return ShotMapManager::Instance().Initialized();
}

void FieldMap::Tick(EntityManager& entities)
{
    State& state = MapState();
    if (!state.loading || state.settled || !IsLoaded())
        return;
    // Set before the table is looked up, so a missing table ends the attempt instead of repeating
    // it every frame.
    state.settled = true;
    const SM1001SOConfig* const table = DataSOManager::Get<SM1001SOConfig>();
    if (!table)
        return;
    std::set<std::pair<int, int>> blocked;
    for (const auto& row : table->datas)
        if (row && row->blockID > 0)
            blocked.emplace(row->gridPos.x, row->gridPos.y);
    const auto isBlocked = [&blocked](int x, int y) { return blocked.contains({x, y}); };
    StandBlocks(entities, isBlocked);

    // The moves are gathered first and sent after the loop, so that no transform is synced while
    // the query is still walking the entities.
    std::vector<std::pair<std::uint32_t, TransformSyncComponent>> moves;
    Query<const UniqueIDComponent, const TransformSyncComponent, TransformAgentTag>(entities).ForEach(
        [&](const UniqueIDComponent& identity, const TransformSyncComponent& sync) {
            const Vector3 place = Sample::FieldLayout::FreePlace(sync.position, isBlocked);
            if (place != sync.position)
                moves.emplace_back(identity.identify,
                                   TransformSyncComponent{sync.scale, place, sync.rotation});
        });
    for (const auto& [uniqueID, sync] : moves)
        EntityTransformManager::SyncTransform(uniqueID, sync.position, sync.rotation, sync.scale);
}

void FieldMap::Exit()
{
    // Read before the reset wipes it; without a `Load` there is nothing to shut down.
    const bool loading = MapState().loading;
    MapState() = {};
    if (!loading)
        return;
    ShotMapManager::Instance().Exit();
    SceneMapFactory::Exit();
}

SteerBlockSystem::SteerBlockSystem()
{
    UpdateAfter<DirectionalSteerSystem>();
}

void SteerBlockSystem::OnUpdate()
{
    const GridComponent* const grid = m_Grid.Singleton<const GridComponent>();
    // Written as a negated comparison so that a NaN cell size is turned away along with zero and
    // negative ones.
    if (!grid || !(grid->cellSize > 0.0f))
        return;
    m_Settings = *grid;
    // Rebuilt on every update, so a cell that becomes an obstacle or stops being one counts from
    // the next run on.
    m_Blocked.assign(static_cast<std::size_t>(grid->width) * static_cast<std::size_t>(grid->height), false);
    m_Cells.ForEach([this](const GridCellComponent& cell) {
        if (cell.state == static_cast<std::uint8_t>(GridCellState::Obstacle) && cell.meshIndex >= 0 &&
            static_cast<std::size_t>(cell.meshIndex) < m_Blocked.size())
            m_Blocked[static_cast<std::size_t>(cell.meshIndex)] = true;
    });

    m_Steered.ForEach([this](Entity entity, LocalTransform& transform, const DirectionalSteerComponent&) {
        // An entity seen for the first time gets its present position as its clear one, even if
        // that lies on a block; `added` tells this case apart below.
        const auto [found, added] = m_Clear.try_emplace(entity, transform.position);
        Vector3& clear = found->second;
        const Vector3 step = transform.position;
        if (IsBlocked(step))
        {
            // Each candidate keeps one axis of the step and takes the other from the last stored
            // position. With unit cells and row 5 blocked, a step from (2.5, 4.9) to (2.7, 5.1)
            // becomes (2.7, 4.9): the entity slides along x. X is tried first, so it wins where
            // both are free.
            const Vector3 alongX{step.x, step.y, clear.z};
            const Vector3 alongZ{clear.x, step.y, step.z};
            if (!IsBlocked(alongX))
                transform.position = alongX;
            else if (!IsBlocked(alongZ))
                transform.position = alongZ;
            // One that stood on a block before it was laid out walks off it freely.
            else if (!added && !IsBlocked(clear))
                transform.position = clear;
        }
        // Stored whatever the outcome, so it can be a blocked position while an entity is still
        // walking off a block.
        clear = transform.position;
    });
    std::erase_if(m_Clear, [this](const auto& entry) { return !Entities().Exists(entry.first); });
}

bool SteerBlockSystem::IsBlocked(const Vector3& position) const
{
    const Vector2Int cell = GridUtils::WorldToGridPosition(position, m_Settings);
    // The cells lie column by column, which has to agree with `meshIndex`: at height 10, cell (2,
    // 3) is index 23. `Contains` must come first, as it guards the index; a position outside the
    // grid counts as free.
    return GridUtils::Contains(cell, m_Settings) &&
           m_Blocked[static_cast<std::size_t>(cell.x) * static_cast<std::size_t>(m_Settings.height) +
                     static_cast<std::size_t>(cell.y)];
}

} // namespace Orvane
