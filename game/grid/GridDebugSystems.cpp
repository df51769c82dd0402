/*
 * Draws debug lines for the grid and for paths on every update. The grid pass reads one settings
 * component, then walks the cell entities and turns cell coordinates into world positions through
 * GridUtils, with a colour picked from the cell's state. The path pass needs no grid settings,
 * because path points already hold positions.
 */
#include "game/grid/GridDebugSystems.h"

#include "game/grid/GridUtils.h"
#include "kernel/core/render/DrawUtils.h"

#include <fmt/format.h>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr Color mc_BlankColor{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Color mc_ObstacleColor{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color mc_OccupiedColor{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
constexpr Color mc_BorderColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color mc_LabelColor{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Color mc_PathColor{0.0f, 1.0f, 0.0f, 1.0f};
constexpr int mc_LabelSize = 10;

const Color& ColorOf(std::uint8_t state)
{
    if (state == static_cast<std::uint8_t>(GridCellState::Blank))
        return mc_BlankColor;
    if (state == static_cast<std::uint8_t>(GridCellState::Obstacle))
        return mc_ObstacleColor;
    // Any state other than Blank or Obstacle ends here, so an unknown value also shows as
    // occupied.
    return mc_OccupiedColor;
}

} // namespace

void GridDebugSystem::OnUpdate()
{
    const GridComponent* const settings = m_Grid.Singleton<GridComponent>();
    if (!settings || !settings->showDebug)
        return;
    const GridComponent grid = *settings;
    m_Cells.ForEach([&](const GridCellComponent& cell) {
        const Vector2Int& at = cell.gridPosition;
        const Vector3 corner = GridUtils::GridToWorldPosition(at, grid);
        const Color& color = ColorOf(cell.state);
        // Only the two edges that meet at the cell's own corner are drawn; the opposite two belong
        // to the next cells along x and y. An edge shared by cells (2, 0) and (3, 0) thus takes
        // the colour of (3, 0).
        DrawUtils::Line(corner, GridUtils::GridToWorldPosition(at + Vector2Int(1, 0), grid), color);
        DrawUtils::Line(corner, GridUtils::GridToWorldPosition(at + Vector2Int(0, 1), grid), color);
        if (grid.showGP)
        {
            DrawUtils::Text(static_cast<std::uint32_t>(cell.meshIndex),
                            GridUtils::GridToWorldCenter(at, grid), fmt::format("G_{}_{}", at.x, at.y),
                            mc_LabelColor, mc_LabelSize);
        }
    });
    // No cell lies beyond the last column and row to draw their outer edges, so these two lines do
    // it.
    const Vector3 farCorner = GridUtils::GridToWorldPosition({grid.width, grid.height}, grid);
    DrawUtils::Line(GridUtils::GridToWorldPosition({grid.width, 0}, grid), farCorner, mc_BorderColor);
    DrawUtils::Line(GridUtils::GridToWorldPosition({0, grid.height}, grid), farCorner, mc_BorderColor);
}

void PathDebugSystem::OnUpdate()
{
    m_Paths.ForEach([](const Buffer<PathPointBufElement>& points) {
        // Starting at 1 pairs each point with the one before it, so a path of no or one point
        // draws nothing.
        for (std::size_t index = 1; index < points.size(); ++index)
            DrawUtils::Line(points[index - 1].position, points[index].position, mc_PathColor);
    });
}

} // namespace Orvane
