#pragma once

#include "engine/ecs/EntityManager.h"
#include "engine/ecs/EntityWriter.h"
#include "game/ground/StaticComponents.h"
#include "game/ground/grid/GridComponents.h"
#include "kernel/world/GridOccupation.h"

namespace Orvane
{

/// What the mines need of the world's grid, read from the grid settings on the static entity.
class MineGrid
{
public:
    MineGrid() = delete;

    /// The world centre of a cell at the grid's height; the origin's cell centre without grid settings.
    static Engine::Vector3 CellCenter(const Engine::EntityManager& entities, const Engine::Vector2Int& cell)
    {
        const GridComponent* const grid = entities.Singleton<GridComponent>();
        const GridComponent settings = grid ? *grid : GridComponent{};
        const float half = settings.cellSize * 0.5f;
        return {settings.origin.x + settings.cellSize * static_cast<float>(cell.x) + half, settings.origin.y,
                settings.origin.z + settings.cellSize * static_cast<float>(cell.y) + half};
    }

    /// An occupier of the footprint that claims its cells at once.
    static void BornOccupier(Engine::EntityWriterRef writer, Engine::Entity entity, GridOccupation occupation)
    {
        writer.Add(entity, GridOccupationComponent{.occupation = occupation});
        writer.Add<GridOccupyTag>(entity);
        writer.SetEnabled<GridOccupyTag>(entity, true);
    }

    /// Has the grid redrawn with the new occupations.
    static void Dirty(Engine::EntityManager& entities)
    {
        if (StaticParamComponent* const param = entities.Singleton<StaticParamComponent>())
            param->gridDirty = true;
    }
};

} // namespace Orvane
