#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/grid/GridComponents.h"
#include "game/ground/input/InputComponents.h"
#include "game/ground/tool/ToolMoveTag.h"
#include "game/tool/ToolComponents.h"

namespace Orvane
{

/// Moves every held map-editor preview to the centre of the grid cell under the pointer and raises
/// "ToolEvent.RefreshValid" once for each, with whether its footprint stands on blank cells: buildings first,
/// then blocks, then mines. A footprint wholly outside the grid is not valid.
class ToolDragSystem final : public Engine::System
{
public:
    using UpdateInGroup = ToolGroup;

private:
    void OnUpdate() override;

    Engine::Query<const GridCellComponent, Engine::Without<RemoveTag>> m_GridQuery{*this, Engine::Required};
    Engine::Query<Engine::LocalTransform, const ClickedTag, ToolMoveTag, Engine::Without<RemoveTag>>
        m_DragQuery{*this, Engine::Required};
    Engine::Query<const ToolBuildingComponent, Engine::LocalTransform, const ClickedTag, ToolMoveTag,
                  Engine::Without<RemoveTag>>
        m_BuildingQuery{*this};
    Engine::Query<const ToolSceneBlockComponent, Engine::LocalTransform, const ClickedTag, ToolMoveTag,
                  Engine::Without<RemoveTag>>
        m_BlockQuery{*this};
    Engine::Query<const ToolMineComponent, Engine::LocalTransform, const ClickedTag, ToolMoveTag,
                  Engine::Without<RemoveTag>>
        m_MineQuery{*this};
    Engine::Query<const MouseStateComponent> m_MouseQuery{*this, Engine::Required};
    Engine::Query<const GridComponent> m_GridSingleton{*this, Engine::Required};
};

} // namespace Orvane
