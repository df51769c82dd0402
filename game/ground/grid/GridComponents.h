#pragma once

#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"
#include "kernel/world/GridOccupation.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace Orvane
{

/// A list of cells of fixed capacity, stored inline, that allocates nothing. Adding to a full list does
/// nothing.
template <int Capacity>
struct CellList
{
    std::array<Engine::Vector2Int, Capacity> cells{};
    int count = 0;

    void Add(const Engine::Vector2Int& cell)
    {
        if (count < Capacity)
            cells[count++] = cell;
    }
    void Clear() { count = 0; }
    /// Takes the cells of `other`, copying no more of the array than they fill.
    void Assign(const CellList& other)
    {
        std::copy(other.begin(), other.end(), cells.begin());
        count = other.count;
    }
    int Length() const { return count; }
    bool IsEmpty() const { return count == 0; }
    const Engine::Vector2Int& operator[](int index) const { return cells[index]; }
    const Engine::Vector2Int* begin() const { return cells.data(); }
    const Engine::Vector2Int* end() const { return cells.data() + count; }
};

/// The settings of the play field's cell grid, on the static entity; all zero until a grid is made. The grid
/// lies in the XZ plane: column x along world X, row y along world Z.
struct GridComponent
{
    bool showDebug = false;
    bool showGP = false; ///< The debug view labels every cell.
    int width = 0;
    int height = 0;
    float cellSize = 0.0f;
    Engine::Vector3 origin{0.0f}; ///< The outer corner of cell (0, 0); its y is the height of the cells.
    Engine::Vector2Int buildPos{0, 0};
};

/// What a cell holds.
enum class GridCellState : std::uint8_t
{
    Blank = 0,
    Occupied = 1,
    Obstacle = 5,
};

/// One cell entity's record. Only a blank cell is free for building and walkable.
struct GridCellComponent
{
    std::uint8_t state = 0; ///< A `GridCellState`.
    int meshIndex = 0;      ///< x × height + y, also the cell's place in creation order.
    Engine::Vector2Int gridPosition{0, 0};
    Engine::Entity occupy; ///< The occupier while the cell is occupied.

    bool IsBlank() const { return state == static_cast<std::uint8_t>(GridCellState::Blank); }
};

/// A cell and a copy of its record at the moment of an answer.
struct GridCell
{
    Engine::Entity cellEntity;
    GridCellComponent cellData;
};

/// Asks which cells a footprint would cover at a world position.
struct GridOccupationBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    GridOccupation occupation = GridOccupation::Single;
    std::uint32_t uniqueID = 0;
    Engine::Vector3 position{0.0f};
};

/// Asks for the cells around the cell of a position.
struct GridNeighborBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    bool includeSelf = false;
    std::uint32_t uniqueID = 0;
    Engine::Vector3 position{0.0f};
};

/// Asks for the cell one cell size away from a position along a direction.
struct GridDirectionBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    std::uint32_t uniqueID = 0;
    Engine::Vector3 position{0.0f};
    Engine::Vector3 direction{0.0f};
};

/// A notice about one cell for the game-logic module; nothing here reads it.
struct GridCellChangedBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    std::uint8_t changeType = 0;
    Engine::Entity cellEntity;
    GridCellComponent cellData;
};

/// A request to free the occupied cells under a footprint.
struct GridUnoccupationBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    GridOccupation occupation = GridOccupation::Single;
    Engine::Vector2Int gridPosition{0, 0};
};

/// A cell to mark as an obstacle once the grid is told to apply the requests.
struct GridObstacleBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    Engine::Vector2Int gridPosition{0, 0};
};

/// On the grid entity: the cells are to be made.
struct GridInitializeTag
{
};

/// On the grid entity: the grid lines are drawn.
struct GridDrawTag
{
};

/// On the grid entity: the building range is drawn.
struct GridOutlineTag
{
};

/// On the grid entity: every occupied cell is to be freed.
struct GridResetTag
{
};

/// On the grid entity: the pending obstacle requests are to be applied.
struct GridObstacleInitializeTag
{
};

/// Switched on, the entity claims the cells under its footprint in the next occupation pass.
struct GridOccupyTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

/// An entity that stands on the grid.
struct GridOccupationComponent
{
    GridOccupation occupation = GridOccupation::Single;
    Engine::Vector2Int gridPosition{0, 0}; ///< The anchor of the last claim.
    CellList<63> occupiedCells;            ///< The cells of the last claim, in footprint order.
};

/// What a destroyed occupier gives back. `claimed` is false until the first claim, so that an entity that
/// never stood on the grid frees nothing.
struct GridOccupationCleanupComponent
{
    static constexpr auto Kind = Engine::ComponentKind::Cleanup;

    GridOccupation occupation = GridOccupation::Single;
    Engine::Vector2Int gridPosition{0, 0};
    bool claimed = false;
};

/// Declared for map obstacles; nothing reads or writes it.
struct MapObstacleBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    Engine::Vector3 center{0.0f};
    Engine::Vector3 size{0.0f};
};

} // namespace Orvane
