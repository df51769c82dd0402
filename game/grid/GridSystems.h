#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/StaticComponents.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/grid/GridComponents.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Orvane
{

struct CellHash
{
    std::size_t operator()(const Engine::Vector2Int& cell) const
    {
        return std::hash<std::uint64_t>()(
            (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cell.x)) << 32) |
            static_cast<std::uint32_t>(cell.y));
    }
};

using CellSet = std::unordered_set<Engine::Vector2Int, CellHash>;

/// The cells by position, copied at the start of a pass; the first cell of a position stays. Positions
/// inside the grid are found by their mesh index, the rare others by hashing.
class GridCellMap
{
public:
    void Fill(const Engine::EntityQuery& cells, const GridComponent& grid);
    const GridCell* Find(const Engine::Vector2Int& cell) const;
    const std::vector<GridCell>& Cells() const { return m_Cells; }

private:
    GridComponent m_Grid{};
    std::vector<GridCell> m_Cells;
    std::vector<int> m_Slots;
    std::unordered_map<Engine::Vector2Int, int, CellHash> m_Outside;
};

/// The live cell records by position, kept from one call to the next: it is walked afresh only when the
/// cells' archetypes gain or lose rows, when switches take part in selecting the cells, or when the grid
/// changes its size. Cells that share a position are chained in the order of the walk. When the walk finds
/// one cell for each position of the grid, lying one after another in mesh order, as the grid's cells are
/// made, a position's cell is found from the first one without the table of places.
class GridCellIndex
{
public:
    void Refresh(const Engine::EntityQuery& cells, const GridComponent& grid)
    {
        if (m_Watch.Changed(cells) || Resized(grid))
            Rebuild(cells, grid);
    }

    /// Whether the index was last walked for a grid of another size.
    bool Resized(const GridComponent& grid) const { return grid.width != m_Width || grid.height != m_Height; }

    /// The watch of the cells' rows, as of the last `Refresh`.
    const Engine::QueryRowWatch& Watch() const { return m_Watch; }

    /// Whether some cell at this position inside the grid is blank.
    bool IsBlank(const Engine::Vector2Int& position) const
    {
        if (m_Dense) [[likely]]
            return m_Dense[PlaceOf(position)].IsBlank();
        const Place& place = m_Places[PlaceOf(position)];
        if (place.first && place.first->IsBlank())
            return true;
        for (int cell = place.rest; cell != -1; cell = m_Next[static_cast<std::size_t>(cell)])
        {
            if (m_Cells[static_cast<std::size_t>(cell)]->IsBlank())
                return true;
        }
        return false;
    }

    /// The first cell at this position inside the grid, in the order of the walk; null without one.
    GridCellComponent* FirstInside(const Engine::Vector2Int& position) const
    {
        if (m_Dense) [[likely]]
            return m_Dense + PlaceOf(position);
        return m_Places[PlaceOf(position)].first;
    }

    /// Whether any cell, inside the grid or not, is blank.
    bool HasBlank() const;

    template <class Visit>
    void ForEachBlank(const Visit& visit) const
    {
        for (const GridCellComponent* const cell : m_Cells)
        {
            if (cell->IsBlank())
                visit(*cell);
        }
    }

private:
    /// The cells of one position inside the grid: the first at hand, the others chained through `m_Next`.
    struct Place
    {
        GridCellComponent* first = nullptr;
        int rest = -1;
    };

    std::size_t PlaceOf(const Engine::Vector2Int& position) const
    {
        return static_cast<std::size_t>(position.x) * static_cast<std::size_t>(m_Height) +
               static_cast<std::size_t>(position.y);
    }

    void Rebuild(const Engine::EntityQuery& cells, const GridComponent& grid);

    Engine::QueryRowWatch m_Watch;
    int m_Width = 0;
    int m_Height = 0;
    /// The cell of the grid's first position, when every position's cell follows it in mesh order; else null.
    GridCellComponent* m_Dense = nullptr;
    std::vector<GridCellComponent*> m_Cells;
    std::vector<Place> m_Places;
    std::vector<int> m_Next;
    std::vector<int> m_Last;
};

/// How main-thread code reaches the grid entity. Its update does nothing.
class GridSystem final : public Engine::System
{
public:
    using UpdateInGroup = FirstSystemGroup;

