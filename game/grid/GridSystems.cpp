#include "game/grid/GridSystems.h"

#include "game/core/access/EntityCommonSystem.h"
#include "game/core/lifecycle/MailboxDrain.h"
#include "game/grid/GridManager.h"
#include "game/grid/GridUtils.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr std::uint8_t Blank = static_cast<std::uint8_t>(GridCellState::Blank);
constexpr std::uint8_t Occupied = static_cast<std::uint8_t>(GridCellState::Occupied);
constexpr std::uint8_t Obstacle = static_cast<std::uint8_t>(GridCellState::Obstacle);

/// Frees the cells of the footprint of a claim that still name its occupier; apart from the pass, which needs
/// it only for an occupier whose record was made anew.
[[gnu::noinline]] void ReleaseFootprint(const GridCellIndex& index, const GridComponent& grid,
                                        Entity occupier, const GridOccupationCleanupComponent& claim)
{
    GridUtils::ForEachOccupiedCell(
        claim.gridPosition, claim.occupation, grid, [&](const Vector2Int& position) {
            if (GridCellComponent* const cell = index.FirstInside(position); cell && cell->occupy == occupier)
            {
                cell->state = Blank;
                cell->occupy = {};
            }
        });
}

} // namespace

void GridCellMap::Fill(const EntityQuery& cells, const GridComponent& grid)
{
    m_Grid = grid;
    m_Cells.clear();
    m_Outside.clear();
    const std::size_t count =
        grid.width > 0 && grid.height > 0 ? static_cast<std::size_t>(grid.width) * grid.height : 0;
    m_Slots.assign(count, -1);
    cells.ForEach([&](Entity entity, GridCellComponent& cell) {
        const int next = static_cast<int>(m_Cells.size());
        if (GridUtils::Contains(cell.gridPosition, m_Grid))
        {
            int& slot = m_Slots[GridUtils::GetMeshIndex(cell.gridPosition, m_Grid)];
            if (slot != -1)
                return;
            slot = next;
        }
        else if (!m_Outside.try_emplace(cell.gridPosition, next).second)
            return;
        m_Cells.push_back({entity, cell});
    });
}

const GridCell* GridCellMap::Find(const Vector2Int& cell) const
{
    if (GridUtils::Contains(cell, m_Grid))
    {
        const int slot = m_Slots[GridUtils::GetMeshIndex(cell, m_Grid)];
        return slot == -1 ? nullptr : &m_Cells[slot];
    }
    const auto found = m_Outside.find(cell);
    return found == m_Outside.end() ? nullptr : &m_Cells[found->second];
}

Entity GridSystem::AdjustGrid(const GridComponent& grid)
{
    const Entity entity = GridEntity();
    if (GridComponent* const settings = entity ? Entities().Find<GridComponent>(entity) : nullptr)
    {
        *settings = grid;
        return entity;
    }
    return {};
}

void GridSystem::ResetGrid()
{
    ClearUnoccupationBuffer();
    ClearOccupationBuffer();
    ClearNeighborBuffer();
    ClearDirectionBuffer();
    ClearCellChangedBuffer();
    EntityCommonSystem::AddTag<GridResetTag>(GridEntity());
}

void GridSystem::ShowGrid()
{
    EntityCommonSystem::AddTag<GridDrawTag>(GridEntity());
}

void GridSystem::HideGrid()
{
    EntityCommonSystem::RemoveTag<GridDrawTag>(Entities().SingletonEntity<GridDrawTag>());
}

void GridSystem::ShowOutline()
{
    EntityCommonSystem::AddTag<GridOutlineTag>(GridEntity());
}

void GridSystem::HideOutline()
{
    EntityCommonSystem::RemoveTag<GridOutlineTag>(Entities().SingletonEntity<GridOutlineTag>());
}

void GridSystem::Unoccupation(const GridUnoccupationBufElement& element)
{
    // The mailbox and the settings usually share the static entity, which spares a second search.
    EntityManager& entities = Entities();
    const Entity mailbox = entities.SingletonEntity<GridUnoccupationBufElement>();
    if (Buffer<GridUnoccupationBufElement>* const buffer = entities.Find<GridUnoccupationBufElement>(mailbox))
        buffer->push_back(element);
    StaticParamComponent* param = entities.Find<StaticParamComponent>(mailbox);
    if (!param)
        param = Params();
    if (param)
        param->gridDirty = true;
}

