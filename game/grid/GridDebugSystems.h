#pragma once

#include "engine/ecs/System.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/grid/GridComponents.h"
#include "game/ground/grid/PathComponents.h"

namespace Orvane
{

/// While the grid's `showDebug` is on, draws every cell's low edges in the colour of its state and closes the
/// grid with white borders; with `showGP` it asks for a label on every cell.
class GridDebugSystem final : public Engine::System
{
public:
    using UpdateInGroup = DebugLogicGroup;

private:
    void OnCreate() override { Require<GridCellComponent>(); }
    void OnUpdate() override;

    Engine::Query<const GridComponent> m_Grid{*this, Engine::Required};
    Engine::Query<const GridCellComponent, Engine::Without<RemoveTag>> m_Cells{*this};
};

/// Draws every entity's path as green lines, point to point.
class PathDebugSystem final : public Engine::System
{
public:
    using UpdateInGroup = DebugLogicGroup;

private:
    void OnCreate() override { Require<PathPointBufElement>(); }
    void OnUpdate() override;

    Engine::Query<const PathPointBufElement, Engine::Without<RemoveTag>> m_Paths{*this};
};

} // namespace Orvane
