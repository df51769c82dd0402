/*
 * Snaps held editor objects to the cell under the pointer and reports whether each one fits there.
 * An update gathers the blank cells into a set once, then walks buildings, blocks and mines,
 * testing every footprint against that set. It does nothing while time stands still or when the
 * mouse state or grid is absent.
 */
#include "game/root/editor/ToolDragSystem.h"

#include "game/grid/GridUtils.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"

namespace Orvane
{

using namespace Engine;

namespace
{

/// Whether the footprint has cells inside the grid and all of them are blank.
bool IsValid(const CellSet& blanks, const Vector2Int& cell, GridOccupation occupation,
             const GridComponent& grid)
{
    const auto footprint = GridUtils::GetOccupiedCells(cell, occupation, grid);
    // all_of is true for an empty range, so without this check a footprint with no cells in the
    // grid would count as valid.
    if (footprint.IsEmpty())
        return false;
    return std::ranges::all_of(footprint,
                               [&](const Vector2Int& covered) { return blanks.contains(covered); });
}

void RaiseValid(bool valid)
{
    EventDispatcher::TriggerEvent(Events::ToolEvent::RefreshValid, valid);
}

} // namespace

void ToolDragSystem::OnUpdate()
{
    if (!(Time().deltaTime > 0.0f))
        return;
    const MouseStateComponent* const mouse = m_MouseQuery.Singleton<MouseStateComponent>();
    const GridComponent* const gridPointer = m_GridSingleton.Singleton<GridComponent>();
    if (!mouse || !gridPointer)
        return;
    const GridComponent grid = *gridPointer;

    CellSet blanks;
    blanks.reserve(static_cast<std::size_t>(m_GridQuery.Count()));
    m_GridQuery.ForEach([&](const GridCellComponent& cell) {
        if (cell.IsBlank())
            blanks.insert(cell.gridPosition);
    });

    const Vector2Int cell = GridUtils::WorldToGridPosition(mouse->worldPosition, grid);
    const Vector3 center = GridUtils::GridToWorldCenter(cell, grid);
    // The events are raised after each walk: a listener may change the world.
    std::vector<bool> valids;
    m_BuildingQuery.ForEach(
        [&](const ToolBuildingComponent& building, LocalTransform& transform, const ClickedTag&) {
            transform.position = center;
            valids.push_back(IsValid(blanks, cell, building.occupation, grid));
        });
    m_BlockQuery.ForEach(
        [&](const ToolSceneBlockComponent& block, LocalTransform& transform, const ClickedTag&) {
            // Only x and z follow the cell, so blocks and mines keep their height, whereas
            // buildings above take the centre on all three axes.
            transform.position.x = center.x;
            transform.position.z = center.z;
            valids.push_back(IsValid(blanks, cell, block.occupation, grid));
        });
    m_MineQuery.ForEach([&](const ToolMineComponent&, LocalTransform& transform, const ClickedTag&) {
        transform.position.x = center.x;
        transform.position.z = center.z;
        valids.push_back(IsValid(blanks, cell, GridOccupation::Single, grid));
    });
    // One event per held object, in walk order: a building and a mine held together raise two, the
    // building's first.
    for (const bool valid : valids)
        RaiseValid(valid);
}

} // namespace Orvane