    /// Writes the settings into the grid entity and returns it; the null entity without one.
    Engine::Entity AdjustGrid(const GridComponent& grid);
    void ResetGrid();
    void ShowGrid();
    void HideGrid();
    void ShowOutline();
    void HideOutline();
    void ClearUnoccupationBuffer() { Clear<GridUnoccupationBufElement>(); }
    void ClearOccupationBuffer() { Clear<GridOccupationBufElement>(); }
    void ClearNeighborBuffer() { Clear<GridNeighborBufElement>(); }
    void ClearDirectionBuffer() { Clear<GridDirectionBufElement>(); }
    void ClearCellChangedBuffer() { Clear<GridCellChangedBufElement>(); }
    void Unoccupation(const GridUnoccupationBufElement& element);
    void FindOccupation(const GridOccupationBufElement& element) { Append(element); }
    void FindNeighbor(const GridNeighborBufElement& element) { Append(element); }
    void FindDirection(const GridDirectionBufElement& element) { Append(element); }
    void CellChanged(const GridCellChangedBufElement& element) { Append(element); }
    void AddObstacle(int gridPosX, int gridPosY);
    void InitObstacleGrid();
    /// Inline, since callers mark the grid once for each claim they ask for.
    void GridDirty()
    {
        if (StaticParamComponent* const param = Params())
            param->gridDirty = true;
    }
    Engine::Entity GridEntity() const { return Entities().SingletonEntity<GridComponent>(); }

private:
    void OnCreate() override { Require<GridComponent>(); }

    /// The shared parameters, looked for again only when some archetype's rows have changed: which entity
    /// holds them, and where its values lie, can change only with some rows.
    StaticParamComponent* Params()
    {
        if (m_ParamsRows == Entities().RowChanges()) [[likely]]
            return m_Params;
        return FindParams();
    }
    StaticParamComponent* FindParams();

    /// A row count that no manager reaches, for a search not made yet.
    static constexpr std::uint64_t mc_NotLooked = std::numeric_limits<std::uint64_t>::max();

    StaticParamComponent* m_Params = nullptr;
    /// The manager's row count when `m_Params` was looked for.
    std::uint64_t m_ParamsRows = mc_NotLooked;

    template <class T>
    void Clear()
    {
        if (Engine::Buffer<T>* const buffer = Entities().Singleton<T>())
            buffer->clear();
    }

    template <class T>
    void Append(const T& element)
    {
        if (Engine::Buffer<T>* const buffer = Entities().Singleton<T>())
            buffer->push_back(element);
    }
};

/// Makes one cell entity per cell when the grid entity is tagged with `GridInitializeTag`.
class GridInitializeSystem final : public Engine::System
{
public:
    using UpdateInGroup = FirstSystemGroup;

private:
    void OnUpdate() override;

    Engine::Query<const GridComponent, GridInitializeTag> m_Query{*this, Engine::Required};
};

/// Frees every occupied cell when the grid entity carries `GridResetTag`; obstacles stay.
class GridResetSystem final : public Engine::System
{
public:
    using UpdateInGroup = FirstSystemGroup;

    GridResetSystem() { UpdateAfter<GridInitializeSystem>(); }

private:
    void OnUpdate() override;

    Engine::Query<const GridComponent, GridResetTag> m_Query{*this, Engine::Required};
    Engine::Query<GridCellComponent, Engine::Without<RemoveTag>> m_Cells{*this, Engine::Required};
};

/// Answers the queued grid queries once per frame, and the synchronous blank tests.
class GridFindSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    /// Whether every cell of the footprint inside the grid is blank; false on a grid without blank cells.
    /// Inline, since callers test once for each unit that enters a cell.
    [[gnu::always_inline]] bool CheckBlankValid(int gridPosX, int gridPosY, GridOccupation occupation)
    {
        // While no archetype gains or loses rows, neither the settings nor the cells can have moved, and one
        // look at the manager's count stands for both watches; only the grid's size can change in place.
        const GridComponent* grid = m_Settings;
        if (m_Cells.Manager().RowChanges() != m_PreparedRows || m_Index.Resized(*grid)) [[unlikely]]
        {
            grid = PrepareBlankTest();
            if (!grid)
                return false;
        }
        // The test of one cell inside the grid, which most callers make, is that cell's answer. A negative
        // position is, as an unsigned number, beyond every size.
        if (occupation == GridOccupation::Single &&
            static_cast<std::uint32_t>(gridPosX) < static_cast<std::uint32_t>(grid->width) &&
            static_cast<std::uint32_t>(gridPosY) < static_cast<std::uint32_t>(grid->height)) [[likely]]
            return m_Index.IsBlank({gridPosX, gridPosY});
        return CheckFootprint(*grid, gridPosX, gridPosY, occupation);
    }

    /// Empties the set and fills it with the positions of the blank cells.
    void FillBlanks(CellSet& positions);

