#pragma once

#include "engine/math/Vector.h"
#include "engine/render/Mesh.h"
#include "game/grid/GridSystems.h"
#include "game/ground/grid/GridComponents.h"

namespace Orvane
{

/// The cell arithmetic of the play field's grid. Pure functions of their arguments, so jobs call them.
class GridUtils
{
public:
    GridUtils() = delete;

    using FootprintList = CellList<63>;
    using NeighborList = CellList<15>;
    using LayerList = CellList<511>;

    /// Cell coordinates are clamped to this; a NaN coordinate becomes its negative, outside every grid.
    static constexpr int mc_CellLimit = 1 << 30;

    static int GetMeshIndex(const Engine::Vector2Int& cell, const GridComponent& grid)
    {
        return cell.x * grid.height + cell.y;
    }

    /// Inline, since the occupation pass and every caller that asks for a cell convert once for each entity.
    static Engine::Vector2Int WorldToGridPosition(const Engine::Vector3& world, const GridComponent& grid)
    {
        return {ToCell((world.x - grid.origin.x) / grid.cellSize),
                ToCell((world.z - grid.origin.z) / grid.cellSize)};
    }

    /// The floor, clamped to the limit: the clamp comes first, which gives the same for a whole limit, and
    /// the truncation of a value that fits then needs one step down below zero. A value from zero up, as on
    /// a grid that starts at its origin, is its truncation, without the comparison that waits for it; a NaN
    /// is not such a value and takes the lower limit.
    static int ToCell(float value)
    {
        constexpr float limit = static_cast<float>(mc_CellLimit);
        if (value >= 0.0f) [[likely]]
            return static_cast<int>(value < limit ? value : limit);
        const float cut = value >= -limit ? value : -limit;
        const int whole = static_cast<int>(cut);
        return whole - static_cast<int>(cut < static_cast<float>(whole));
    }
    static Engine::Vector3 GridToWorldPosition(const Engine::Vector2Int& cell, const GridComponent& grid);
    static Engine::Vector3 GridToWorldCenter(const Engine::Vector2Int& cell, const GridComponent& grid);
    static Engine::Vector3 WorldToGridWorldCenter(const Engine::Vector3& world, const GridComponent& grid)
    {
        return GridToWorldCenter(WorldToGridPosition(world, grid), grid);
    }

    static bool Contains(const Engine::Vector2Int& cell, const GridComponent& grid)
    {
        return cell.x >= 0 && cell.y >= 0 && cell.x < grid.width && cell.y < grid.height;
    }

    /// 1, 4, 9, 16 or 25; −1 for a value outside the enumeration.
    static int OccupationCount(GridOccupation occupation);

    /// The footprint's cells inside the grid, x offsets outer and y offsets inner, both ascending.
    static FootprintList GetOccupiedCells(const Engine::Vector2Int& cell, GridOccupation occupation,
                                          const GridComponent& grid);

    /// Calls `visit` with each cell of `GetOccupiedCells`, in its order, without making the list.
    template <class Visit>
    static void ForEachOccupiedCell(const Engine::Vector2Int& cell, GridOccupation occupation,
                                    const GridComponent& grid, Visit visit)
    {
        const FootprintSquare square = FootprintSquareOf(occupation);
        for (int x = square.from; x <= square.to; ++x)
        {
            for (int y = square.from; y <= square.to; ++y)
            {
                const Engine::Vector2Int shifted{cell.x + x, cell.y + y};
                if (Contains(shifted, grid))
                    visit(shifted);
            }
        }
    }

    /// The offsets of a footprint's square from its anchor cell, along both axes; none outside the
    /// enumeration.
    struct FootprintSquare
    {
        int from = 0;
        int to = -1;
    };
    static constexpr FootprintSquare FootprintSquareOf(GridOccupation occupation)
    {
        switch (occupation)
        {
        case GridOccupation::Single:
            return {0, 0};
        case GridOccupation::Four:
            return {0, 1};
        case GridOccupation::Nine:
            return {-1, 1};
        case GridOccupation::Sixteen:
            return {-1, 2};
        case GridOccupation::TwentyFive:
            return {-2, 2};
        }
        return {};
    }

    /// The 3 × 3 block around the cell inside the grid, without its centre unless `includeSelf`.
    static NeighborList GetNeighborCells(const Engine::Vector2Int& cell, bool includeSelf,
                                         const GridComponent& grid);

    /// The square of rings 1 to n around the cell, centre included, inside the grid; n is `layer` clamped to
    /// 1 to 9.
    static LayerList GetNeighborCells(const Engine::Vector2Int& cell, int layer, const GridComponent& grid);

    /// Up, down, left, right, those inside the grid.
    static NeighborList GetFourDirNeighbors(const Engine::Vector2Int& cell, const GridComponent& grid);

    /// An interval along one grid line, while line meshes are built.
    struct FloatRange
    {
        float min = 0.0f;
        float max = 0.0f;
    };

    /// The height of the blank-cell, outline and fill meshes, whatever the grid's own height.
    static constexpr float mc_OverlayHeight = 0.05f;

    /// Every grid line, at the grid's height, as line pairs.
    static Engine::Ref<Engine::Mesh> GenerateGridMesh(const GridComponent& grid);

    /// The edges of the blank cells, shared and collinear edges merged; empty, never null, without blanks.
    static Engine::Ref<Engine::Mesh> GenerateBlankMesh(const CellSet& blanks, const GridComponent& grid,
                                                       bool addNormal = false);

    /// The border of the positions that are blank; null when none is.
    static Engine::Ref<Engine::Mesh> GenerateOutlineMesh(const CellSet& blanks, const CellSet& positions,
                                                         const GridComponent& grid, bool addNormal = false);

    /// One quad per position that is blank; null when none is.
    static Engine::Ref<Engine::Mesh> GenerateOutlineFillMesh(const CellSet& blanks, const CellSet& positions,
                                                             const GridComponent& grid, bool addUV = true);
};

} // namespace Orvane
