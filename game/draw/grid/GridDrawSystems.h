#pragma once

#include "engine/ecs/System.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/StaticComponents.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/grid/GridComponents.h"

namespace Orvane
{

/// Draws the grid lines while the grid entity carries `GridDrawTag`, rebuilding them first when the grid is
/// dirty; also while the world is paused.
class GridDrawSystem final : public Engine::System
{
public:
    using UpdateInGroup = DrawRenderGroup;

private:
    void OnUpdate() override;

    Engine::Query<const GridComponent, GridDrawTag, Engine::Without<RemoveTag>> m_Grid{*this,
                                                                                       Engine::Required};
    Engine::Query<const GridCellComponent> m_Cells{*this, Engine::Required};
    Engine::Query<StaticParamComponent> m_Param{*this, Engine::Required};
};

/// Draws the building range while the grid entity carries `GridOutlineTag` and the world runs.
class GridDrawOutlineSystem final : public Engine::System
{
public:
    using UpdateInGroup = DrawRenderGroup;

private:
    void OnUpdate() override;

    Engine::Query<const GridComponent, GridOutlineTag, Engine::Without<RemoveTag>> m_Grid{*this,
                                                                                          Engine::Required};
    Engine::Query<const GridCellComponent> m_Cells{*this, Engine::Required};
    Engine::Query<const StaticParamComponent> m_Param{*this, Engine::Required};
};

} // namespace Orvane