private:
    void OnUpdate() override;
    bool HasQueries() const;
    void AnswerOccupations(const GridComponent& grid);
    void AnswerNeighbors(const GridComponent& grid);
    void AnswerDirections(const GridComponent& grid);
    /// The grid settings, looked for again only when the rows of their entities change.
    const GridComponent* Settings()
    {
        if (m_SettingsWatch.Changed(m_Grid))
            m_Settings = m_Grid.Singleton<GridComponent>();
        return m_Settings;
    }
    /// The settings and the refreshed index for the blank test; null without settings.
    const GridComponent* PrepareBlankTest();
    /// The blank test of any footprint over a prepared index.
    bool CheckFootprint(const GridComponent& grid, int gridPosX, int gridPosY,
                        GridOccupation occupation) const;

    Engine::Query<GridCellComponent, Engine::Without<RemoveTag>> m_Cells{*this, Engine::Required};
    Engine::Query<const GridComponent> m_Grid{*this, Engine::Required};
    GridCellMap m_CellMap;
    GridCellIndex m_Index;
    const GridComponent* m_Settings = nullptr;
    Engine::QueryRowWatch m_SettingsWatch;
    /// The manager's row count at which both watches last found selections that rows alone decide: until
    /// that count moves, the blank test needs neither. `mc_Unprepared` while they did not.
    static constexpr std::uint64_t mc_Unprepared = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t m_PreparedRows = mc_Unprepared;
};

/// Applies the pending obstacle requests when the grid entity carries `GridObstacleInitializeTag`.
class GridObstacleSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

private:
    void OnUpdate() override;

    Engine::Query<GridObstacleBufElement, GridObstacleInitializeTag, Engine::Without<RemoveTag>> m_Query{
        *this, Engine::Required};
    Engine::Query<GridCellComponent, Engine::Without<RemoveTag>> m_Cells{*this};
};

/// Gives each occupying entity the record of what it must give back when it is destroyed.
class GridAddCleanupSystem final : public Engine::System
{
public:
    using UpdateInGroup = FirstSystemGroup;

private:
    void OnUpdate() override;

    Engine::Query<const GridOccupationComponent, BaseTag, Engine::Absent<GridOccupationCleanupComponent>,
                  Engine::Without<RemoveTag>>
        m_Query{*this, Engine::Required};
};

/// Claims the cells under the footprints of the entities whose `GridOccupyTag` is on, and switches it off.
class GridOccupationSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

private:
    void OnUpdate() override;

    Engine::Query<const Engine::LocalToWorld, GridOccupationComponent, GridOccupationCleanupComponent,
                  GridOccupyTag, Engine::Without<RemoveTag>>
        m_Query{*this, Engine::Required};
    Engine::Query<GridCellComponent, Engine::Without<RemoveTag>> m_Cells{*this, Engine::Required};
    Engine::Query<const GridComponent> m_Grid{*this, Engine::Required};
    /// A cell that a claim of the pass took from another occupier, linked to the others taken from an
    /// occupier of the same index.
    struct Taken
    {
        GridCellComponent* cell = nullptr;
        Engine::Entity from;
        int next = -1;
    };

    GridCellIndex m_Index;
    std::vector<Taken> m_Taken;
    /// By entity index, the last cell of the pass taken from that occupier; -1 for none.
    std::vector<int> m_LastTaken;
};

/// Frees the occupied cells under the queued release requests.
class GridUnoccupationSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

private:
    void OnUpdate() override;

    Engine::Query<GridUnoccupationBufElement, Engine::Without<RemoveTag>> m_Query{*this, Engine::Required};
    Engine::Query<GridCellComponent, Engine::Without<RemoveTag>> m_Cells{*this, Engine::Required};
    Engine::Query<const GridComponent> m_Grid{*this, Engine::Required};
    GridCellIndex m_Index;
    /// The holders of the requests, gathered before any is drained.
    std::vector<Engine::Entity> m_Mailboxes;
};

/// Turns the record of a destroyed occupier into a release request.
class GridOccupationCleanupSystem final : public Engine::System
{
public:
    using UpdateInGroup = CleanupSystemGroup;

private:
    void OnUpdate() override;

    Engine::Query<const GridOccupationCleanupComponent, Engine::Absent<BaseTag, GridOccupationComponent>>
        m_Query{*this, Engine::Required};
};

} // namespace Orvane
