#pragma once

#include "engine/base/Action.h"
#include "engine/base/Lifetime.h"
#include "engine/ecs/EntityWriter.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/PropertyBlock.h"
#include "game/core/access/EntityCommonSystem.h"
#include "game/grid/GridSystems.h"
#include "game/grid/GridUtils.h"
#include "game/ground/grid/GridComponents.h"
#include "kernel/world/ecs/EntityWorldManager.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace Orvane
{

/// The world's system of that class, found again only once the one found last is gone (its token tells, also
/// after a new world) or the world is no longer initialized. None found is looked for again on every call.
template <class T>
class KeptSystem
{
public:
    [[gnu::always_inline]] T* Get()
    {
        // The token is that of the system found, or of nothing when none was: a live one stands for both.
        if (m_Life.IsAlive() && EntityWorldManager::Initialized()) [[likely]]
            return m_System;
        return Find();
    }

private:
    /// Apart from `Get`, whose kept answer then needs nothing of the search.
    [[gnu::noinline]] T* Find()
    {
        m_System = EntityWorldManager::TryGetSystem<T>();
        m_Life = m_System ? m_System->Life() : Engine::LifeToken{};
        return m_System;
    }

    T* m_System = nullptr;
    Engine::LifeToken m_Life;
};

/// The static facade of the play field's grid, for main-thread code: makes the grid from its table row,
/// converts positions, registers footprints and obstacles, and queues queries whose answers come back through
/// the callbacks in the next update of `GridFindSystem`. Everything that goes through `GridSystem` does
/// nothing while the world has none.
class GridManager
{
public:
    enum class FindMode : int
    {
        Occupation = 0,
        Neighbor = 1,
    };

    using CellsCompleted = Engine::Action<const GridComponent&, const std::vector<GridCell>&>;
    using CellCompleted = Engine::Action<const GridComponent&, const GridCell&>;

    struct FindRequest
    {
        bool includeSelf = false;
        GridOccupation occupation = GridOccupation::Single;
        FindMode findMode = FindMode::Neighbor;
        std::uint32_t uniqueID = 0; ///< 0 is refused.
        Engine::Vector3 position{0.0f};
        CellsCompleted completed;
    };

    struct FindDirectionGrid
    {
        std::uint32_t uniqueID = 0; ///< 0 is refused.
        Engine::Vector3 position{0.0f};
        Engine::Vector3 direction{0.0f}; ///< Exactly zero is refused.
        CellCompleted completed;
    };

    GridManager() = delete;

    static void Initialize();
    static void Exit();

    /// Destroys every cell entity at once.
    static void ClearCells();

    /// Destroys the old cells, then makes the grid of table row `gridID` once the grid table is there.
    static void InitGrid(int gridID);

    /// Frees every occupied cell and drops the pending requests but the obstacles; the grid stays.
    static void Reset();

    static GridComponent Grid() { return ms_Grid; }
    static Engine::Vector2Int DefaultBuildPos() { return ms_Grid.buildPos; }

    /// Inline, since callers convert once for each unit of a frame.
    static Engine::Vector2Int WorldToGridPosition(const Engine::Vector3& world)
    {
        return GridUtils::WorldToGridPosition(world, ms_Grid);
    }
    static Engine::Vector3 WorldToGridWorldCenter(const Engine::Vector3& world);
    static Engine::Vector3 GridToWorldPosition(const Engine::Vector2Int& cell);
    static Engine::Vector3 GridToWorldCenter(const Engine::Vector2Int& cell);

    /// The cell under the centre of the screen.
    static Engine::Vector2Int CenterGridPosition();

    /// An occupier of this footprint, which claims its cells at once when `occupy` is set and otherwise once
    /// `Occupying` is called.
    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity, GridOccupation occupation,
                     bool occupy = false);

    /// Asks for a claim (or a new one, after a move) in the next occupation pass. Inline, since callers ask
    /// once for each unit that enters a cell.
    [[gnu::always_inline]] static void Occupying(Engine::Entity entity)
    {
        EntityCommonSystem::SetComponentEnabled<GridOccupyTag>(entity, true);
        if (GridSystem* const service = ms_Service.Get())
            service->GridDirty();
    }

    static void UnoccupationGrid(const GridUnoccupationBufElement& element);
    static void GridDirty();

    static void AddObstacle(const Engine::Vector2Int& cell);
    static void AddObstacle(const Engine::Vector3& world) { AddObstacle(WorldToGridPosition(world)); }

    /// Applies the obstacles queued so far, and those queued later until they are applied.
    static void InitObstacleGrid();

    static void FindGrid(const std::shared_ptr<FindRequest>& request);
    static void FindGrid(const std::shared_ptr<FindDirectionGrid>& request);

    static void FindOccupationGridCompleted(std::uint32_t uniqueID, const GridComponent& grid,
                                            const std::vector<GridCell>& cells);
    static void FindNeighborGridCompleted(std::uint32_t uniqueID, const GridComponent& grid,
                                          const std::vector<GridCell>& cells);
    static void FindDirectionGridCompleted(std::uint32_t uniqueID, const GridComponent& grid,
                                           const GridCell& cell);

    static void ClearOccupationRequests() { ms_OccupationRequests.clear(); }
    static void ClearNeighborRequests() { ms_NeighborRequests.clear(); }
    static void ClearDirectionRequests() { ms_DirectionRequests.clear(); }

    /// Inline, since callers test once for each unit that enters a cell.
    [[gnu::always_inline]] static bool CheckBlankValid(const Engine::Vector2Int& cell,
                                                       GridOccupation occupation)
    {
        GridFindSystem* const finder = ms_Finder.Get();
        return finder && finder->CheckBlankValid(cell.x, cell.y, occupation);
    }
    static bool CheckBlankValid(const Engine::Vector3& world, GridOccupation occupation)
    {
        return CheckBlankValid(WorldToGridPosition(world), occupation);
    }

    /// Left untouched while the world has no `GridFindSystem`.
    static void FillBlanks(CellSet& positions);

    static void ShowGrid();
    static void HideGrid();
    static void ShowOutline();
    static void HideOutline();
    static void ClearUnoccupationBuffer();
    static void ClearOccupationBuffer();
    static void ClearNeighborBuffer();
    static void ClearDirectionBuffer();
    static void ClearCellChangedBuffer();
    static void AddCellChangedEvent(const GridCellChangedBufElement& changed);

    /// From the passes that changed a cell, on the main thread: the grid lines and the range are rebuilt.
    static void CellsChanged();

    // The grid lines: the full grid once it is made, the edges of the blank cells after each change.

    static void InitDraws();
    static void ClearDraws();
    static void DestroyMesh();
    static void RebuildGridMesh();
    static void DrawGridMesh();

    /// The grid-line mesh, or none.
    static Engine::Ref<Engine::Mesh> GridMesh() { return ms_Mesh; }

    static constexpr std::string_view mc_GridShader = "Orvane/UI/UIGrid";

private:
    static GridSystem* Service();
    static void ApplyRow(int gridID, GridSystem* expected, const GridComponent& grid);

    static inline GridComponent ms_Grid{};
    static inline std::unordered_map<std::uint32_t, std::shared_ptr<FindRequest>> ms_OccupationRequests;
    static inline std::unordered_map<std::uint32_t, std::shared_ptr<FindRequest>> ms_NeighborRequests;
    static inline std::unordered_map<std::uint32_t, std::shared_ptr<FindDirectionGrid>> ms_DirectionRequests;
    static inline Engine::Ref<Engine::Mesh> ms_Mesh;
    static inline Engine::Ref<Engine::Material> ms_Material;
    static inline std::unique_ptr<Engine::PropertyBlock> ms_Property;
    static inline CellSet ms_Blanks;
    static inline KeptSystem<GridFindSystem> ms_Finder;
    static inline KeptSystem<GridSystem> ms_Service;
};

} // namespace Orvane