void GridSystem::AddObstacle(int gridPosX, int gridPosY)
{
    Append(GridObstacleBufElement{{gridPosX, gridPosY}});
}

void GridSystem::InitObstacleGrid()
{
    EntityCommonSystem::AddTag<GridObstacleInitializeTag>(GridEntity());
}

StaticParamComponent* GridSystem::FindParams()
{
    const EntityManager& entities = Entities();
    m_Params = entities.Singleton<StaticParamComponent>();
    m_ParamsRows = entities.RowChanges();
    return m_Params;
}

void GridInitializeSystem::OnUpdate()
{
    CommandBuffer commands;
    m_Query.ForEach([&](Entity entity, const GridComponent& grid) {
        if (grid.width > 0 && grid.height > 0 && grid.cellSize > 0.0f)
        {
            for (int x = 0; x < grid.width; ++x)
            {
                for (int y = 0; y < grid.height; ++y)
                {
                    const Vector2Int cell{x, y};
                    commands.Create(BaseTag{},
                                    GridCellComponent{.state = Blank,
                                                      .meshIndex = GridUtils::GetMeshIndex(cell, grid),
                                                      .gridPosition = cell,
                                                      .occupy = {}});
                }
            }
        }
        commands.Remove<GridInitializeTag>(entity);
    });
    commands.Playback(Entities());
}

void GridResetSystem::OnUpdate()
{
    const Entity tagged = m_Query.SingletonEntity();
    if (!tagged)
        return;
    bool changed = false;
    m_Cells.ForEach([&](GridCellComponent& cell) {
        if (cell.state != Occupied)
            return;
        cell.state = Blank;
        cell.occupy = {};
        changed = true;
    });
    Entities().Remove<GridResetTag>(tagged);
    if (changed)
        GridManager::CellsChanged();
}

void GridFindSystem::OnUpdate()
{
    if (!(Time().deltaTime > 0.0f))
        return;
    const GridComponent* const settings = m_Grid.Singleton<GridComponent>();
    if (!settings)
        return;
    const GridComponent grid = *settings;
    if (!HasQueries())
        return;
    m_CellMap.Fill(m_Cells, grid);
    AnswerOccupations(grid);
    AnswerNeighbors(grid);
    AnswerDirections(grid);
}

bool GridFindSystem::HasQueries() const
{
    const auto pending = [this]<class Element>() {
        const Buffer<Element>* const buffer = Entities().Singleton<Element>();
        return buffer && !buffer->empty();
    };
    return pending.template operator()<GridOccupationBufElement>() ||
           pending.template operator()<GridNeighborBufElement>() ||
           pending.template operator()<GridDirectionBufElement>();
}

void GridFindSystem::AnswerOccupations(const GridComponent& grid)
{
    Drain<GridOccupationBufElement>(
        Entities(), Entities().SingletonEntity<GridOccupationBufElement>(), "occupation query",
        [&](const GridOccupationBufElement& query) {
            std::vector<GridCell> answer;
            const Vector2Int anchor = GridUtils::WorldToGridPosition(query.position, grid);
            for (const Vector2Int& cell : GridUtils::GetOccupiedCells(anchor, query.occupation, grid))
            {
                if (const GridCell* const found = m_CellMap.Find(cell))
                    answer.push_back(*found);
            }
            if (!answer.empty())
                GridManager::FindOccupationGridCompleted(query.uniqueID, grid, answer);
        });
    GridManager::ClearOccupationRequests();
}

void GridFindSystem::AnswerNeighbors(const GridComponent& grid)
{
    Drain<GridNeighborBufElement>(
        Entities(), Entities().SingletonEntity<GridNeighborBufElement>(), "neighbour query",
        [&](const GridNeighborBufElement& query) {
            std::vector<GridCell> answer;
            const Vector2Int center = GridUtils::WorldToGridPosition(query.position, grid);
            for (const Vector2Int& cell : GridUtils::GetNeighborCells(center, query.includeSelf, grid))
            {
                if (const GridCell* const found = m_CellMap.Find(cell))
                    answer.push_back(*found);
            }
            if (!answer.empty())
                GridManager::FindNeighborGridCompleted(query.uniqueID, grid, answer);
        });
    GridManager::ClearNeighborRequests();
}

