#pragma once

#include "kernel/core/log/LogManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/GridSOConfig.h"
#include "kernel/world/Grid.h"

#include <fmt/format.h>

#include <memory>

namespace Orvane
{

/// Keeps the current grid of one cell type, built from a row of the grid table, and answers harmlessly while
/// there is none. Each cell type has a holder of its own. Main thread only.
template <class T>
class GridsManager
{
public:
    GridsManager() = delete;

    static Grid<T>* GetGrid() { return ms_Grid.get(); }

    static void Initialize() {}
    static void Exit() { ms_Grid.reset(); }

    /// Builds the grid of row `gridID` once the table is there, replacing the current one. A failure is
    /// logged and leaves the current grid as it was; nobody hears when the grid is ready.
    static void InitGrid(int gridID, typename Grid<T>::Factory createGridObject)
    {
        if (gridID < 1 || !createGridObject)
        {
            LogManager::Error("Initialize grid parameter is invalid!", true);
            return;
        }
        DataSOManager::AsyncGet<GridSOConfig>([gridID, createGridObject](const GridSOConfig& config) {
            const GridSOData* data = nullptr;
            if (!config.TryGet(gridID, data) || data == nullptr)
            {
                LogManager::Error(fmt::format("Initialize grid config cannot be found: {}", gridID));
                return;
            }
            if (data->width <= 0 || data->height <= 0 || !(data->cellSize > 0.0f))
            {
                LogManager::Error(fmt::format("Initialize grid config parameter is invalid: {}", gridID));
                return;
            }
            ms_Grid = std::make_shared<Grid<T>>(data->width, data->height, data->cellSize, data->origin,
                                                createGridObject, data->showDebug);
        });
    }

    static void ResetGridObject()
    {
        if (ms_Grid)
            ms_Grid->GridObjectReset();
    }

    static bool Contains(int x, int y) { return ms_Grid && ms_Grid->Contains(x, y); }
    static bool Contains(const Engine::Vector3& worldPosition)
    {
        return ms_Grid && ms_Grid->Contains(worldPosition);
    }

    /// Without a grid x and y are −1.
    static bool GetGridPosition(const Engine::Vector3& worldPosition, int& x, int& y)
    {
        if (!ms_Grid)
        {
            x = -1;
            y = -1;
            return false;
        }
        return ms_Grid->GetGridPosition(worldPosition, x, y);
    }

    static Engine::Vector3 GetCenterPosition(int x, int y)
    {
        return ms_Grid ? ms_Grid->GetCenterPosition(x, y) : Engine::Vector3(0.0f);
    }

    static void SetGridObject(const Engine::Vector3& worldPosition, T cell)
    {
        if (ms_Grid)
            ms_Grid->SetGridObject(worldPosition, std::move(cell));
    }

    static T GetGridObject(const Engine::Vector3& worldPosition)
    {
        return ms_Grid ? ms_Grid->GetGridObject(worldPosition) : T{};
    }

    /// False, with the list untouched, without a grid.
    static bool FillNeighborAndSelfGrid(typename Grid<T>::Cells* grids, const Engine::Vector3& worldPosition)
    {
        return ms_Grid && ms_Grid->FillNeighborAndSelfGrid(grids, worldPosition);
    }

    static bool FillNeighborGrid(typename Grid<T>::Cells* grids, const Engine::Vector3& worldPosition)
    {
        return ms_Grid && ms_Grid->FillNeighborGrid(grids, worldPosition);
    }

private:
    static inline std::shared_ptr<Grid<T>> ms_Grid;
};

} // namespace Orvane
