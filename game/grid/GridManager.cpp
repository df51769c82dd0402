/*
 * Keeps the grid's shared settings, mesh, material and pending find requests, and passes grid work
 * on to GridSystem. InitGrid loads a config row and ApplyRow turns it into settings, a tagged grid
 * entity and a mesh; the coordinate conversions then use those same settings. A find request is
 * stored under its id before the service is asked, and the matching completion call looks that id
 * up to run the callback. Calls that need the service do nothing while it is absent.
 */
#include "game/grid/GridManager.h"

#include "engine/base/Lifetime.h"
#include "engine/render/Shader.h"
#include "game/core/access/EntityCommonSystem.h"
#include "game/core/lifecycle/EntityRemoveSystem.h"
#include "game/core/lifecycle/SharedEntities.h"
#include "game/grid/GridRangeManager.h"
#include "game/grid/GridUtils.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/GridSOConfig.h"
#include "kernel/media/camera/CameraManager.h"
#include "kernel/media/draw/DrawManager.h"
#include "kernel/world/ecs/EntityWorldManager.h"

#include <fmt/format.h>

namespace Orvane
{

using namespace Engine;

namespace
{

const SharedEntityPart<GridComponent> gridSettings{SharedEntity::Static};
const SharedEntityPart<GridOccupationBufElement> gridOccupationMailbox{SharedEntity::Static};
const SharedEntityPart<GridNeighborBufElement> gridNeighborMailbox{SharedEntity::Static};
const SharedEntityPart<GridDirectionBufElement> gridDirectionMailbox{SharedEntity::Static};
const SharedEntityPart<GridUnoccupationBufElement> gridUnoccupationMailbox{SharedEntity::Static};
const SharedEntityPart<GridObstacleBufElement> gridObstacleMailbox{SharedEntity::Static};
// The cells changed since the game-logic module last read them, which it clears when it has.
const SharedEntityPart<GridCellChangedBufElement> gridCellChanges{SharedEntity::Static, SharedBuffer::List};

// Hands a find result to the request stored under its id. An unknown id, a null request or one
// without a callback is passed over silently. The request stays in its map, so a later result with
// the same id reaches it again until it is replaced or cleared.
template <class Request, class... Args>
void Deliver(const std::unordered_map<std::uint32_t, std::shared_ptr<Request>>& requests,
             std::uint32_t uniqueID, std::string_view failure, const Args&... args)
{
    const auto found = requests.find(uniqueID);
    if (found == requests.end() || !found->second || !found->second->completed)
        return;
    // A copy, so that a callback may replace its own request.
    const auto completed = found->second->completed;
    // A std::exception thrown by the callback is logged under the caller's prefix and goes no
    // further, so it does not unwind into the code that reports the result.
    try
    {
        completed(args...);
    }
    catch (const std::exception& error)
    {
        LogManager::Error(fmt::format("{}{}", failure, error.what()), true);
    }
}

} // namespace

GridSystem* GridManager::Service()
{
    return ms_Service.Get();
}

void GridManager::Initialize()
{
    InitDraws();
    GridRangeManager::Initialize();
}

// The range manager goes first and the drawing resources after it, the reverse of Initialize; the
// requests and cells that built up in between follow.
void GridManager::Exit()
{
    GridRangeManager::Exit();
    ClearDraws();
    ClearOccupationRequests();
    ClearNeighborRequests();
    ClearDirectionRequests();
    ClearCells();
}

void GridManager::ClearCells()
{
    // Cells that already carry RemoveTag do not match, so they are not released a second time.
    EntityRemoveManager::Release(Query<GridCellComponent, Without<RemoveTag>>::Description());
}

// An id of zero or less, or a missing service, leaves the present grid as it is. Otherwise the old
// cells are released before the table is asked for; if the row then proves missing or invalid,
// ms_Grid and the mesh keep their earlier values.
void GridManager::InitGrid(int gridID)
{
    GridSystem* const service = Service();
    if (gridID <= 0 || !service)
        return;
    ClearCells();
    DataSOManager::AsyncGet<GridSOConfig>([gridID](const GridSOConfig& table) {
        const GridSOData* row = nullptr;
        if (!table.TryGet(gridID, row))
        {
            LogManager::Error(fmt::format("Initialize grid config cannot be found: {}", gridID), true);
            return;
        }
        // Written as negated comparisons so that a cell size that is not a number is rejected
        // along with zero and negative ones.
        if (!(row->width > 0) || !(row->height > 0) || !(row->cellSize > 0.0f))
        {
            LogManager::Error(fmt::format("Initialize grid config parameter is invalid: {}", gridID), true);
            return;
        }
        // The service is looked up again because this callback may run after InitGrid has
        // returned, when the pointer checked there may no longer hold.
        ApplyRow(gridID, Service(),
                 GridComponent{.showDebug = row->showDebug,
                               .showGP = false,
                               .width = row->width,
                               .height = row->height,
                               .cellSize = row->cellSize,
                               .origin = row->origin,
                               .buildPos = row->buildPos});
    });
}

void GridManager::ApplyRow(int, GridSystem* service, const GridComponent& grid)
{
    if (!service)
        return;
    // Stored first, since AdjustGrid, the mesh and the static coordinate conversions all work from
    // ms_Grid.
    ms_Grid = grid;
    const Entity gridEntity = service->AdjustGrid(ms_Grid);
    EntityCommonSystem::AddTag<GridInitializeTag>(gridEntity);
    DestroyMesh();
    ms_Mesh = GridUtils::GenerateGridMesh(ms_Grid);
}

void GridManager::InitDraws()
{
    // Clearing first lets this run repeatedly without leaving an earlier material or mesh behind.
    // If the shader is not found, the material stays empty and DrawGridMesh draws nothing.
    ClearDraws();
    if (const Ref<Shader> shader = Shader::Find(mc_GridShader))
        ms_Material = Asset::Create<Material>(shader);
    ms_Property = std::make_unique<PropertyBlock>();
}

void GridManager::ClearDraws()
{
    DestroyMesh();
    if (ms_Material)
        DestroyNow(ms_Material);
    ms_Material = {};
    ms_Property.reset();
}

void GridManager::DestroyMesh()
{
    if (ms_Mesh)
        DestroyNow(ms_Mesh);
    // The emptied handle makes a second call harmless and tells DrawGridMesh that there is nothing
    // to draw.
    ms_Mesh = {};
}

// Replaces the mesh that ApplyRow made for the whole grid with one built from the blank cells that
// the finder reports.
void GridManager::RebuildGridMesh()
{
    DestroyMesh();
    FillBlanks(ms_Blanks);
    ms_Mesh = GridUtils::GenerateBlankMesh(ms_Blanks, ms_Grid, false);
    LogManager::Debug("GridManager rebuild grid mesh.", true);
}

void GridManager::DrawGridMesh()
{
    // The identity matrix leaves the vertices where the mesh has them, so no grid offset is
    // applied here.
    if (ms_Mesh && ms_Material && ms_Property)
        DrawManager::DrawMesh(ms_Mesh, ms_Material, Matrix4(1.0f), ms_Property.get());
}

void GridManager::Reset()
{
    GridRangeManager::Reset();
    if (GridSystem* const service = Service())
        service->ResetGrid();
}

// This and the next two conversions use the settings last stored by ApplyRow, so their results
// change when another grid is applied.
Vector3 GridManager::WorldToGridWorldCenter(const Vector3& world)
{
    return GridUtils::WorldToGridWorldCenter(world, ms_Grid);
}

Vector3 GridManager::GridToWorldPosition(const Vector2Int& cell)
{
    return GridUtils::GridToWorldPosition(cell, ms_Grid);
}

Vector3 GridManager::GridToWorldCenter(const Vector2Int& cell)
{
    return GridUtils::GridToWorldCenter(cell, ms_Grid);
}

Vector2Int GridManager::CenterGridPosition()
{
    return WorldToGridPosition(CameraManager::FloorCenter());
}

void GridManager::Born(EntityWriterRef writer, Entity entity, GridOccupation occupation, bool occupy)
{
    writer.Add(entity, GridOccupationComponent{.occupation = occupation});
    // The tag is added whether or not the entity occupies cells; `occupy` only switches it on or
    // off. It must be added before SetEnabled, which acts on a tag the entity already has.
    writer.Add<GridOccupyTag>(entity);
    writer.SetEnabled<GridOccupyTag>(entity, occupy);
}

void GridManager::UnoccupationGrid(const GridUnoccupationBufElement& element)
{
    if (GridSystem* const service = Service())
        service->Unoccupation(element);
}

void GridManager::GridDirty()
{
    if (GridSystem* const service = ms_Service.Get())
        service->GridDirty();
}

void GridManager::CellsChanged()
{
    GridRangeManager::Dirty();
    GridDirty();
}

void GridManager::AddObstacle(const Vector2Int& cell)
{
    if (GridSystem* const service = Service())
        service->AddObstacle(cell.x, cell.y);
}

void GridManager::InitObstacleGrid()
{
    if (GridSystem* const service = Service())
        service->InitObstacleGrid();
}

// Ignores a null request and an id of zero. Reusing an id in the same mode replaces the earlier
// request, whose callback then never receives the result.
void GridManager::FindGrid(const std::shared_ptr<FindRequest>& request)
{
    GridSystem* const service = request && request->uniqueID != 0 ? Service() : nullptr;
    if (!service)
        return;
    switch (request->findMode)
    {
    case FindMode::Neighbor:
        // Registered before the service is called, so the completion finds the request however
        // soon it comes. Each mode has its own map, so a neighbour and an occupation request may
        // share an id.
        ms_NeighborRequests[request->uniqueID] = request;
        service->FindNeighbor({request->includeSelf, request->uniqueID, request->position});
        break;
    case FindMode::Occupation:
        ms_OccupationRequests[request->uniqueID] = request;
        service->FindOccupation({request->occupation, request->uniqueID, request->position});
        break;
    }
}

void GridManager::FindGrid(const std::shared_ptr<FindDirectionGrid>& request)
{
    // A zero vector points towards no cell, so such a request is dropped before it is registered.
    if (!request || request->uniqueID == 0 || request->direction == Vector3(0.0f))
        return;
    GridSystem* const service = Service();
    if (!service)
        return;
    ms_DirectionRequests[request->uniqueID] = request;
    service->FindDirection({request->uniqueID, request->position, request->direction});
}

// Must be given the id that the request was registered with. Each of the three completions
// searches only the map of its own kind, so a neighbour result cannot reach an occupation
// callback.
void GridManager::FindOccupationGridCompleted(std::uint32_t uniqueID, const GridComponent& grid,
                                              const std::vector<GridCell>& cells)
{
    Deliver(ms_OccupationRequests, uniqueID, "Call find occupation grid completed exception: ", grid, cells);
}

void GridManager::FindNeighborGridCompleted(std::uint32_t uniqueID, const GridComponent& grid,
                                            const std::vector<GridCell>& cells)
{
    Deliver(ms_NeighborRequests, uniqueID, "Call find neighbor grid completed exception: ", grid, cells);
}

void GridManager::FindDirectionGridCompleted(std::uint32_t uniqueID, const GridComponent& grid,
                                             const GridCell& cell)
{
    Deliver(ms_DirectionRequests, uniqueID, "Call find direction grid completed exception: ", grid, cell);
}

// Without a finder the set is left untouched, so the caller keeps whatever it held.
void GridManager::FillBlanks(CellSet& positions)
{
    if (GridFindSystem* const finder = ms_Finder.Get())
        finder->FillBlanks(positions);
}

void GridManager::ShowGrid()
{
    if (GridSystem* const service = Service())
        service->ShowGrid();
}

void GridManager::HideGrid()
{
    if (GridSystem* const service = Service())
        service->HideGrid();
}

void GridManager::ShowOutline()
{
    if (GridSystem* const service = Service())
        service->ShowOutline();
}

void GridManager::HideOutline()
{
    if (GridSystem* const service = Service())
        service->HideOutline();
}

void GridManager::ClearUnoccupationBuffer()
{
    if (GridSystem* const service = Service())
        service->ClearUnoccupationBuffer();
}

void GridManager::ClearOccupationBuffer()
{
    if (GridSystem* const service = Service())
        service->ClearOccupationBuffer();
}

void GridManager::ClearNeighborBuffer()
{
    if (GridSystem* const service = Service())
        service->ClearNeighborBuffer();
}

void GridManager::ClearDirectionBuffer()
{
    if (GridSystem* const service = Service())
        service->ClearDirectionBuffer();
}

void GridManager::ClearCellChangedBuffer()
{
    if (GridSystem* const service = Service())
        service->ClearCellChangedBuffer();
}

// With no service the change is dropped, not kept for later.
void GridManager::AddCellChangedEvent(const GridCellChangedBufElement& changed)
{
    if (GridSystem* const service = Service())
        service->CellChanged(changed);
}

} // namespace Orvane