void GridFindSystem::AnswerDirections(const GridComponent& grid)
{
    Drain<GridDirectionBufElement>(
        Entities(), Entities().SingletonEntity<GridDirectionBufElement>(), "direction query",
        [&](const GridDirectionBufElement& query) {
            const float lengthSquared = LengthSquared(query.direction);
            const Vector3 unit = lengthSquared > std::numeric_limits<float>::min()
                                     ? query.direction / std::sqrt(lengthSquared)
                                     : Vector3(0.0f);
            const Vector3 target = query.position + grid.cellSize * unit;
            if (const GridCell* const found = m_CellMap.Find(GridUtils::WorldToGridPosition(target, grid)))
                GridManager::FindDirectionGridCompleted(query.uniqueID, grid, *found);
        });
    GridManager::ClearDirectionRequests();
}

void GridCellIndex::Rebuild(const EntityQuery& cells, const GridComponent& grid)
{
    m_Width = grid.width;
    m_Height = grid.height;
    m_Cells.clear();
    const std::size_t count =
        grid.width > 0 && grid.height > 0 ? static_cast<std::size_t>(grid.width) * grid.height : 0;
    m_Places.assign(count, Place{});
    m_Next.clear();
    // Each position's chain grows at its end, through the last cell that it holds so far.
    m_Last.assign(count, -1);
    // The cells lie in mesh order for as long as each is the one after the first, at the next mesh index.
    bool dense = true;
    std::uintptr_t first = 0;
    cells.ForEach([&](GridCellComponent& cell) {
        const int next = static_cast<int>(m_Cells.size());
        m_Cells.push_back(&cell);
        m_Next.push_back(-1);
        if (!GridUtils::Contains(cell.gridPosition, grid))
        {
            dense = false;
            return;
        }
        const auto slot = static_cast<std::size_t>(GridUtils::GetMeshIndex(cell.gridPosition, grid));
        const auto address = reinterpret_cast<std::uintptr_t>(&cell);
        if (next == 0)
            first = address;
        dense = dense && slot == static_cast<std::size_t>(next) &&
                address == first + slot * sizeof(GridCellComponent);
        Place& place = m_Places[slot];
        int& tail = m_Last[slot];
        if (!place.first)
            place.first = &cell;
        else
            (place.rest == -1 ? place.rest : m_Next[static_cast<std::size_t>(tail)]) = next;
        tail = next;
    });
    m_Dense = dense && count > 0 && m_Cells.size() == count ? m_Cells.front() : nullptr;
}

bool GridCellIndex::HasBlank() const
{
    return std::ranges::any_of(m_Cells, [](const GridCellComponent* cell) { return cell->IsBlank(); });
}

// Apart from the blank test, which runs it only when something has changed.
[[gnu::noinline]] const GridComponent* GridFindSystem::PrepareBlankTest()
{
    const GridComponent* const grid = Settings();
    m_PreparedRows = mc_Unprepared;
    if (!grid)
        return nullptr;
    m_Index.Refresh(m_Cells, *grid);
    const QueryRowWatch& cells = m_Index.Watch();
    if (m_SettingsWatch.Steady() && cells.Steady() && cells.RowChanges() == m_SettingsWatch.RowChanges())
        m_PreparedRows = cells.RowChanges();
    return grid;
}

[[gnu::noinline]] bool GridFindSystem::CheckFootprint(const GridComponent& grid, int gridPosX, int gridPosY,
                                                      GridOccupation occupation) const
{
    // The footprint's square, cut to the grid. A footprint whose cells are all blank has found a blank cell;
    // only one with none inside the grid needs to look further.
    const GridUtils::FootprintSquare square = GridUtils::FootprintSquareOf(occupation);
    const std::int64_t fromX = std::max<std::int64_t>(std::int64_t{gridPosX} + square.from, 0);
    const std::int64_t toX = std::min<std::int64_t>(std::int64_t{gridPosX} + square.to, grid.width - 1);
    const std::int64_t fromY = std::max<std::int64_t>(std::int64_t{gridPosY} + square.from, 0);
    const std::int64_t toY = std::min<std::int64_t>(std::int64_t{gridPosY} + square.to, grid.height - 1);
    if (fromX > toX || fromY > toY)
        return m_Index.HasBlank();
    for (auto x = static_cast<int>(fromX); x <= toX; ++x)
    {
        for (auto y = static_cast<int>(fromY); y <= toY; ++y)
        {
            if (!m_Index.IsBlank({x, y}))
                return false;
        }
    }
    return true;
}

