#include "sample/module/FieldMap.h"

#include "engine/ecs/World.h"
#include "game/grid/GridUtils.h"
#include "game/movement/SteerSystems.h"
#include "game/scene/SceneMapFactory.h"
#include "game/scene/SceneMapManager.h"
#include "kernel/world/ecs/EntityWorldManager.h"

#include <utility>

namespace Orvane
{

using namespace Engine;

namespace
{

bool& Loading()
{
    static bool loading = false;
    return loading;
}

} // namespace

void FieldMap::Load()
{
    if (std::exchange(Loading(), true))
        return;
    DataSOManager::Perch<SM1001SOConfig>();
    DataSOManager::Perch<MapBoundarySOConfig>();
    SceneMapFactory::Initialize();
    ShotMapManager::Instance().Initialize();
    EntityWorldManager::GetWorld().GetOrCreateSystem<SteerBlockSystem>();
}

bool FieldMap::IsLoaded()
{
    return ShotMapManager::Instance().Initialized();
}

void FieldMap::Exit()
{
    if (!std::exchange(Loading(), false))
        return;
    ShotMapManager::Instance().Exit();
    SceneMapFactory::Exit();
}

SteerBlockSystem::SteerBlockSystem()
{
    UpdateAfter<DirectionalSteerSystem>();
}

void SteerBlockSystem::OnUpdate()
{
    const GridComponent* const grid = m_Grid.Singleton<const GridComponent>();
    if (!grid || !(grid->cellSize > 0.0f))
        return;
    m_Settings = *grid;
    m_Blocked.assign(static_cast<std::size_t>(grid->width) * static_cast<std::size_t>(grid->height), false);
    m_Cells.ForEach([this](const GridCellComponent& cell) {
        if (cell.state == static_cast<std::uint8_t>(GridCellState::Obstacle) && cell.meshIndex >= 0 &&
            static_cast<std::size_t>(cell.meshIndex) < m_Blocked.size())
            m_Blocked[static_cast<std::size_t>(cell.meshIndex)] = true;
    });

    m_Steered.ForEach([this](Entity entity, LocalTransform& transform, const DirectionalSteerComponent&) {
        const auto [found, added] = m_Clear.try_emplace(entity, transform.position);
        Vector3& clear = found->second;
        const Vector3 step = transform.position;
        if (IsBlocked(step))
        {
            const Vector3 alongX{step.x, step.y, clear.z};
            const Vector3 alongZ{clear.x, step.y, step.z};
            if (!IsBlocked(alongX))
                transform.position = alongX;
            else if (!IsBlocked(alongZ))
                transform.position = alongZ;
            // One that stood on a block before it was laid out walks off it freely.
            else if (!added && !IsBlocked(clear))
                transform.position = clear;
        }
        clear = transform.position;
    });
    std::erase_if(m_Clear, [this](const auto& entry) { return !Entities().Exists(entry.first); });
}

bool SteerBlockSystem::IsBlocked(const Vector3& position) const
{
    const Vector2Int cell = GridUtils::WorldToGridPosition(position, m_Settings);
    return GridUtils::Contains(cell, m_Settings) &&
           m_Blocked[static_cast<std::size_t>(cell.x * m_Settings.height + cell.y)];
}

} // namespace Orvane
