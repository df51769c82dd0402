/*
 * Both systems read `StaticParamComponent` before calling the static managers: `gridDirty` asks
 * for one rebuild and is cleared once it is done, while `worldPause` holds back the range mesh but
 * not the grid.
 */
#include "game/draw/grid/GridDrawSystems.h"

#include "game/grid/GridManager.h"
#include "game/grid/GridRangeManager.h"

namespace Orvane
{

void GridDrawSystem::OnUpdate()
{
    StaticParamComponent* const param = m_Param.Singleton<StaticParamComponent>();
    if (!param)
        return;
    if (param->gridDirty)
    {
        GridManager::RebuildGridMesh();
        param->gridDirty = false;
    }
    GridManager::DrawGridMesh();
}

void GridDrawOutlineSystem::OnUpdate()
{
    const StaticParamComponent* const param = m_Param.Singleton<StaticParamComponent>();
    if (param && !param->worldPause)
        GridRangeManager::DrawMesh();
}

} // namespace Orvane