void GridFindSystem::FillBlanks(CellSet& positions)
{
    positions.clear();
    // Without the settings every cell counts as one outside the grid, which is walked all the same.
    const GridComponent* const grid = Settings();
    m_Index.Refresh(m_Cells, grid ? *grid : GridComponent{});
    m_PreparedRows = mc_Unprepared;
    m_Index.ForEachBlank([&](const GridCellComponent& cell) { positions.insert(cell.gridPosition); });
}

void GridObstacleSystem::OnUpdate()
{
    const Entity gridEntity = m_Query.SingletonEntity();
    Buffer<GridObstacleBufElement>* const requests =
        gridEntity ? Entities().Find<GridObstacleBufElement>(gridEntity) : nullptr;
    if (!requests || requests->empty())
        return;
    CellSet marked;
    Drain<GridObstacleBufElement>(
        Entities(), gridEntity, "obstacle",
        [&](const GridObstacleBufElement& request) { marked.insert(request.gridPosition); });
    bool changed = false;
    m_Cells.ForEach([&](GridCellComponent& cell) {
        if (!marked.contains(cell.gridPosition))
            return;
        changed = changed || cell.state != Obstacle || cell.occupy;
        cell.state = Obstacle;
        cell.occupy = {};
    });
    EndOfSimulationCommands().Remove<GridObstacleInitializeTag>(gridEntity);
    if (changed)
        GridManager::CellsChanged();
}

void GridAddCleanupSystem::OnUpdate()
{
    const ParallelCommands commands = EndOfSimulationCommands().Parallel();
    m_Query.ForEachParallel([&](Entity entity, int queryIndex, const GridOccupationComponent& occupation) {
        commands.Add(queryIndex, entity,
                     GridOccupationCleanupComponent{occupation.occupation, occupation.gridPosition, false});
    });
}

void GridOccupationSystem::OnUpdate()
{
    const GridComponent* const settings = m_Grid.Singleton<GridComponent>();
    if (!(Time().deltaTime > 0.0f) || !settings)
        return;
    if (m_Query.IsEmpty())
        return;
    const GridComponent grid = *settings;
    m_Index.Refresh(m_Cells, grid);

    // Each claim first releases what its occupier held as the pass began. Only a claim names an occupier,
    // and it names it in the cells of its list, so those of the list that still name it were held; the others
    // that it held were taken by earlier claims of this pass, which note whom they took each cell from. A
    // record made anew on a live occupier has lost that list, but the cleanup record still holds the anchor
    // and the kind of the last claim, whose footprint is then the list.
    bool changed = false;
    m_Taken.clear();
    const auto taken = [this](Entity occupier) -> int& {
        const auto index = static_cast<std::size_t>(occupier.index);
        if (index >= m_LastTaken.size())
            m_LastTaken.resize(index + 1, -1);
        return m_LastTaken[index];
    };
    // One pass on one thread: the claims of two entities may share cells, and the last claim must win in an
    // order that does not depend on the workers. Only this pass reads the switch, so it is switched off as
    // the pass ends, not through the end of the simulation: a switch is a locked write, which the loop's many
    // reads of cells would otherwise have to wait for.
    m_Query.ForEach([&](Entity entity, const LocalToWorld& transform, GridOccupationComponent& occupation,
                        GridOccupationCleanupComponent& cleanup) {
        for (const Vector2Int& position : occupation.occupiedCells)
        {
            if (!GridUtils::Contains(position, grid))
                continue;
            if (GridCellComponent* const cell = m_Index.FirstInside(position); cell && cell->occupy == entity)
            {
                cell->state = Blank;
                cell->occupy = {};
            }
        }
        if (occupation.occupiedCells.IsEmpty() && cleanup.claimed) [[unlikely]]
            ReleaseFootprint(m_Index, grid, entity, cleanup);
        if (!m_Taken.empty() && entity.index >= 0 &&
            static_cast<std::size_t>(entity.index) < m_LastTaken.size())
        {
            // What was taken from an earlier entity of the same index is not this one's.
            for (int link = m_LastTaken[entity.index]; link != -1; link = m_Taken[link].next)
            {
                if (m_Taken[link].from != entity)
                    continue;
                m_Taken[link].cell->state = Blank;
                m_Taken[link].cell->occupy = {};
            }
        }

        const Vector2Int anchor = GridUtils::WorldToGridPosition(transform.Position(), grid);
        occupation.gridPosition = anchor;
        cleanup.gridPosition = anchor;
        cleanup.occupation = occupation.occupation;
        cleanup.claimed = true;
        // The footprint goes into the claim's list, whose cells, inside the grid, are then marked in its
        // order. Most claimants stand on one cell, which needs no walk of a square and no walk of the list.
        occupation.occupiedCells.Clear();
        const Vector2Int* first = &anchor;
        const Vector2Int* end = &anchor;
        if (occupation.occupation == GridOccupation::Single) [[likely]]
        {
            if (GridUtils::Contains(anchor, grid))
            {
                occupation.occupiedCells.Add(anchor);
                end = &anchor + 1;
            }
        }
        else
        {
            GridUtils::ForEachOccupiedCell(
                anchor, occupation.occupation, grid,
                [&](const Vector2Int& position) { occupation.occupiedCells.Add(position); });
            first = occupation.occupiedCells.begin();
            end = occupation.occupiedCells.end();
        }
        for (const Vector2Int* position = first; position != end; ++position)
        {
            GridCellComponent* const cell = m_Index.FirstInside(*position);
            if (!cell)
                continue;
            if (const Entity previous = cell->occupy; previous && previous != entity && previous.index >= 0)
            {
                int& last = taken(previous);
                m_Taken.push_back({cell, previous, last});
                last = static_cast<int>(m_Taken.size()) - 1;
            }
            cell->state = Occupied;
            cell->occupy = entity;
        }
        changed = true;
    });
    for (const Taken& cell : m_Taken)
        m_LastTaken[static_cast<std::size_t>(cell.from.index)] = -1;
    // The claimants are what the query selected as the walk began: claims change no switch.
    Entities().SetEnabled(m_Query, ComponentType::Of<GridOccupyTag>(), false);
    if (changed)
        GridManager::CellsChanged();
}

void GridUnoccupationSystem::OnUpdate()
{
    const GridComponent* const settings = m_Grid.Singleton<GridComponent>();
    if (!(Time().deltaTime > 0.0f) || !settings)
        return;
    const GridComponent grid = *settings;

    // A footprint lies inside the grid, and releasing a cell twice is releasing it once, so each request
    // frees the occupied first cells of its places at once.
    bool refreshed = false;
    bool changed = false;
    m_Mailboxes.clear();
    m_Query.ForEach([this](Entity mailbox) { m_Mailboxes.push_back(mailbox); });
    for (const Entity mailbox : m_Mailboxes)
    {
        Drain<GridUnoccupationBufElement>(
            Entities(), mailbox, "unoccupation", [&](const GridUnoccupationBufElement& request) {
                if (!std::exchange(refreshed, true))
                    m_Index.Refresh(m_Cells, grid);
                GridUtils::ForEachOccupiedCell(
                    request.gridPosition, request.occupation, grid, [&](const Vector2Int& position) {
                        GridCellComponent* const cell = m_Index.FirstInside(position);
                        if (!cell || cell->state != Occupied)
                            return;
                        cell->state = Blank;
                        cell->occupy = {};
                        changed = true;
                    });
            });
    }
    if (changed)
        GridManager::CellsChanged();
}

void GridOccupationCleanupSystem::OnUpdate()
{
    const Entity mailbox = Entities().SingletonEntity<GridUnoccupationBufElement>();
    const ParallelCommands commands = BeginOfPresentationCommands().Parallel();
    m_Query.ForEachParallel(
        [&](Entity entity, int queryIndex, const GridOccupationCleanupComponent& cleanup) {
            if (mailbox && cleanup.claimed)
                commands.Append(queryIndex, mailbox,
                                GridUnoccupationBufElement{cleanup.occupation, cleanup.gridPosition});
            commands.Remove<GridOccupationCleanupComponent>(queryIndex, entity);
        });
    if (StaticParamComponent* const param = Entities().Singleton<StaticParamComponent>())
        param->gridDirty = true;
}

} // namespace Orvane
